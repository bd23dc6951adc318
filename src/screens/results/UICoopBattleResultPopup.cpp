/*
 * Fills the cooperative result popup from two sources. The server result gives rank, record,
 * trophies and coins; the players' names and statistics come from the current battle and its log.
 * Initialize must therefore run while that battle still exists: without it the names are empty,
 * and without a log the statistics are zero. Unlike the ranked popup, everything appears at once,
 * with no reveal. RegisterTemplate builds the objects, and PlayerRow returns the handles through
 * which PlayerInfo::Set later fills a row.
 */
#include "screens/results/UICoopBattleResultPopup.h"

#include <string>

#include "app/ui/Palette.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "app/views/ViewManager.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleLogger.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "platform/core/Log.h"
#include "platform/core/NetFormat.h"
#include "platform/engine/Template.h"
#include "platform/ui/UIBuilder.h"
#include "screens/results/ResultLinks.h"
#include "screens/results/ResultLook.h"
#include "screens/results/ResultTexts.h"
#include "screens/results/UIBattleResultPopup.h"

namespace {

void SetText(const eng::Handle<eng::Text>& label, std::string text) {
  if (eng::Text* target = label.Get()) target->SetText(std::move(text));
}

// Shows a value as a whole number with grouped digits, and as its share of the total on the gauge:
// 300 of 1200 fills a quarter.
void SetStat(const eng::Handle<eng::Text>& label, const eng::Handle<eng::Image>& gauge, int value, int total) {
  SetText(label, eng::NetFormat::Format(value, "N0"));
  if (eng::Image* fill = gauge.Get()) {
    // A value below 1 or a total of 0 leaves the gauge empty, which also rules out a division by
    // zero. The casts come before the division because integers would turn every partial share
    // into 0.
    fill->SetFillAmount(value >= 1 && total > 0 ? static_cast<float>(value) / static_cast<float>(total) : 0.0f);
  }
}

}  // namespace

// It can be const because it writes through the handles and leaves the handles themselves
// unchanged. The player number selects both the name and the statistics.
void UICoopBattleResultPopup::PlayerInfo::Set(int playerNo) const {
  // The log may be missing in two ways: no entry is installed, or the installed one returns null.
  // Both end as a null logger.
  const BattleLogger* logger = ResultLinks::battleLogger ? ResultLinks::battleLogger() : nullptr;
  // Taking the getter as a member pointer keeps the null check in one place for attack, defense
  // and heal; total does the same for the sums.
  const auto stat = [logger](int (BattleLogger::*get)(int) const, int player) {
    return logger != nullptr ? (logger->*get)(player) : 0;
  };
  const auto total = [logger](int (BattleLogger::*get)() const) { return logger != nullptr ? (logger->*get)() : 0; };
  // The name is asked for only with a current battle, since there is no battle to read it from
  // otherwise.
  SetText(nameText, BattleContext::HasCurrent() ? BattleContext::Current().GetBattle().GetPlayerName(playerNo) : "");
  SetStat(attackText, attackGauge, stat(&BattleLogger::GetAttack, playerNo), total(&BattleLogger::GetTotalAttack));
  SetStat(defenseText, defenseGauge, stat(&BattleLogger::GetDefense, playerNo), total(&BattleLogger::GetTotalDefense));
  SetStat(healText, healGauge, stat(&BattleLogger::GetHeal, playerNo), total(&BattleLogger::GetTotalHeal));
}

UICoopBattleResultPopup& UICoopBattleResultPopup::Show(const Protocol::GetBattleResultRes& result) {
  UICoopBattleResultPopup& popup = UIPopupManager::Require().Create<UICoopBattleResultPopup>();
  popup.Initialize(result);
  return popup;
}

void UICoopBattleResultPopup::Initialize(const Protocol::GetBattleResultRes& result) {
  if (eng::GameObject* record = newRecordObj.Get()) record->SetActive(result.newhighscore());
  // The points passed as the score here are the ranking's newlp; the record line below uses the
  // result's own score instead.
  SetText(rankText, ResultTexts::CoopRank(result.newrank(), result.newlp()));
  SetText(recordText, ResultTexts::CoopRecord(result.wave(), result.score()));
  SetText(trophyText, ResultTexts::Trophy(result.newtrophy(), UIBattleResultPopup::SeasonTrophy()));
  if (UIRewardList* list = rewardList.Get()) {
    Core::GameResource coin;
    coin.category = GameResourceCategory::Coin;
    coin.point = result.inccoin();
    list->Bind({coin});
  }
  // The rows follow the battle's player numbers, 0 then 1, so the local player is not necessarily
  // in the first one.
  player1.Set(0);
  player2.Set(1);
  EventBus::Instance().popupOpened.Raise(result.iswin() ? "popup-win" : "popup-lose");
}

void UICoopBattleResultPopup::OnClickConfirm() {
  Close();
  if (ViewManager* views = ViewManager::Instance()) views->ChangeView(ViewType::Main, false);
}

