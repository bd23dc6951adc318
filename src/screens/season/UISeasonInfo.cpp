#include "screens/season/UISeasonInfo.h"

#include <algorithm>
#include <exception>
#include <string>

#include "app/ui/UIAlerter.h"
#include "app/ui/UIPopupLook.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/core/RecordExtensions.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizationUtils.h"
#include "foundation/presentation/TierIconTable.h"
#include "net/Session.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Log.h"
#include "platform/core/NetFormat.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Timers.h"
#include "platform/gfx/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UIBuilder.h"
#include "screens/season/SeasonLook.h"
#include "screens/season/UIBattlePassUpgradePopup.h"

namespace {

// Event listeners run inside another's raise: a panel that cannot draw reports, never throws.
template <class F>
void Guarded(F&& draw) {
  try {
    draw();
  } catch (const std::exception& e) {
    eng::Log::Platform(eng::LogLevel::Error, std::string("season panel: ") + e.what());
  }
}

}  // namespace

void UISeasonInfo::OnEnable() {
  _listeners.Add(EventBus::Instance().battlePassUpgraded.Subscribe([this] { Guarded([this] { OnBattlePassActivated(); }); }));
  _listeners.Add(EventBus::Instance().seasonRecordChanged.Subscribe(
      [this](const Core::SeasonRecord& record) { Guarded([this, &record] { OnSeasonRecordChanged(record); }); }));
  _updateRemainTime.Dispose();
  // Held by the panel, so it stops with it.
  _updateRemainTime = eng::Timers::Interval(1.0, [this] { UpdateRemainedTime(); });
}

void UISeasonInfo::OnDisable() {
  _updateRemainTime.Dispose();
  _updateRemainTime = {};
  _listeners.Clear();
}

void UISeasonInfo::UpdateRemainedTime() {
  const Session* session = Session::Instance();
  if (eng::Text* label = endTimeText.Get(); label != nullptr && session != nullptr) {
    label->SetText(LocalizationUtils::MakeEndTime(session->SeasonEndTime()));
  }
}

void UISeasonInfo::OnClickActivateBattlePass() {
  const Session* session = Session::Instance();
  if (session != nullptr && session->GetCurrentSeasonRecord().upgraded) {
    UIAlerter::Show("ALERTER_ALREADY_UPGRADED_PASS");
    return;
  }
  UIBattlePassUpgradePopup::Show();
}

void UISeasonInfo::Refresh() {
  const BalanceDataManager& balance = BalanceDataManager::Require();
  const Session& session = Session::Require();
  const SeasonData data = balance.Season()->GetData(session.Season());
  const Core::SeasonRecord record = session.FindSeasonRecord(session.Season());
  const Localization& texts = Localization::Current();

  if (eng::Text* label = battlePassRewardsReceivedText.Get()) {
    const int levels = static_cast<int>(data.rewards.size()) * (record.upgraded ? 2 : 1);
    label->SetText(LocalizationUtils::Format("CONTEXT_BATTLE_PASS_REWARDS_RECEIVED", record.season,
                                             static_cast<int>(record.rewardsReceived.size()), levels));
  }
  if (eng::Text* label = trophyText.Get()) label->SetText(eng::NetFormat::Format(record.trophy, "N0"));
  if (eng::Text* label = rankText.Get()) {
    if (session.Rank() <= 0) {
      label->SetText(texts.Get("CONTEXT_OUTSIDE_RANK"));
    } else {
      label->SetText(LocalizationUtils::Format("CONTEXT_RANK_TEXT", session.Rank()) + " (" +
                     LocalizationUtils::Format("CONTEXT_RANK_PERCENTILE", session.RankPercentile()) + ")");
    }
  }
  if (eng::Text* label = tierText.Get()) label->SetText(LocalizationUtils::MakeLeagueTierName(record.tier));
  if (eng::Image* icon = tierIcon.Get()) {
    const TierIconTable* table = TierIconTable::Instance();
    if (table != nullptr && record.tier >= 0 && !table->icons.empty()) {
      if (auto sprite = table->GetIcon(record.tier).Load<eng::Sprite>()) icon->SetSprite(std::move(sprite));
    }
  }

  const int floor = balance.GetLeagueTierData(record.tier - 1).promoteLp;
  const int ceiling = balance.GetLeagueTierData(record.tier).promoteLp;
  if (eng::Text* label = lpText.Get()) {
    label->SetText(ceiling <= 0 ? eng::NetFormat::Format("{0}LP", session.Lp())
                                : eng::NetFormat::Format("{0}/{1}LP", session.Lp(), ceiling));
  }
  if (eng::Image* gauge = lpGauge.Get()) {
    // A tier without a ceiling above its floor has no stretch to fill: its gauge shows full.
    const float fill = ceiling > floor ? static_cast<float>(session.Lp() - floor) / static_cast<float>(ceiling - floor) : 1.0f;
    eng::Tweens::Kill(*gauge);
    eng::Tweens::FillAmount(*gauge, fill, LpGaugeSeconds);
  }
  if (eng::Text* label = statsText.Get()) {
    label->SetText(LocalizationUtils::Format("CONTEXT_STATS_TEXT", record.win, record.lose));
  }
  if (eng::Text* label = battlePassActivateText.Get()) {
    label->SetText(texts.Get(record.upgraded ? "CONTEXT_BATTLE_PASS_USING" : "CONTEXT_BATTLE_PASS_UPGRADE"));
  }

  if (UISeasonRewardList* list = freeRewardList.Get()) list->Bind(record.season, data.rewards);
  if (UISeasonRewardList* list = premiumRewardList.Get()) list->Bind(record.season, data.rewards);
  if (UISeasonRewardTrophyGaugeList* list = trophyGaugeList.Get()) list->Bind(record.season, data);
  if (eng::ScrollRect* scroll = rewardListScroll.Get()) {
    // The rows hold one column per level; the scroll view needs their width to scroll over.
    if (eng::RectTransform* content = scroll->Content()) {
      const float width = static_cast<float>(data.rewards.size()) * (SeasonLook::ColumnWidth + SeasonLook::Spacing) +
                          SeasonLook::Spacing;
      content->SetSizeDelta({width, content->SizeDelta().y});
    }
  }

  StopCoroutine(_coMarker);
  StopCoroutine(_coFocus);
  _coMarker = IsActiveAndEnabled() ? StartCoroutine(CoTrophyMarker(data, record)) : eng::Coroutine{};
}

