#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../PresentationFixture.h"
#include "battle/presentation/BattleFxSystem.h"
#include "battle/presentation/CharacterUnitViews.h"
#include "battle/presentation/SceneObjectLink.h"
#include "battle/simulation/BattleUtils.h"
#include "battle/simulation/components/FxComponent.h"
#include "battle/simulation/components/FxSpawnerComponent.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/UnitTags.h"
#include "foundation/presentation/FxTable.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"

namespace presentation_test {

// Effect templates of the tests: empty objects, "Test/Turned" with a turn of its own.
inline constexpr const char* kFxA = "Test/FxA";
inline constexpr const char* kFxB = "Test/FxB";
inline constexpr const char* kFxTurned = "Test/Turned";
inline constexpr int kSwordsman = 1001;

// A battle world with the effect pool's request system running every frame; the test plays the
// simulation's part: it sets the tick, raises tickIncreased and the game events, and writes the
// units' records.
class EffectsTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    Prepare();
  }

  void Prepare() {
    for (const char* name : {kFxA, kFxB}) eng::Template::Register(name, [](eng::GameObject&) {});
    eng::Template::Register(kFxTurned, [](eng::GameObject& root) { root.GetTransform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f}); });
    GetBattle().Bind(MakeBattleInfo("Practice", 1, true));
    World().AddSystem<BattleFxSystem>(ecs::UpdateGroup::Normal, *context);
    UpdateWorldEachFrame();
  }

  // The table is the engine's own copy, read again for every test.
  FxTable& Table() { return FxTable::Require(); }

  // A Swordsman or a nexus with its view at `position`, facing +x, alive.
  ecs::Entity MakeUnit(eng::Vector3 position, UnitType unitType = UnitType::Hero, SideType side = SideType::Left) {
    ecs::World& world = World();
    const ecs::Entity entity = world.CreateEntity();
    CharacterUnitViews views;
    if (unitType == UnitType::Nexus) {
      views.AttachNexus(world, entity, BattleType::Practice, side, position);
      world.Add(entity, NexusTag{});
    } else {
      views.AttachCharacter(world, entity, kSwordsman);
      world.Add(entity, HeroTag{});
    }
    world.AddBuffer<StatusEffectData>(entity);
    ParameterComponent unit;
    unit.owner = entity;
    unit.unitType = unitType;
    unit.side = side;
    unit.team = side == SideType::Left ? TeamType::Red : TeamType::Blue;
    unit.type = kSwordsman;
    unit.hp = unit.maxHp = 100;
    unit.position = BattleUtils::ToSimulation(position);
    unit.orgDirection = 1.0f;
    world.Add(entity, unit);
    View(entity).GetTransform().SetPosition(position);
    return entity;
  }

  Character& View(ecs::Entity entity) { return *World().GetManaged<CharacterRef>(entity)->Get(); }
  eng::Vector3 BodyPosition(ecs::Entity entity) { return View(entity).Body()->Position(); }
  void Change(ecs::Entity entity, const std::function<void(ParameterComponent&)>& change) {
    ParameterComponent unit = World().Get<ParameterComponent>(entity);
    change(unit);
    World().Set(entity, unit);
  }

  // Tick `tick` as the simulation runs it: tickIncreased first, then the tick's events, then the
  // next frame.
  void RunTick(int tick, const std::function<void()>& events = {}) {
    GetBattle().SetTick(tick);
    Events().tickIncreased.Raise(tick);
    if (events) events();
    harness->Step();
  }

  std::vector<ecs::Entity> Requests() {
    const ecs::Snapshot requests = World().CreateQuery(ecs::With<ecs::Managed<FxSpawnerComponent>>{}).Entities();
    return {requests.begin(), requests.end()};
  }
  FxSpawnerComponent RequestAt(std::size_t index) { return *World().GetManaged<FxSpawnerComponent>(Requests().at(index)); }

  std::vector<ecs::Entity> Shown() {
    const ecs::Snapshot shown = World().CreateQuery(ecs::With<ecs::Managed<FxComponent>>{}).Entities();
    return {shown.begin(), shown.end()};
  }
  eng::GameObject* Wrapper(ecs::Entity entity) {
    return SceneObjectLink::ObjectOf(World().GetManaged<SceneLink>(entity).get());
  }
  // The names of the shown effects' templates, in creation order.
  std::vector<std::string> ShownNames() {
    std::vector<std::string> names;
    for (ecs::Entity entity : Shown()) names.push_back(Wrapper(entity)->Name());
    return names;
  }
  void ClearShown() {
    for (ecs::Entity entity : Shown()) TemplatePool::Return(Wrapper(entity));
    for (ecs::Entity entity : Requests()) World().DestroyEntity(entity);
  }
};

}  // namespace presentation_test