void UICoopBattleResultPopup::OnClickReport() {
  if (!BattleContext::HasCurrent()) return;
  const Battle& battle = BattleContext::Current().GetBattle();
  // A cooperative battle is treated as having players 0 and 1: controlling 0 reports 1, and any
  // other number reports 0.
  const int other = battle.ControlPlayerNo() == 0 ? 1 : 0;
  const std::string userId = battle.GetPlayerUserId(other);
  // Without a user id there is nobody to name in a report, so the click does nothing.
  if (userId.empty()) return;
  if (!ResultLinks::userReportPopup) {
    eng::Log::Platform(eng::LogLevel::Warning, "the report popup is not available in this build");
    return;
  }
  ResultLinks::userReportPopup(userId, battle.GetPlayerName(other), battle.BattleId());
}

namespace {

// The row's objects belong to the parent's hierarchy; the returned struct only carries handles to
// them, so it can be copied into the popup.
UICoopBattleResultPopup::PlayerInfo PlayerRow(eng::Transform& parent, const std::string& name, float y) {
  UICoopBattleResultPopup::PlayerInfo info;
  eng::Transform& row = eng::UIBuilder::CreateRect(name, parent, {0.0f, y}, {1100.0f, 90.0f}).GetTransform();
  info.nameText = ResultLook::Label(row, "Name", {-400.0f, 0.0f}, {280.0f, 80.0f}, 34.0f);
  // Builds one statistic: a number above a gauge. The two handles are output parameters, so one
  // lambda serves all three columns. It captures row by reference and must not outlive this call.
  const auto stat = [&row](const std::string& label, float x, eng::Color color, eng::Handle<eng::Text>& text,
                           eng::Handle<eng::Image>& gauge) {
    eng::Image& back = eng::UIBuilder::CreateImage(label + "Back", row, {x, -22.0f}, {240.0f, 16.0f},
                                                   Palette::Gauge);
    back.SetRaycastTarget(false);
    // Has the same place and size as the background and is created after it, so it is drawn on top
    // and covers it as far as it is filled.
    eng::Image& fill = eng::UIBuilder::CreateImage(label + "Gauge", row, {x, -22.0f}, {240.0f, 16.0f}, color);
    fill.SetRaycastTarget(false);
    // The fill amount only has an effect on an image of the Filled type; with another type the
    // gauge would always look full.
    fill.SetType(eng::Image::Type::Filled);
    fill.SetFillAmount(0.0f);
    gauge = fill;
    text = ResultLook::Label(row, label, {x, 14.0f}, {240.0f, 44.0f}, 30.0f);
  };
  // The columns are 270 apart and 240 wide, which leaves a gap of 30 between neighbouring gauges.
  stat("Attack", -100.0f, Palette::AttackStat, info.attackText, info.attackGauge);
  stat("Defense", 170.0f, Palette::DefenseStat, info.defenseText, info.defenseGauge);
  stat("Heal", 440.0f, Palette::HealStat, info.healText, info.healGauge);
  return info;
}

}  // namespace

void UICoopBattleResultPopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    eng::Transform& body = ResultLook::Panel(root, {1240.0f, 940.0f});
    auto& popup = root.AddComponent<UICoopBattleResultPopup>();
    const eng::Handle<UICoopBattleResultPopup> self(popup);
    const Localization& texts = Localization::Current();
    popup.rankText = ResultLook::Label(body, "Rank", {0.0f, 380.0f}, {1100.0f, 80.0f}, 56.0f);
    popup.recordText = ResultLook::Label(body, "Record", {0.0f, 300.0f}, {1100.0f, 60.0f}, 40.0f);
    eng::Text& newRecord = ResultLook::Label(body, "NewRecord", {420.0f, 340.0f}, {300.0f, 50.0f}, 32.0f,
                                             texts.Get("CONTEXT_NEW_RECORD"));
    newRecord.SetColor(Palette::Victory);
    // The label's whole object is kept, not its text, because Initialize only shows or hides it.
    popup.newRecordObj = newRecord.GetGameObject();
    popup.trophyText = ResultLook::Label(body, "Trophy", {0.0f, 230.0f}, {1100.0f, 60.0f}, 40.0f);
    popup.rewardList = UIRewardList::Create(body, {0.0f, 70.0f}, {1000.0f, 230.0f});
    // The rows are 90 high and 110 apart, so 20 stay free between them. A change to either number
    // should keep the second row clear of the buttons, whose top edge is at -330.
    popup.player1 = PlayerRow(body, "Player1", -110.0f);
    popup.player2 = PlayerRow(body, "Player2", -220.0f);
    UIPopupLook::TextButton(body, "Report", {-240.0f, -380.0f}, {380.0f, 100.0f}, texts.Get("CONTEXT_REPORT"),
                            UIPopupLook::CancelColor, [self] {
                              if (self) self->OnClickReport();
                            });
    UIPopupLook::TextButton(body, "Confirm", {240.0f, -380.0f}, {380.0f, 100.0f}, texts.Get("CONTEXT_CONFIRM"),
                            UIPopupLook::ConfirmColor, [self] {
                              if (self) self->OnClickConfirm();
                            });
  });
}