eng::Routine UISeasonInfo::CoTrophyMarker(SeasonData data, Core::SeasonRecord record) {
  // The rows are laid out by the next frame.
  co_await eng::NextFrame();
  // Rows made outside a frame are not placed yet.
  eng::Canvas::ForceUpdateCanvases();
  PlaceMarker(data, record);
  StopCoroutine(_coFocus);
  _coFocus = StartCoroutine(CoFocus(std::max(1, FocusLevel(data, record))));
}

void UISeasonInfo::PlaceMarker(const SeasonData& data, const Core::SeasonRecord& record) {
  eng::RectTransform* marker = myTrophyObj.Get();
  const UISeasonRewardTrophyGaugeList* gauges = trophyGaugeList.Get();
  if (marker == nullptr || gauges == nullptr || gauges->Count() == 0) return;
  // A track whose levels take no trophies has nowhere to put the marker.
  if (data.reqTrophyForLevelUp <= 0) return;

  const int level = record.trophy / data.reqTrophyForLevelUp + 1;
  const UISeasonRewardTrophyGaugeListItem* a = gauges->FindLevel(level);
  const UISeasonRewardTrophyGaugeListItem* b = gauges->FindLevel(level + 1);
  const float halfWidth = marker->Size().x * 0.5f;
  float x = 0.0f;
  if (a != nullptr && b != nullptr) {
    const float ax = a->GetTransform().LocalPosition().x;
    const float bx = b->GetTransform().LocalPosition().x;
    x = ax + (bx - ax) * a->Gauge() + halfWidth;
  } else {
    const UISeasonRewardTrophyGaugeListItem& last = *gauges->Items().back();
    const eng::RectTransform* lastRect = last.GetGameObject().GetComponent<eng::RectTransform>();
    x = last.GetTransform().LocalPosition().x + (lastRect != nullptr ? lastRect->Size().x : 0.0f) + halfWidth;
  }
  // Over the gauges, which the row may have made after it.
  if (const eng::Transform* row = marker->GetTransform().Parent()) marker->GetTransform().SetSiblingIndex(row->ChildCount() - 1);
  eng::Vector3 position = marker->GetTransform().LocalPosition();
  position.x = x;
  marker->GetTransform().SetLocalPosition(position);
}

