/*
 * Fills the ranked result popup from a server result and reveals its parts with one tween
 * sequence. RegisterTemplate builds the objects and stores handles to them on the component; Show
 * creates a popup, and Initialize writes the texts, hides the parts and queues their reveal. The
 * tween callbacks hold handles, not pointers, so they do nothing to objects that are gone by the
 * time they run. Reporting takes the opponent from the current battle and not from the result, so
 * it works only while that battle context exists.
 */
#include "screens/results/UIBattleResultPopup.h"

#include <exception>
#include <optional>
#include <string>

#include "app/ui/Palette.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "app/views/ViewManager.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "foundation/utils/TweenUtils.h"
#include "net/Session.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Log.h"
#include "platform/engine/Template.h"
#include "screens/results/ResultLinks.h"
#include "screens/results/ResultLook.h"
#include "screens/results/ResultTexts.h"
#include "screens/results/UIPromotePopup.h"

namespace {

// A label that is not set or no longer exists is skipped, so callers need no check of their own.
void SetText(const eng::Handle<eng::Text>& label, std::string text) {
  if (eng::Text* target = label.Get()) target->SetText(std::move(text));
}

}  // namespace

// Trophy subtracts this from the new total to get the gain: 100 here and 112 in the result show as
// +12. The session must therefore still hold the record from before the battle when Initialize
// runs.
int UIBattleResultPopup::SeasonTrophy() {
  const Session* session = Session::Instance();
  if (session == nullptr || !session->IsBinded()) return 0;
  return session->GetCurrentSeasonRecord().trophy;
}

UIBattleResultPopup& UIBattleResultPopup::Show(const Protocol::GetBattleResultRes& result, bool highestTierChanged) {
  UIBattleResultPopup& popup = UIPopupManager::Require().Create<UIBattleResultPopup>();
  popup.Initialize(result, highestTierChanged);
  return popup;
}

void UIBattleResultPopup::Initialize(const Protocol::GetBattleResultRes& result, bool highestTierChanged) {
  if (eng::GameObject* shown = winStateObj.Get()) shown->SetActive(result.iswin());
  if (eng::GameObject* shown = loseStateObj.Get()) shown->SetActive(!result.iswin());
  SetText(trophyText, ResultTexts::Trophy(result.newtrophy(), SeasonTrophy()));
  SetText(rankText, ResultTexts::RankAndLp(result.oldrank(), result.newrank(), result.oldlp(), result.newlp()));
  SetText(tierText, ResultTexts::TierName(result.newtier()));
  if (UIRewardList* list = rewardList.Get()) {
    // The result carries the coins as a bare number, while the list takes resources, so the number
    // is wrapped in one.
    Core::GameResource coin;
    coin.category = GameResourceCategory::Coin;
    coin.point = result.inccoin();
    list->Bind({coin});
  }

  // A popup shown again restarts its reveal.
  if (_revealTween != 0) eng::Tweens::Kill(_revealTween);
  auto reveal = TweenUtils::Sequence<eng::Tweens>();
  // Kept at once, so that another Initialize can kill this reveal and its last callback can
  // recognise it.
  _revealTween = reveal.Id();
  // All parts are hidden now, before the sequence starts to show them; otherwise later parts would
  // be visible while waiting for their turn.
  for (const auto& step : sequence) {
    if (eng::GameObject* object = step.Get()) object->SetActive(false);
  }
  // Each part takes 0.25 s of waiting, a 0.3 s punch and a 0.2 s pause, 0.75 s together, so the
  // template's four parts take 3 s. A missing part is skipped along with its pauses.
  for (const auto& step : sequence) {
    eng::GameObject* object = step.Get();
    if (object == nullptr) continue;
    const eng::Handle<eng::GameObject> shown(object);
    reveal.AppendInterval(0.25f)
        .AppendCallback([shown] {
          if (eng::GameObject* target = shown.Get()) target->SetActive(true);
        })
        .Append(eng::Tweens::PunchScale(object->GetTransform(), {0.1f, 0.1f, 0.1f}, 0.3f, 10, 1.0f))
        .AppendInterval(0.2f);
  }
  // Only a rise queues the promotion: tier 3 to 4 does, 4 to 3 or an unchanged tier does not. The
  // tier is copied because the callback runs later, when the result reference may no longer be
  // valid.
  if (result.newtier() > result.oldtier()) {
    const int tier = result.newtier();
    reveal.AppendCallback([tier, highestTierChanged] {
      // The exception is stopped here because it would otherwise escape into the running tween
      // sequence.
      try {
        UIPromotePopup::Show(tier, highestTierChanged);
      } catch (const std::exception& e) {
        eng::Log::Platform(eng::LogLevel::Error, std::string("the promotion popup could not open: ") + e.what());
      }
    });
  }
  const eng::Handle<UIBattleResultPopup> self(this);
  // The id is compared before clearing, so a callback of an older reveal cannot wipe the id of a
  // newer one.
  const int id = _revealTween;
  reveal.AppendCallback([self, id] {
    if (UIBattleResultPopup* popup = self.Get(); popup != nullptr && popup->_revealTween == id) popup->_revealTween = 0;
  });
  reveal.SetTarget(GetGameObject());

  // Raised as soon as the reveal is queued, not when it has finished.
  EventBus::Instance().popupOpened.Raise(result.iswin() ? "popup-win" : "popup-lose");
}

