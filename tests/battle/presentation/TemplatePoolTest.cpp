/*
 * Checks how the template pool hands out effect instances and takes them back. Spawn puts an
 * instance under a new wrapper; Return switches the instance off, keeps it under its template's
 * name and lets the wrapper be destroyed, and a later Spawn of that name takes the kept instance
 * first. Marker numbers set by the template builders tell a reused instance from a new one.
 * Destruction takes effect in a frame, so the tests call Step before they check for it.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "battle/presentation/GameObjectEntity.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"

namespace presentation_test {
namespace {

// Tells template instances apart.
class Marker final : public eng::Component {
 public:
  int id = 0;
};

// The root gets a rotation other than identity, so a test can see that Spawn resets it while the
// pool still knows it by name.
eng::Template MarkedTemplate(std::string name, int id, eng::Vector3 scale = eng::Vector3::one) {
  return eng::Template(std::move(name), [id, scale](eng::GameObject& root) {
    root.AddComponent<Marker>().id = id;
    root.GetTransform().SetLocalScale(scale);
    root.GetTransform().SetLocalEulerAngles({10.0f, 30.0f, 0.0f});
  });
}

// The first child must exist and carry a Marker, so this is only for spawns of MarkedTemplate.
int MarkOf(const eng::GameObject& wrapper) {
  return wrapper.GetTransform().GetChild(0).GetGameObject().GetComponent<Marker>()->id;
}

using TemplatePoolTest = PresentationTest;

TEST_F(TemplatePoolTest, SpawnWrapsOneInstanceAndReturnKeepsItForTheNextSpawn) {
  const eng::Template spark = MarkedTemplate("Test/Spark", 1);
  eng::GameObject* wrapper = templatePool->Spawn(&spark);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper->Tag(), "PooledFx");
  EXPECT_EQ(wrapper->Name(), "Test/Spark");
  EXPECT_EQ(wrapper->GetTransform().LocalScale(), eng::Vector3::one);
  ASSERT_EQ(wrapper->GetTransform().ChildCount(), 1u);
  eng::GameObject& instance = wrapper->GetTransform().GetChild(0).GetGameObject();
  EXPECT_EQ(instance.Name(), "Test/Spark");
  EXPECT_TRUE(instance.ActiveInHierarchy());
  EXPECT_EQ(instance.GetTransform().LocalPosition(), eng::Vector3::zero);
  EXPECT_EQ(instance.GetTransform().LocalRotation(), eng::Quaternion::identity);
  EXPECT_EQ(templatePool->TemplateRotation("Test/Spark"), eng::Quaternion::Euler(10.0f, 30.0f, 0.0f));

  // A handle turns false once its object is destroyed, so it can still be asked after the Step,
  // unlike the raw pointer.
  const eng::Handle<eng::GameObject> first(wrapper);
  TemplatePool::Return(wrapper);
  // The instance has left the wrapper by now, which is why this reference outlives the wrapper's
  // destruction.
  EXPECT_FALSE(instance.ActiveSelf());
  EXPECT_EQ(templatePool->IdleCount("Test/Spark"), 1u);
  harness->Step();
  EXPECT_FALSE(first) << "the wrapper is thrown away";

  eng::GameObject* again = templatePool->Spawn(&spark);
  EXPECT_EQ(&again->GetTransform().GetChild(0).GetGameObject(), &instance);
  EXPECT_EQ(templatePool->IdleCount("Test/Spark"), 0u);
}

TEST_F(TemplatePoolTest, AnInstanceKeepsItsOwnScaleUnlessOneIsGiven) {
  const eng::Template big = MarkedTemplate("Test/Big", 1, {2.0f, 2.0f, 2.0f});
  eng::GameObject* kept = templatePool->Spawn(&big);
  EXPECT_EQ(kept->GetTransform().GetChild(0).LocalScale(), eng::Vector3(2.0f, 2.0f, 2.0f));
  // The first instance is still in use, so this one is built anew. The given scale replaces the
  // template's: the result is 0.5, not 2 times 0.5.
  eng::GameObject* scaled = templatePool->Spawn(&big, eng::Vector3(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(scaled->GetTransform().GetChild(0).LocalScale(), eng::Vector3(0.5f, 0.5f, 0.5f));
}

TEST_F(TemplatePoolTest, NothingIsSpawnedWithoutATemplate) {
  // The cast picks the template overload, since Spawn also takes a name.
  EXPECT_EQ(templatePool->Spawn(static_cast<const eng::Template*>(nullptr)), nullptr);
  EXPECT_EQ(templatePool->Spawn("Test/NoSuchTemplate"), nullptr);
  EXPECT_EQ(templatePool->Spawn(""), nullptr);
  EXPECT_NE(templatePool->Spawn("Fx/Hit/Melee"), nullptr) << "registered effects spawn by name";
}

TEST_F(TemplatePoolTest, ReturningAnUnpooledObjectFailsAndChangesNothing) {
  eng::GameObject& stranger = eng::GameObject::Create("Stranger");
  // The child gives the stranger the shape of a wrapper, and its count shows later that nothing
  // was detached.
  eng::GameObject::Create("Child", &stranger.GetTransform());
  try {
    TemplatePool::Return(&stranger);
    FAIL() << "no error";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Stranger is not pooled fx.");
  }
  harness->Step();
  EXPECT_NE(harness->Find("Stranger"), nullptr);
  EXPECT_EQ(stranger.GetTransform().ChildCount(), 1u);
  EXPECT_NO_THROW(TemplatePool::Return(nullptr));
}

TEST_F(TemplatePoolTest, WithoutAPoolAReturnLeavesTheWrapperAlone) {
  const eng::Template spark = MarkedTemplate("Test/Spark", 1);
  eng::GameObject* wrapper = templatePool->Spawn(&spark);
  // Return is static and depends on the current instance, which is null once the pool's object is
  // destroyed.
  eng::Object::Destroy(templatePool->GetGameObject());
  harness->Step();
  ASSERT_EQ(TemplatePool::Instance(), nullptr);
  const eng::Handle<eng::GameObject> kept(wrapper);
  TemplatePool::Return(wrapper);
  harness->Step();
  EXPECT_TRUE(kept);
}

TEST_F(TemplatePoolTest, TemplatesOfOneNameShareOneStack) {
  const eng::Template first = MarkedTemplate("Test/Same", 1);
  const eng::Template second = MarkedTemplate("Test/Same", 2);
  TemplatePool::Return(templatePool->Spawn(&first));
  // Idle instances are kept by name, not by template address, so the first spawn gets the instance
  // marked 1. That one is then in use, so the next spawn has to build from the second template and
  // gets 2.
  EXPECT_EQ(MarkOf(*templatePool->Spawn(&second)), 1) << "the idle instance of the other template serves";
  EXPECT_EQ(MarkOf(*templatePool->Spawn(&second)), 2);
}

TEST_F(TemplatePoolTest, AViewChangeDestroysTheIdleInstancesOnly) {
  const eng::Template spark = MarkedTemplate("Test/Spark", 1);
  eng::GameObject* inUse = templatePool->Spawn(&spark);
  // Spawned before anything is returned, so the two wrappers hold different instances.
  eng::GameObject* idle = templatePool->Spawn(&spark);
  eng::GameObject& idleInstance = idle->GetTransform().GetChild(0).GetGameObject();
  const eng::Handle<eng::GameObject> idleHandle(idleInstance);
  TemplatePool::Return(idle);

  Events().viewChanged.Raise({ViewType::Battle, ViewType::Main, 0.0f});
  harness->Step();
  EXPECT_FALSE(idleHandle);
  EXPECT_EQ(templatePool->IdleCount("Test/Spark"), 0u);
  // The name stays known although its idle instances are gone.
  EXPECT_TRUE(templatePool->HasKey("Test/Spark"));
  EXPECT_TRUE(eng::Handle<eng::GameObject>(inUse)) << "wrappers in use are not touched";

  eng::GameObject* fresh = templatePool->Spawn(&spark);
  EXPECT_NE(&fresh->GetTransform().GetChild(0).GetGameObject(), &inUse->GetTransform().GetChild(0).GetGameObject());
}

TEST_F(TemplatePoolTest, AReturnEndsTheWrappersBattleEntityAtOnce) {
  eng::GameObject* wrapper = templatePool->Spawn("Fx/Hit/Melee");
  const ecs::Entity entity = GameObjectEntity::Link(*wrapper, World()).Entity();
  ASSERT_TRUE(World().Exists(entity));
  // No Step follows: the entity must end inside Return, while the wrapper itself lasts until the
  // frame runs.
  TemplatePool::Return(wrapper);
  EXPECT_FALSE(World().Exists(entity)) << "not only at the end of the frame";
}

}  // namespace
}  // namespace presentation_test