int UISeasonInfo::FocusLevel(const SeasonData& data, const Core::SeasonRecord& record) {
  int focus = 0;
  for (const SeasonRewardData& reward : data.rewards) {
    const int level = reward.level;
    if (record.trophy < reward.reqTrophy) return level - 1;
    if (record.upgraded && !SeasonRecordExtensions::IsReceivedReward(record, SeasonRewardCategory::Premium, level)) {
      return level;
    }
    if (!SeasonRecordExtensions::IsReceivedReward(record, SeasonRewardCategory::Free, level)) return level;
    focus = level;
  }
  return focus;
}

eng::Routine UISeasonInfo::CoFocus(int level) {
  co_await eng::NextFrame();
  const UISeasonRewardTrophyGaugeList* gauges = trophyGaugeList.Get();
  const UISeasonRewardTrophyGaugeListItem* item = gauges != nullptr ? gauges->FindLevel(level) : nullptr;
  eng::ScrollRect* scroll = rewardListScroll.Get();
  eng::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
  if (item == nullptr || content == nullptr) co_return;
  eng::Canvas::ForceUpdateCanvases();
  const eng::Transform& view = scroll->GetTransform();
  const eng::Vector3 contentAt = view.InverseTransformPoint(content->GetTransform().Position());
  const eng::Vector3 itemAt = view.InverseTransformPoint(item->GetTransform().Position());
  content->SetAnchoredPosition({contentAt.x - itemAt.x, contentAt.y - itemAt.y});
  _focusedLevel = level;
}

namespace {

const eng::Color CaptionColor{0.7f, 0.75f, 0.85f, 1.0f};
const eng::Color PassColor{0.75f, 0.3f, 0.8f, 1.0f};
constexpr eng::Vector2 PanelSize{860.0f, 760.0f};
constexpr float RowsHeight = SeasonLook::RewardSize.y * 2.0f + SeasonLook::GaugeSize.y + SeasonLook::Spacing * 4.0f;

eng::RectTransform& Row(eng::Transform& content, const std::string& name, float y, float height) {
  eng::RectTransform& row = eng::UIBuilder::CreateRect(name, content);
  row.Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, y}, {0.0f, height});
  auto& layout = row.GetGameObject().AddComponent<eng::HorizontalLayoutGroup>();
  layout.SetSpacing(SeasonLook::Spacing);
  layout.SetPadding({SeasonLook::Spacing, SeasonLook::Spacing, 0.0f, 0.0f});
  layout.SetChildAlignment(eng::TextAnchor::MiddleLeft);
  layout.SetChildForceExpandWidth(false);
  layout.SetChildForceExpandHeight(false);
  row.GetGameObject().AddComponent<eng::ContentSizeFitter>().SetHorizontalFit(eng::ContentSizeFitter::FitMode::PreferredSize);
  return row;
}

UISeasonRewardList& RewardRow(eng::Transform& content, const std::string& name, float y, SeasonRewardCategory category) {
  eng::RectTransform& row = Row(content, name, y, SeasonLook::RewardSize.y);
  auto& list = row.GetGameObject().AddComponent<UISeasonRewardList>();
  list.category = category;
  list.itemTemplate = UISeasonRewardListItem::Template();
  list.content = row.GetTransform();
  // The items' taps claim; nothing is kept selected.
  list.selectEvent = std::make_shared<UIListEvent>("seasonRewardSelected");
  return list;
}

eng::Text& Label(eng::Transform& parent, const std::string& name, eng::Vector2 at, eng::Vector2 size, float font,
                 eng::Color color = UIPopupLook::TextColor) {
  eng::Text& text = UIPopupLook::Label(parent, name, at, size, font, color);
  text.SetAlignment(eng::TextAnchor::MiddleLeft);
  return text;
}

}  // namespace

