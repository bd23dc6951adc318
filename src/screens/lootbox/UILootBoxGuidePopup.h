#pragma once

#include <array>
#include <string_view>

#include "app/ui/UIPopup.h"
#include "foundation/balance/BalanceEnums.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Text.h"

// The odds of a loot-box category by card tier: how many cards of each tier a box holds, how
// likely they are, how many heroes of that tier the player can get now, and the gold range.
class UILootBoxGuidePopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UILootBoxGuidePopup";

  eng::Handle<eng::Text> t1TitleText, t1CountText, t1ChanceText;
  eng::Handle<eng::Text> t2TitleText, t2CountText, t2ChanceText;
  eng::Handle<eng::Text> t3TitleText, t3CountText, t3ChanceText;
  eng::Handle<eng::Text> t4TitleText, t4CountText, t4ChanceText;
  eng::Handle<eng::Text> goldTitleText;

  static UILootBoxGuidePopup& Show(LootBoxCategory category);
  void Initialize(LootBoxCategory category);

  static void RegisterTemplate();

 private:
  struct TierLabels {
    eng::Handle<eng::Text>* title;
    eng::Handle<eng::Text>* count;
    eng::Handle<eng::Text>* chance;
  };
  std::array<TierLabels, 4> Tiers();
};