void UIBattleResultPopup::OnClickConfirm() {
  // Nothing of this popup is used after Close; the view change goes through the manager alone.
  Close();
  if (ViewManager* views = ViewManager::Instance()) views->ChangeView(ViewType::Main, false);
}

void UIBattleResultPopup::OnClickReport() {
  if (!BattleContext::HasCurrent()) return;
  const Battle& battle = BattleContext::Current().GetBattle();
  const TeamType other = battle.MyTeam() == TeamType::Red ? TeamType::Blue : TeamType::Red;
  const std::optional<std::string> userId = battle.GetUserId(other);
  if (!userId || userId->empty()) return;
  // A failed name lookup does not stop the report: the name stays empty and the user id still
  // identifies the player.
  std::string name;
  try {
    name = battle.GetPlayerName(battle.GetPlayerNo(*userId));
  } catch (const std::exception& e) {
    eng::Log::Platform(eng::LogLevel::Warning, std::string("the reported player has no name: ") + e.what());
  }
  // Calling an empty std::function throws, so a missing entry is caught here and only logged.
  if (!ResultLinks::userReportPopup) {
    eng::Log::Platform(eng::LogLevel::Warning, "the report popup is not available in this build");
    return;
  }
  ResultLinks::userReportPopup(*userId, name, battle.BattleId());
}

void UIBattleResultPopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    eng::Transform& body = ResultLook::Panel(root, {1200.0f, 860.0f});
    auto& popup = root.AddComponent<UIBattleResultPopup>();
    // The buttons capture this handle instead of the component, so a click finds nothing to call
    // once the popup is gone.
    const eng::Handle<UIBattleResultPopup> self(popup);
    const Localization& texts = Localization::Current();
    // Both banners sit at the same place; Initialize switches on exactly one of them.
    popup.winStateObj = ResultLook::Banner(body, "Win", {0.0f, 340.0f}, "CONTEXT_VICTORY", Palette::Victory);
    popup.loseStateObj = ResultLook::Banner(body, "Lose", {0.0f, 340.0f}, "CONTEXT_DEFEAT", Palette::Defeat);

    eng::Text& trophy = ResultLook::Label(body, "Trophy", {0.0f, 235.0f}, {1000.0f, 64.0f}, 48.0f);
    // Two lines: the rank, then the league points.
    eng::Text& rank = ResultLook::Label(body, "Rank", {0.0f, 135.0f}, {1000.0f, 112.0f}, 42.0f);
    eng::Text& tier = ResultLook::Label(body, "Tier", {0.0f, 40.0f}, {1000.0f, 64.0f}, 44.0f);
    UIRewardList& rewards = UIRewardList::Create(body, {0.0f, -140.0f}, {1000.0f, 230.0f});
    popup.trophyText = trophy;
    popup.rankText = rank;
    popup.tierText = tier;
    popup.rewardList = rewards;
    // The order here is the order of the reveal. The banners and buttons are not listed, so they
    // are visible from the start.
    popup.sequence = {trophy.GetGameObject(), rank.GetGameObject(), tier.GetGameObject(), rewards.GetGameObject()};

    UIPopupLook::TextButton(body, "Report", {-240.0f, -350.0f}, {380.0f, 100.0f}, texts.Get("CONTEXT_REPORT"),
                            UIPopupLook::CancelColor, [self] {
                              if (self) self->OnClickReport();
                            });
    UIPopupLook::TextButton(body, "Confirm", {240.0f, -350.0f}, {380.0f, 100.0f}, texts.Get("CONTEXT_CONFIRM"),
                            UIPopupLook::ConfirmColor, [self] {
                              if (self) self->OnClickConfirm();
                            });
  });
}