UISeasonInfo& UISeasonInfo::Create(eng::Transform& parent) {
  eng::Image& panel = UIPopupLook::Panel(parent, "UISeasonInfo", {-500.0f, 40.0f}, PanelSize);
  eng::Transform& body = panel.GetTransform();
  UISeasonInfo& info = panel.GetGameObject().AddComponent<UISeasonInfo>();
  const eng::Handle<UISeasonInfo> self(info);
  const Localization& texts = Localization::Current();

  // Standing: tier and league points on the left, trophies, rank and record on the right.
  eng::Image& tier = eng::UIBuilder::CreateImage("TierIcon", body, {-350.0f, 270.0f}, {110.0f, 110.0f}, eng::Color::white);
  tier.SetRaycastTarget(false);
  info.tierIcon = tier;
  info.tierText = Label(body, "Tier", {-130.0f, 305.0f}, {300.0f, 50.0f}, 40.0f, UIPopupLook::TitleColor);
  info.lpText = Label(body, "Lp", {-130.0f, 255.0f}, {300.0f, 40.0f}, 30.0f);
  eng::Image& lpBack = eng::UIBuilder::CreateImage("LpGaugeBack", body, {-130.0f, 220.0f}, {300.0f, 16.0f}, SeasonLook::GaugeBackColor);
  lpBack.SetRaycastTarget(false);
  eng::Image& lpFill = eng::UIBuilder::CreateImage("LpGauge", lpBack.GetTransform(), {}, {300.0f, 16.0f}, SeasonLook::GaugeColor);
  lpFill.SetType(eng::Image::Type::Filled);
  lpFill.SetFillAmount(0.0f);
  lpFill.SetRaycastTarget(false);
  info.lpGauge = lpFill;
  info.trophyText = Label(body, "Trophy", {230.0f, 305.0f}, {320.0f, 50.0f}, 40.0f, SeasonLook::GaugeColor);
  info.rankText = Label(body, "Rank", {230.0f, 255.0f}, {320.0f, 40.0f}, 28.0f);
  info.statsText = Label(body, "Stats", {230.0f, 215.0f}, {320.0f, 40.0f}, 28.0f, CaptionColor);
  info.endTimeText = Label(body, "EndTime", {-190.0f, 165.0f}, {420.0f, 40.0f}, 26.0f, CaptionColor);
  info.battlePassRewardsReceivedText = Label(body, "RewardsReceived", {-190.0f, 125.0f}, {420.0f, 40.0f}, 26.0f);
  eng::Button& pass = UIPopupLook::TextButton(body, "BattlePassButton", {250.0f, 145.0f}, {340.0f, 80.0f},
                                              texts.Get("CONTEXT_BATTLE_PASS_UPGRADE"), PassColor, [self] {
                                                if (UISeasonInfo* target = self.Get()) target->OnClickActivateBattlePass();
                                              });
  info.battlePassActivateText = pass.GetGameObject().GetComponentInChildren<eng::Text>(true);

  // The track: premium rewards over the gauges over the free rewards, scrolling sideways.
  const float viewY = -PanelSize.y * 0.5f + RowsHeight * 0.5f + 20.0f;
  eng::Image& view = eng::UIBuilder::CreateImage("RewardListScroll", body, {0.0f, viewY}, {PanelSize.x - 40.0f, RowsHeight},
                                                 eng::Color(0.0f, 0.0f, 0.0f, 0.25f));
  view.GetGameObject().AddComponent<eng::RectMask>();
  eng::RectTransform& content = eng::UIBuilder::CreateRect("Content", view.GetTransform());
  // Anchored at the view's centre, its origin: a focused level comes to the middle of the view.
  content.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}, {-(PanelSize.x - 40.0f) * 0.5f, 0.0f}, {0.0f, RowsHeight});
  auto& scroll = view.GetGameObject().AddComponent<eng::ScrollRect>();
  scroll.SetContent(&content);
  scroll.SetVertical(false);
  info.rewardListScroll = scroll;

  const float premiumY = SeasonLook::RewardSize.y * 0.5f + SeasonLook::GaugeSize.y * 0.5f + SeasonLook::Spacing;
  info.premiumRewardList = RewardRow(content.GetTransform(), "PremiumRewardList", premiumY, SeasonRewardCategory::Premium);
  info.freeRewardList = RewardRow(content.GetTransform(), "FreeRewardList", -premiumY, SeasonRewardCategory::Free);
  eng::RectTransform& gaugeRow = Row(content.GetTransform(), "TrophyGaugeList", 0.0f, SeasonLook::GaugeSize.y);
  auto& gauges = gaugeRow.GetGameObject().AddComponent<UISeasonRewardTrophyGaugeList>();
  gauges.selection = UIList::Selection::None;
  gauges.itemTemplate = UISeasonRewardTrophyGaugeListItem::Template();
  gauges.content = gaugeRow.GetTransform();
  info.trophyGaugeList = gauges;

  // The player's marker rides on the gauge row, outside its layout.
  eng::Image& marker = eng::UIBuilder::CreateImage("MyTrophy", gaugeRow.GetTransform(), {0.0f, 20.0f}, {36.0f, 36.0f},
                                                   eng::Color(1.0f, 0.95f, 0.6f, 1.0f));
  marker.SetRaycastTarget(false);
  marker.GetGameObject().AddComponent<eng::LayoutElement>().SetIgnoreLayout(true);
  info.myTrophyObj = marker.Rect();
  return info;
}
