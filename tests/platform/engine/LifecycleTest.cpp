/*
 * Follows components and objects from creation to destruction and checks which hooks run, in which
 * order and in which frame. Probe components write a line per hook into the fixture's journal, and
 * their onAwake and onUpdate callbacks let a test act from inside a hook. A typical test builds
 * objects, moves the harness on by a frame and compares what Take returns. Later tests cover
 * templates, which build a whole tree before anything wakes, application pause, and searches by
 * type.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Probe.h"
#include "platform/core/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/EngineHarness.h"

namespace {

using eng::GameObject;
using eng::Handle;
using testing::ElementsAre;
using testing::IsEmpty;

// Members are built in the order of declaration and destroyed in reverse, so journal has to stay
// above harness. Each Take empties the journal; a test that skips it must expect the earlier lines
// in its next comparison.
class LifecycleTest : public testing::Test {
 protected:
  // The journal since the last call.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }

  std::vector<std::string> journal;  // outlives the harness, whose teardown still writes to it
  eng::EngineHarness harness;
};

TEST_F(LifecycleTest, CallsEachHookInTheEnginesOrder) {
  GameObject& object = GameObject::Create("a");
  Probe& probe = object.AddComponent<Probe>(journal, "a");
  EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable")) << "an active object wakes inside AddComponent";

  harness.Step();
  EXPECT_THAT(Take(), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
  harness.Step();
  EXPECT_THAT(Take(), ElementsAre("a.Update", "a.LateUpdate"));

  // The Step while disabled adds no line at all. The four lines expected below come from the two
  // switches and the second Step.
  probe.SetEnabled(false);
  harness.Step();
  probe.SetEnabled(true);
  harness.Step();
  EXPECT_THAT(Take(), ElementsAre("a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"))
      << "no second Awake or Start";

  eng::Object::Destroy(object);
  EXPECT_THAT(Take(), IsEmpty()) << "destruction waits for the end of the frame";
  harness.Step();
  // The object still lives through a full frame after Destroy, and OnDisable comes before
  // OnDestroy.
  EXPECT_THAT(Take(), ElementsAre("a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"));
  harness.Step();
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(LifecycleTest, InactiveObjectsSleepUntilActivated) {
  GameObject& parent = GameObject::Create("parent");
  // Switched off before the child exists, so that AddComponent finds an inactive hierarchy and
  // does not wake the probe.
  parent.SetActive(false);
  GameObject& child = GameObject::Create("child", &parent.GetTransform());
  child.AddComponent<Probe>(journal, "child");
  // ActiveSelf is the child's own flag, which nobody cleared. ActiveInHierarchy also needs the
  // ancestors to be active.
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());

  harness.Step(2);
  EXPECT_THAT(Take(), IsEmpty()) << "no Awake, Start or Update below an inactive parent";

  parent.SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("child.Awake", "child.OnEnable"));
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("child.OnDisable", "child.OnEnable")) << "Awake runs once";
  // Start was still owed when the parent was switched off and on. It is not lost and comes in the
  // first frame that finds the child active.
  harness.Step();
  EXPECT_THAT(Take(), ElementsAre("child.Start", "child.Update", "child.LateUpdate"));
}

TEST_F(LifecycleTest, ADisabledComponentWakesButDoesNotStart) {
  GameObject& object = GameObject::Create("a");
  // An active object would wake and enable the probe inside AddComponent, before SetEnabled(false)
  // could take effect.
  object.SetActive(false);
  Probe& probe = object.AddComponent<Probe>(journal, "a");
  probe.SetEnabled(false);
  object.SetActive(true);
  harness.Step();
  // Awake depends on the object being active, while OnEnable and Start also need the component to
  // be enabled.
  EXPECT_THAT(Take(), ElementsAre("a.Awake"));

  probe.SetEnabled(true);
  harness.Step();
  EXPECT_THAT(Take(), ElementsAre("a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, AnObjectMadeDuringUpdateStartsInTheNextFrame) {
  Probe& maker = GameObject::Create("maker").AddComponent<Probe>(journal, "maker");
  maker.onUpdate = [this](Probe& self) {
    // The count already includes the running Update, so this holds in the first frame alone and a
    // single object is made.
    if (self.updates == 1) GameObject::Create("made").AddComponent<Probe>(journal, "made");
  };
  harness.Step();
  EXPECT_THAT(Take(), ElementsAre("maker.Awake", "maker.OnEnable", "maker.Start", "maker.Update", "made.Awake",
                                  "made.OnEnable", "maker.LateUpdate"))
      << "made wakes inside the call, but neither updates nor late-updates before it started";
  harness.Step();
  // Pending Starts come before the first Update of the frame, so made starts ahead of maker's
  // Update although it was created later.
  EXPECT_THAT(Take(), ElementsAre("made.Start", "maker.Update", "made.Update", "maker.LateUpdate", "made.LateUpdate"));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
  GameObject& parent = GameObject::Create("parent");
  parent.AddComponent<Probe>(journal, "parent");
  GameObject& child = GameObject::Create("child", &parent.GetTransform());
  Probe& childProbe = child.AddComponent<Probe>(journal, "child");
  GameObject& sleeper = GameObject::Create("sleeper", &parent.GetTransform());
  // Done before the probe is added, so this probe never wakes.
  sleeper.SetActive(false);
  sleeper.AddComponent<Probe>(journal, "sleeper");

  Handle<GameObject> parentHandle(parent);
  Handle<Probe> childHandle(childProbe);
  eng::LifetimeToken childLife = child.Lifetime();
  // Uses up the Awake, OnEnable and Start lines, so that the next comparison begins with Update.
  harness.Step();
  Take();

  childProbe.onUpdate = [&](Probe&) {
    // The child destroys its own parent, and so itself, while its Update is still on the stack.
    // Immediate deletion would pull the running component away; here both even get their
    // LateUpdate.
    eng::Object::Destroy(parent);
    EXPECT_TRUE(parentHandle) << "still there for the rest of the frame";
  };
  harness.Step();
  // OnDisable runs through the whole tree before the first OnDestroy, parent ahead of child in
  // both passes. A hook can therefore still reach the other objects while they are being disabled.
  EXPECT_THAT(Take(), ElementsAre("parent.Update", "child.Update", "parent.LateUpdate", "child.LateUpdate",
                                  "parent.OnDisable", "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"))
      << "the never-woken sleeper gets no OnDestroy";
  EXPECT_FALSE(parentHandle);
  EXPECT_TRUE(parentHandle.IsDestroyed());
  // A dead handle can be tested or read as null through Get, but dereferencing it throws, as the
  // last line of this test shows.
  EXPECT_EQ(childHandle.Get(), nullptr);
  EXPECT_FALSE(childLife.IsAlive());
  EXPECT_EQ(harness.Find("sleeper"), nullptr);
  EXPECT_THROW(static_cast<void>(*childHandle), std::logic_error);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
  GameObject& object = GameObject::Create("a");
  Probe& first = object.AddComponent<Probe>(journal, "first");
  object.AddComponent<Probe>(journal, "second");
  harness.Step();
  Take();

  eng::Object::Destroy(first);
  eng::Object::Destroy(first);  // twice is once
  harness.Step();
  EXPECT_THAT(Take(), ElementsAre("first.Update", "second.Update", "first.LateUpdate", "second.LateUpdate",
                                  "first.OnDisable", "first.OnDestroy"));
  EXPECT_EQ(object.ComponentCount(), 2u) << "the transform and the second probe";
  // The transform cannot be taken from its object; the call throws at once and does not wait for
  // the end of the frame.
  EXPECT_THROW(eng::Object::Destroy(object.GetTransform()), std::logic_error);
}

TEST_F(LifecycleTest, AThrowingHookIsReportedAndTheFrameGoesOn) {
  std::vector<std::string> log;
  eng::Log::SetCapture([&log](eng::LogLevel, std::string_view line) { log.emplace_back(line); });
  Probe& faulty = GameObject::Create("faulty").AddComponent<Probe>(journal, "faulty");
  GameObject::Create("next").AddComponent<Probe>(journal, "next");
  // Probe writes its journal line before calling this, so "faulty.Update" still appears.
  faulty.onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
  harness.Step();
  eng::Log::SetCapture(nullptr);

  // The failure costs faulty the rest of that one call. Its own LateUpdate follows in the same
  // frame, so a throw does not disable the component.
  EXPECT_THAT(Take(), ElementsAre("faulty.Awake", "faulty.OnEnable", "next.Awake", "next.OnEnable", "faulty.Start",
                                  "next.Start", "faulty.Update", "next.Update", "faulty.LateUpdate", "next.LateUpdate"));
  EXPECT_THAT(log, ElementsAre("Update of Probe on \"faulty\" failed: boom"));
}

TEST_F(LifecycleTest, AnInstanceIsBuiltWholeBeforeItWakes) {
  eng::Template original("Popup/Sample", [this](GameObject& root) {
    Probe& probe = root.AddComponent<Probe>(journal, "root");
    GameObject& body = GameObject::Create("Body", &root.GetTransform());
    body.AddComponent<Probe>(journal, "body");
    // Setting this after AddComponent works because the tree under construction is asleep. On an
    // active object Awake would already have run.
    probe.onAwake = [this](Probe& self) {
      journal.push_back(self.GetTransform().FindRecursive("Body") ? "body found" : "no body");
    };
    journal.push_back("built");
  });
  GameObject& parent = GameObject::Create("parent");
  GameObject& instance = eng::Object::Instantiate(original, &parent.GetTransform());
  // The instance is named after the last part of the template path: "Popup/Sample" gives "Sample".
  EXPECT_EQ(instance.Name(), "Sample");
  EXPECT_EQ(instance.GetTransform().Parent(), &parent.GetTransform());
  // Waking goes object by object: root gets both Awake and OnEnable before body gets its Awake.
  EXPECT_THAT(Take(), ElementsAre("built", "root.Awake", "body found", "root.OnEnable", "body.Awake", "body.OnEnable"));

  eng::Template inactive("Inactive", [this](GameObject& root) {
    root.AddComponent<Probe>(journal, "inactive");
    // The builder's own choice is kept: the finished instance is not switched on, so its probe
    // stays asleep.
    root.SetActive(false);
  });
  GameObject& sleeping = eng::Object::Instantiate(inactive);
  EXPECT_FALSE(sleeping.ActiveSelf());
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(LifecycleTest, AFailedBuildLeavesNothing) {
  eng::Template broken("Broken", [this](GameObject& root) {
    root.AddComponent<Probe>(journal, "root");
    // Has no parent, so removing the root's tree would not reach it. The cleanup must cover
    // whatever was created during the build.
    GameObject::Create("stray");
    throw std::runtime_error("no art");
  });
  // The builder's exception reaches the caller unchanged, after which neither object can be found.
  EXPECT_THROW(eng::Object::Instantiate(broken), std::runtime_error);
  harness.Step();
  EXPECT_THAT(Take(), IsEmpty()) << "no hook of a discarded build runs";
  EXPECT_EQ(harness.Find("Broken"), nullptr);
  EXPECT_EQ(harness.Find("stray"), nullptr);
}

TEST_F(LifecycleTest, PauseReachesActiveComponentsOnce) {
  struct Pausable : eng::Component {
    std::vector<bool> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
  };
  Pausable& awake = GameObject::Create("awake").AddComponent<Pausable>();
  GameObject& asleep = GameObject::Create("asleep");
  asleep.SetActive(false);
  Pausable& sleeper = asleep.AddComponent<Pausable>();

  harness.GetEngine().SetApplicationPaused(true);
  harness.GetEngine().SetApplicationPaused(true);
  harness.GetEngine().SetApplicationPaused(false);
  // Three calls give two notices, because repeating the current state is ignored. The sleeper
  // hears nothing, since its object is inactive.
  EXPECT_THAT(awake.heard, ElementsAre(true, false));
  EXPECT_THAT(sleeper.heard, IsEmpty());
}

TEST_F(LifecycleTest, FindsComponentsByTypeAndBase) {
  struct Base : eng::Component {};
  struct Derived : Base {};
  GameObject& root = GameObject::Create("root");
  GameObject& hidden = GameObject::Create("hidden", &root.GetTransform());
  // Makes the searches below depend on their flag for inactive objects, which is off by default.
  hidden.SetActive(false);
  Derived& derived = hidden.AddComponent<Derived>();

  // GetComponent looks at the object itself and not at its children.
  EXPECT_EQ(root.GetComponent<Base>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Base>(), nullptr) << "inactive children are skipped";
  EXPECT_EQ(root.GetComponentInChildren<Base>(true), &derived);
  EXPECT_EQ(hidden.GetComponent<Base>(), &derived);
  // The upward search starts at the component's own object, so it finds hidden's transform before
  // root's, even while hidden is inactive.
  EXPECT_EQ(derived.GetComponentInParent<eng::Transform>(), &hidden.GetTransform());
  EXPECT_EQ(eng::Object::FindObjectOfType<Derived>(), nullptr);
  EXPECT_EQ(eng::Object::FindObjectOfType<Derived>(true), &derived);
  hidden.SetActive(true);
  // Once active, the object is found without the flag, and a search for Base also matches Derived.
  EXPECT_EQ(eng::Object::FindObjectsOfType<Base>().size(), 1u);
}

}  // namespace
