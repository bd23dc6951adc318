#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/UIPopup.h"
#include "foundation/core/Card.h"
#include "foundation/core/GameResource.h"
#include "foundation/presentation/AssetRef.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "protocol.pb.h"
#include "screens/cards/UICardList.h"

// The reveal of an opened loot box: its cards one by one, each stopping for the new-hero popup
// when the player did not own it before, then the gold, then the way out or to open another.
class UILootBoxOpenResultPopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UILootBoxOpenResultPopup";

  eng::Handle<eng::Text> titleText;
  eng::Handle<eng::Button> exitButton;
  eng::Handle<eng::Button> againButton;
  eng::Handle<UICardList> cardList;
  eng::Handle<eng::GameObject> goldObjRoot;
  eng::Handle<eng::GameObject> goldFx;
  eng::Handle<eng::Text> goldRewardText;
  // One per card tier, in tier order.
  std::vector<TemplateRef> heroCardFx;
  // Seconds between two steps of the reveal.
  float delay = 0.25f;

  static UILootBoxOpenResultPopup& Show(Protocol::LootBox kind, std::vector<Core::GameResource> rewards,
                                        std::vector<Core::Card> newCards);
  void Initialize(Protocol::LootBox kind, std::vector<Core::GameResource> rewards, std::vector<Core::Card> newCards);

  void OnClickAgain();

  Protocol::LootBox BoxType() const { return _boxType; }
  // True while a new-hero popup holds the reveal.
  bool IsWaitingForNewHero() const { return _waitingForNewHero; }

  // The title of a kind; the unknown-kind text names it by number when it has no name.
  static std::string TitleOf(Protocol::LootBox kind);
  static void RegisterTemplate();

 private:
  void StartReveal(std::vector<Core::GameResource> cards, std::vector<Core::Card> newCards);
  eng::Routine Reveal(std::vector<Core::GameResource> cards, std::vector<Core::Card> newCards);
  void ShowCard(const Core::GameResource& reward);
  void ShowGold();
  void Again();

  std::vector<Core::GameResource> _rewards;
  Protocol::LootBox _boxType = Protocol::Normal1WithPay;
  eng::Coroutine _coReveal;
  bool _waitingForNewHero = false;
  // Bumped by every Initialize, so a new-hero popup of an earlier reveal cannot resume this one.
  int _revealId = 0;
};
