/*
 * Checks how scenes are built, replaced and activated. Builders registered by name create objects
 * whose probes write each lifecycle call to a shared journal, and the tests compare that journal
 * with the expected order. A load asked for outside a frame happens at once, one asked for inside
 * a frame waits for its end, and an asynchronous one also waits for permission to activate.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Probe.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/testing/EngineHarness.h"

namespace {

using eng::GameObject;
using eng::SceneManager;
using testing::ElementsAre;
using testing::IsEmpty;

class SceneTest : public testing::Test {
 protected:
  // Runs after the members are built, so the engine is already up when the builders are
  // registered. They run later, at each load.
  SceneTest() {
    SceneManager::Register("bootstrap", [this] {
      GameObject::Create("title").AddComponent<Probe>(journal, "title");
      // Setting the hook after AddComponent is in time, because objects made by a builder don't
      // wake until the builder has returned.
      GameObject::Create("kept").AddComponent<Probe>(journal, "kept").onAwake = [](Probe& self) {
        eng::Object::DontDestroyOnLoad(self);
      };
    });
    SceneManager::Register("main", [this] {
      Probe& first = GameObject::Create("first").AddComponent<Probe>(journal, "first");
      // The first object looks for the second, which is created after it. Finding it shows that
      // waking starts only when the whole scene exists.
      first.onAwake = [this](Probe&) {
        journal.push_back(harness.Find("second") ? "second is there" : "second is missing");
      };
      GameObject::Create("second").AddComponent<Probe>(journal, "second");
    });
  }

  // Returns the lines so far and leaves the journal empty, so each check sees just the calls since
  // the last one.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }

  std::vector<std::string> journal;  // outlives the harness, whose teardown still writes to it
  eng::EngineHarness harness;
};

TEST_F(SceneTest, LoadingReplacesAllButTheKeptObjects) {
  SceneManager::LoadScene("bootstrap");
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "bootstrap");
  EXPECT_THAT(Take(), ElementsAre("title.Awake", "title.OnEnable", "kept.Awake", "kept.OnEnable"));
  harness.Step();
  Take();

  SceneManager::LoadScene("main");
  EXPECT_THAT(Take(), ElementsAre("title.OnDisable", "title.OnDestroy", "first.Awake", "second is there",
                                  "first.OnEnable", "second.Awake", "second.OnEnable"))
      << "the new scene's objects wake together once it is built";
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "main");
  // The kept object lives in a scene of its own and is not counted among the roots here.
  EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 2u);
  ASSERT_NE(harness.Find("kept"), nullptr);
  EXPECT_EQ(harness.Find("kept")->GetScene().Name(), "DontDestroyOnLoad");
  EXPECT_EQ(harness.Find("title"), nullptr);
}

TEST_F(SceneTest, ALoadAskedForInsideAFrameHappensAtItsEnd) {
  SceneManager::LoadScene("bootstrap");
  Probe& caller = *harness.Find("title")->GetComponent<Probe>();
  caller.onUpdate = [](Probe&) { SceneManager::LoadScene("main"); };
  // The load destroys the caller, so its reference must not be used after the step. The handle can
  // still be tested and reads as false.
  eng::Handle<Probe> callerHandle(caller);
  harness.Step();
  EXPECT_FALSE(callerHandle);
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "main");
  // An unknown name is refused at the call, before anything is unloaded, so the active scene
  // stays.
  EXPECT_THROW(SceneManager::LoadScene("nowhere"), std::invalid_argument);
  EXPECT_THROW(SceneManager::LoadSceneAsync("nowhere"), std::invalid_argument);
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "main");
}

TEST_F(SceneTest, AnAsyncLoadReportsProgressAndWaitsForActivation) {
  SceneManager::LoadScene("bootstrap");
  std::shared_ptr<eng::AsyncOperation> load = SceneManager::LoadSceneAsync("main");
  // Must come before the first step, or the load could activate in that frame.
  load->SetAllowSceneActivation(false);
  bool completed = false;
  load->OnCompleted([&completed] { completed = true; });
  EXPECT_EQ(load->Progress(), 0.0f);

  harness.Step();
  EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
  harness.Step(3);
  EXPECT_FLOAT_EQ(load->Progress(), 0.9f) << "held at 0.9 while activation is held back";
  EXPECT_FALSE(load->IsDone());
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "bootstrap");

  load->SetAllowSceneActivation(true);
  harness.Step();
  EXPECT_TRUE(load->IsDone());
  EXPECT_TRUE(completed);
  EXPECT_EQ(load->Progress(), 1.0f);
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "main");
}

TEST_F(SceneTest, AFailingBuilderIsReportedAndKeepsWhatItBuilt) {
  SceneManager::Register("broken", [] {
    GameObject::Create("made");
    throw std::runtime_error("missing table");
  });
  // The builder's exception doesn't leave LoadScene. The new scene becomes active and the object
  // made before the throw is woken as usual.
  SceneManager::LoadScene("broken");
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "broken");
  EXPECT_NE(harness.Find("made"), nullptr);
  EXPECT_TRUE(harness.Find("made")->ActiveInHierarchy());
}

}  // namespace
