#pragma once

#include <memory>
#include <vector>

#include "battle/simulation/Int3.h"
#include "battle/simulation/components/AoeComponent.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/stages/BattleStage.h"
#include "foundation/balance/AoeData.h"
#include "foundation/balance/BalanceEnums.h"

class AoeViews;

// Stage 5: area effects lie on the battlefield until their end tick; then a time bomb damages and
// pushes back the enemies around it, and every area raises aoeProcessed and goes.
class AoeStage final : public BattleStage {
 public:
  explicit AoeStage(BattleSystem& system);
  ~AoeStage() override;

  void Update(int tick);

  // Lays an area of `aoeData` at pos for the unit `attackerParameter`, acting on the units that
  // `targetingFilter` admits when its keepTime is up, and asks the presentation to show it.
  void CreateAoe(int tick, const ParameterComponent& attackerParameter, const AoeData& aoeData,
                 TargetingFilter targetingFilter, Int3 pos);
  // The owner's enemies within range of the area: each takes damage at a rate drawn between
  // value1 and value2 and is pushed shoveDist the way the owner faces, up to targetCount of them.
  void ProcessAoe_TimeBomb(int tick, const AoeComponent& aoe);

  // The effects areas show; nothing until the presentation sets its own.
  void SetViews(std::shared_ptr<AoeViews> views);

 private:
  std::shared_ptr<AoeViews> _views;
  std::vector<ParameterComponent> _targets;  // a bomb's list, kept while its hits and shoves run
};
