/*
 * Checks that UIFxPool::Current is the battle's template pool while that pool lives and another
 * one afterwards. Effects are spawned and returned through the UIFxPool interface, and the idle
 * count is read from the template pool, which shows that both are one object. Destroying the pool
 * comes last, since the earlier steps need it.
 */
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "app/widgets/UIFxPool.h"
#include "foundation/presentation/AssetRef.h"
#include "platform/engine/Object.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"

namespace presentation_test {
namespace {

using UIFxPoolLinkTest = PresentationTest;

TEST_F(UIFxPoolLinkTest, TheAwakeEffectPoolServesListItemsUntilItIsGone) {
  eng::Template::Register("Test/ListSpark", [](eng::GameObject&) {});
  UIFxPool* const installed = templatePool;
  ASSERT_EQ(&UIFxPool::Current(), installed);

  UIFxPool& pool = UIFxPool::Current();
  eng::GameObject* first = pool.Spawn(TemplateRef("Test/ListSpark"), {2.0f, 2.0f, 2.0f});
  ASSERT_NE(first, nullptr);
  eng::GameObject* instance = &first->GetTransform().GetChild(0).GetGameObject();
  EXPECT_EQ(instance->GetTransform().LocalScale(), eng::Vector3(2.0f, 2.0f, 2.0f));
  pool.Return(*first);
  EXPECT_EQ(templatePool->IdleCount("Test/ListSpark"), 1u);
  eng::GameObject* second = pool.Spawn(TemplateRef("Test/ListSpark"), eng::Vector3::one);
  EXPECT_EQ(&second->GetTransform().GetChild(0).GetGameObject(), instance) << "the instance is reused";
  EXPECT_EQ(pool.Spawn(TemplateRef("Test/NoSuchSpark"), eng::Vector3::one), nullptr);

  // What the stand-in handed out before the pool woke is not the pool's: it goes.
  eng::Handle<eng::GameObject> foreign = &eng::GameObject::Create("Foreign");
  // This Return destroys an object that is not pooled, where the static TemplatePool::Return
  // throws.
  pool.Return(*foreign);
  harness->Step();
  EXPECT_FALSE(foreign);

  eng::Object::Destroy(templatePool->GetGameObject());
  harness->Step();
  // Only the address is compared, for the pool it points to is gone.
  EXPECT_NE(&UIFxPool::Current(), installed);
}

}  // namespace
}  // namespace presentation_test
