#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/singletons/ObjectPool.h"
#include "foundation/singletons/Singleton.h"
#include "foundation/singletons/SingletonDataAsset.h"
#include "foundation/singletons/TransformExtensions.h"
#include "platform/engine/DataAssets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/EngineHarness.h"

namespace {

struct Table : SingletonDataAsset<Table> {
  explicit Table(int id) : id(id) {}
  int id;
};

TEST(SingletonDataAsset, NoneSeveralAndReloads) {
  eng::EngineHarness harness;
  // No asset: none, and the next use looks again.
  EXPECT_EQ(Table::Instance(), nullptr);
  EXPECT_THROW(Table::Require(), std::logic_error);
  int made = 0;
  eng::DataAssets::Register<Table>([&] { return std::make_shared<Table>(++made); });
  ASSERT_NE(Table::Instance(), nullptr);
  EXPECT_EQ(Table::Instance()->id, 1);
  EXPECT_EQ(&Table::Require(), Table::Instance());

  // Unloaded: made again on the next use.
  eng::DataAssets::Unload<Table>();
  EXPECT_EQ(Table::Instance()->id, 2);

  // Several: none on every use, rather than picking one.
  eng::DataAssets::Register<Table>([] { return std::make_shared<Table>(99); });
  EXPECT_EQ(Table::Instance(), nullptr);
  EXPECT_EQ(Table::Instance(), nullptr);
  try {
    Table::Require();
    FAIL();
  } catch (const std::logic_error& error) {
    EXPECT_NE(std::string(error.what()).find("several"), std::string::npos);
  }
}

TEST(SingletonDataAsset, AnotherEngineHasItsOwnAssets) {
  {
    eng::EngineHarness harness;
    eng::DataAssets::Register<Table>([] { return std::make_shared<Table>(1); });
    EXPECT_EQ(Table::Instance()->id, 1);
  }
  EXPECT_EQ(Table::Instance(), nullptr) << "no engine runs";
  eng::EngineHarness next;
  EXPECT_EQ(Table::Instance(), nullptr);
}

class Manager : public Singleton<Manager> {
 public:
  int awakened = 0;

 protected:
  void OnAwake() override { ++awakened; }
};

TEST(Singleton, RegistersOnWakeAndLooksUpButNeverCreates) {
  eng::EngineHarness harness;
  EXPECT_EQ(Manager::Instance(), nullptr);
  EXPECT_EQ(eng::Object::FindObjectsOfType<Manager>().size(), 0u) << "Instance made none";
  EXPECT_THROW(Manager::Require(), std::logic_error);

  Manager& first = eng::GameObject::Create("first").AddComponent<Manager>();
  EXPECT_EQ(first.awakened, 1);
  EXPECT_EQ(Manager::Instance(), &first);

  // A second one that wakes later takes over.
  Manager& second = eng::GameObject::Create("second").AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), &second);

  // Once the registered one is destroyed, the next use finds the other.
  eng::Object::Destroy(second.GetGameObject());
  harness.Step();
  EXPECT_EQ(Manager::Instance(), &first);
  eng::Object::Destroy(first.GetGameObject());
  harness.Step();
  EXPECT_EQ(Manager::Instance(), nullptr);
}

struct Bullet : eng::Component {};

class BulletPool : public ObjectPool<Bullet> {
 public:
  int created = 0;
  bool makeNone = false;

 protected:
  Bullet* Create() override {
    if (makeNone) return nullptr;
    ++created;
    return &eng::GameObject::Create("bullet").AddComponent<Bullet>();
  }
};

TEST(ObjectPool, SpawnDespawnAndPreload) {
  eng::EngineHarness harness;
  eng::GameObject& poolObject = eng::GameObject::Create("pool");
  poolObject.SetActive(false);
  BulletPool& pool = poolObject.AddComponent<BulletPool>();

  // An empty pool creates; returning one object twice keeps it once.
  Bullet* a = pool.Spawn();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(pool.created, 1);
  pool.Despawn(a);
  pool.Despawn(a);
  EXPECT_EQ(pool.PooledCount(), 1u);
  EXPECT_FALSE(a->GetGameObject().ActiveSelf());
  EXPECT_EQ(a->GetTransform().Parent(), &poolObject.GetTransform());

  // Enabled with preloadCount 3 and one pooled: two more are made, three wait inactive.
  pool.preloadCount = 3;
  poolObject.SetActive(true);
  EXPECT_EQ(pool.created, 3);
  EXPECT_EQ(pool.PooledCount(), 3u);

  // Last in, first out, and active when handed out.
  Bullet* b = pool.Spawn();
  Bullet* c = pool.Spawn();
  pool.Despawn(c);
  pool.Despawn(b);
  EXPECT_EQ(pool.Spawn(), b);
  EXPECT_TRUE(b->GetGameObject().ActiveSelf());

  // A pooled object destroyed elsewhere is skipped, never handed out.
  Bullet* top = pool.Spawn();
  pool.Despawn(top);
  eng::Object::Destroy(top->GetGameObject());
  harness.Step();
  Bullet* next = pool.Spawn();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, top);

  // Nothing to reuse and nothing made: none.
  while (pool.PooledCount() > 0) pool.Spawn();
  pool.makeNone = true;
  EXPECT_EQ(pool.Spawn(), nullptr);
  pool.Despawn(nullptr);
}

TEST(TransformExtensions, FindChildRecursive) {
  eng::EngineHarness harness;
  // root
  //   Arm
  //     Body      (deeper, in an earlier subtree)
  //   Leg
  //     Foot
  //   body        (a direct child wins over a deeper match)
  eng::GameObject& root = eng::GameObject::Create("root");
  eng::Transform& arm = eng::GameObject::Create("Arm", &root.GetTransform()).GetTransform();
  eng::Transform& deepBody = eng::GameObject::Create("Body", &arm).GetTransform();
  eng::Transform& leg = eng::GameObject::Create("Leg", &root.GetTransform()).GetTransform();
  eng::Transform& foot = eng::GameObject::Create("Foot", &leg).GetTransform();
  eng::Transform& body = eng::GameObject::Create("body", &root.GetTransform()).GetTransform();
  eng::Transform& top = root.GetTransform();

  struct Case {
    eng::Transform* from;
    const char* name;
    eng::Transform* found;
  };
  const Case cases[] = {
      {&top, "None", &top}, {&top, "", &top},      {&top, "BODY", &body}, {&arm, "body", &deepBody},
      {&top, "foot", &foot}, {&top, "none", nullptr}, {&top, "Hand", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(TransformExtensions::FindChildRecursive(*c.from, c.name), c.found) << c.name;
}

}  // namespace
