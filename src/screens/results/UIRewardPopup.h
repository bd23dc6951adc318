#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "app/ui/UIPopup.h"
#include "foundation/core/Card.h"
#include "foundation/core/GameResource.h"
#include "foundation/presentation/RewardColorPalette.h"
#include "platform/engine/Handle.h"
#include "screens/results/UIRewardList.h"

// Any set of granted resources, with the effect and colours of its kind, followed by one new-hero
// popup per card the player did not own before.
class UIRewardPopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UIRewardPopup";

  eng::Handle<UIRewardList> rewardList;
  std::shared_ptr<const RewardColorPalette> colorPalette;
  eng::Handle<eng::GameObject> hasExchangedStateObj;

  // Nothing for no rewards; otherwise the popup (the open one, re-initialised).
  static UIRewardPopup* Show(RewardCategory category, std::vector<Core::GameResource> rewards,
                             std::vector<Core::Card> newCards);
  // Opens the first card's new-hero popup; its close drops that card and shows the next.
  static void ShowNewCard(std::shared_ptr<std::vector<Core::Card>> cards);

  void Initialize(RewardCategory category, const std::vector<Core::GameResource>& rewards,
                  std::vector<Core::Card> newCards);

  static void RegisterTemplate();
};
