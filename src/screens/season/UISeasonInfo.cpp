/*
 * Builds the season panel in code and fills it from the session's season record and the balance
 * data. Create stores the widgets in handles; the record event, the pass event and the opening of
 * the track then lead to Refresh, which redraws them. The marker and the scroll position need rows
 * that are laid out, so Refresh leaves them to a coroutine that waits a frame, places the marker
 * and starts a second coroutine to scroll. A new Refresh stops both before it starts again. The
 * season's end time runs apart from this, on a timer held between OnEnable and OnDisable.
 */
#include "screens/season/UISeasonInfo.h"

#include <algorithm>
#include <exception>
#include <string>

#include "app/ui/UIKeepClear.h"
#include "app/ui/Palette.h"
#include "app/ui/ScreenZones.h"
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
  // Stops exceptions derived from std::exception; others pass through. Widgets set before the
  // throw keep their new values and the later ones their old, so a failed draw can leave the panel
  // half updated until the next Refresh.
  try {
    draw();
  } catch (const std::exception& e) {
    eng::Log::Platform(eng::LogLevel::Error, std::string("season panel: ") + e.what());
  }
}

}  // namespace

void UISeasonInfo::OnEnable() {
  // The callbacks capture this, so they must not outlive the panel's enabled time; OnDisable
  // clears them.
  _listeners.Add(EventBus::Instance().battlePassUpgraded.Subscribe([this] { Guarded([this] { OnBattlePassActivated(); }); }));
  _listeners.Add(EventBus::Instance().seasonRecordChanged.Subscribe(
      [this](const Core::SeasonRecord& record) { Guarded([this, &record] { OnSeasonRecordChanged(record); }); }));
  // Ends a timer left from an earlier enable, so that two ticks do not run side by side.
  _updateRemainTime.Dispose();
  // Held by the panel, so it stops with it.
  _updateRemainTime = eng::Timers::Interval(1.0, [this] { UpdateRemainedTime(); });
}

void UISeasonInfo::OnDisable() {
  // While disabled the panel hears no events, and OnEnable does not call Refresh itself. Code that
  // enables the panel again has to call it to be sure of current figures.
  _updateRemainTime.Dispose();
  _updateRemainTime = {};
  _listeners.Clear();
}

// The label is written here and not in Refresh, so a redraw leaves it as it is until the next
// tick. Without a label or a session the tick does nothing.
void UISeasonInfo::UpdateRemainedTime() {
  const Session* session = Session::Instance();
  if (eng::Text* label = endTimeText.Get(); label != nullptr && session != nullptr) {
    label->SetText(LocalizationUtils::MakeEndTime(session->SeasonEndTime()));
  }
}

void UISeasonInfo::OnClickActivateBattlePass() {
  const Session* session = Session::Instance();
  // The session's record decides, not the button's wording, which shows the state of the last
  // Refresh. Without a session the test is skipped and the popup is asked to show.
  if (session != nullptr && session->GetCurrentSeasonRecord().upgraded) {
    UIAlerter::Show("ALERTER_ALREADY_UPGRADED_PASS");
    return;
  }
  UIBattlePassUpgradePopup::Show();
}

void UISeasonInfo::Refresh() {
  // Balance data and session must both exist by now. ShowTrack tests for them before it calls, and
  // the event callbacks run inside Guarded.
  const BalanceDataManager& balance = BalanceDataManager::Require();
  const Session& session = Session::Require();
  // Local copies of the season's data and record: the marker coroutine is given them at the end
  // and goes on after this call has returned.
  const SeasonData data = balance.Season()->GetData(session.Season());
  const Core::SeasonRecord record = session.FindSeasonRecord(session.Season());
  const Localization& texts = Localization::Current();

  if (eng::Text* label = battlePassRewardsReceivedText.Get()) {
    // A level holds a free and a premium reward, and the premium one counts only with the pass: 30
    // levels read as 30 rewards without it and 60 with it.
    const int levels = static_cast<int>(data.rewards.size()) * (record.upgraded ? 2 : 1);
    label->SetText(LocalizationUtils::Format("CONTEXT_BATTLE_PASS_REWARDS_RECEIVED", record.season,
                                             static_cast<int>(record.rewardsReceived.size()), levels));
  }
  if (eng::Text* label = trophyText.Get()) label->SetText(eng::NetFormat::Format(record.trophy, "N0"));
  if (eng::Text* label = rankText.Get()) {
    // Ranks start at 1. Zero or less has no place to show, so the percentile is left out as well.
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
    // A negative tier or an empty table skips the lookup, and a sprite that does not load is not
    // set; the icon then keeps the picture it has.
    if (table != nullptr && record.tier >= 0 && !table->icons.empty()) {
      if (auto sprite = table->GetIcon(record.tier).Load<eng::Sprite>()) icon->SetSprite(std::move(sprite));
    }
  }

  // The tier's stretch runs from the promoteLp of the tier below to its own. With 100 below and
  // 200 here, 150 points read as 150/200LP and fill (150 - 100) / (200 - 100), half of the gauge.
  const int floor = balance.GetLeagueTierData(record.tier - 1).promoteLp;
  const int ceiling = balance.GetLeagueTierData(record.tier).promoteLp;
  if (eng::Text* label = lpText.Get()) {
    // A ceiling of zero or less gives no target to show, so the points stand alone.
    label->SetText(ceiling <= 0 ? eng::NetFormat::Format("{0}LP", session.Lp())
                                : eng::NetFormat::Format("{0}/{1}LP", session.Lp(), ceiling));
  }
  if (eng::Image* gauge = lpGauge.Get()) {
    // A tier without a ceiling above its floor has no stretch to fill: its gauge shows full.
    const float fill = ceiling > floor ? static_cast<float>(session.Lp() - floor) / static_cast<float>(ceiling - floor) : 1.0f;
    // A second Refresh within LpGaugeSeconds would leave two tweens writing the same fill; ending
    // the old one lets the newest target win.
    eng::Tweens::Kill(*gauge);
    eng::Tweens::FillAmount(*gauge, fill, LpGaugeSeconds);
  }
  if (eng::Text* label = statsText.Get()) {
    label->SetText(LocalizationUtils::Format("CONTEXT_STATS_TEXT", record.win, record.lose));
  }
  if (eng::Text* label = battlePassActivateText.Get()) {
    label->SetText(texts.Get(record.upgraded ? "CONTEXT_BATTLE_PASS_USING" : "CONTEXT_BATTLE_PASS_UPGRADE"));
  }

  // Both rows and the gauges take the same level list, which keeps their columns in line. The
  // row's own category picks the free or the premium reward from an entry.
  if (UISeasonRewardList* list = freeRewardList.Get()) list->Bind(record.season, data.rewards);
  if (UISeasonRewardList* list = premiumRewardList.Get()) list->Bind(record.season, data.rewards);
  if (UISeasonRewardTrophyGaugeList* list = trophyGaugeList.Get()) list->Bind(record.season, data);
  if (eng::ScrollRect* scroll = rewardListScroll.Get()) {
    // The rows hold one column per level; the scroll view needs their width to scroll over.
    if (eng::RectTransform* content = scroll->Content()) {
      // One gap goes with each column and one more closes the end, matching the padding that Row
      // puts at both sides. Were columns 100 wide and gaps 10, three levels would take 3 * 110 +
      // 10 = 340.
      const float width = static_cast<float>(data.rewards.size()) * (SeasonLook::ColumnWidth + SeasonLook::Spacing) +
                          SeasonLook::Spacing;
      content->SetSizeDelta({width, content->SizeDelta().y});
    }
  }

  // Routines from an earlier Refresh work with older data and could move the marker or the scroll
  // after this one has set them.
  StopCoroutine(_coMarker);
  StopCoroutine(_coFocus);
  // A panel that is disabled or inactive starts no routine; its marker stays where it is until a
  // Refresh finds the panel active.
  _coMarker = IsActiveAndEnabled() ? StartCoroutine(CoTrophyMarker(data, record)) : eng::Coroutine{};
}

// The parameters are taken by value on purpose of lifetime: a coroutine keeps its own copies
// across the wait, while references to Refresh's locals would dangle.
eng::Routine UISeasonInfo::CoTrophyMarker(SeasonData data, Core::SeasonRecord record) {
  // The rows are laid out by the next frame.
  co_await eng::NextFrame();
  // Rows made outside a frame are not placed yet.
  eng::Canvas::ForceUpdateCanvases();
  PlaceMarker(data, record);
  StopCoroutine(_coFocus);
  // FocusLevel gives 0 when the first level is out of reach or the list is empty. Levels count
  // from 1, so the scroll then aims at the first column.
  _coFocus = StartCoroutine(CoFocus(std::max(1, FocusLevel(data, record))));
}

void UISeasonInfo::PlaceMarker(const SeasonData& data, const Core::SeasonRecord& record) {
  eng::RectTransform* marker = myTrophyObj.Get();
  const UISeasonRewardTrophyGaugeList* gauges = trophyGaugeList.Get();
  // Besides skipping useless work, the count test guarantees the last item that is read further
  // down.
  if (marker == nullptr || gauges == nullptr || gauges->Count() == 0) return;
  // A track whose levels take no trophies has nowhere to put the marker.
  if (data.reqTrophyForLevelUp <= 0) return;

  // Whole division finds the level being filled: with 100 trophies per level, 250 give 250 / 100 +
  // 1 = 3. The marker then lies between gauges 3 and 4, halfway if gauge 3 reports 0.5.
  const int level = record.trophy / data.reqTrophyForLevelUp + 1;
  const UISeasonRewardTrophyGaugeListItem* a = gauges->FindLevel(level);
  const UISeasonRewardTrophyGaugeListItem* b = gauges->FindLevel(level + 1);
  const float halfWidth = marker->Size().x * 0.5f;
  float x = 0.0f;
  if (a != nullptr && b != nullptr) {
    // The marker and the gauges share the same row as parent, so their local x values can be
    // compared and assigned directly.
    const float ax = a->GetTransform().LocalPosition().x;
    const float bx = b->GetTransform().LocalPosition().x;
    x = ax + (bx - ax) * a->Gauge() + halfWidth;
  } else {
    // Without a gauge for this level or the next, the marker goes past the right end of the last
    // item. That includes a player still filling the last level, whatever its gauge shows.
    const UISeasonRewardTrophyGaugeListItem& last = *gauges->Items().back();
    const eng::RectTransform* lastRect = last.GetGameObject().GetComponent<eng::RectTransform>();
    x = last.GetTransform().LocalPosition().x + (lastRect != nullptr ? lastRect->Size().x : 0.0f) + halfWidth;
  }
  // Over the gauges, which the row may have made after it.
  if (const eng::Transform* row = marker->GetTransform().Parent()) marker->GetTransform().SetSiblingIndex(row->ChildCount() - 1);
  eng::Vector3 position = marker->GetTransform().LocalPosition();
  // Only x changes; the height given in Create is kept.
  position.x = x;
  marker->GetTransform().SetLocalPosition(position);
}

// Walks the levels in list order and relies on reqTrophy rising along it. With levels at 100, 200
// and 300 and a record of 250 trophies, the result is 2 once levels 1 and 2 are claimed, but 1
// while level 1 still has a reward open.
int UISeasonInfo::FocusLevel(const SeasonData& data, const Core::SeasonRecord& record) {
  int focus = 0;
  for (const SeasonRewardData& reward : data.rewards) {
    const int level = reward.level;
    // The first level out of reach ends the walk. Earlier levels had nothing left to claim, or the
    // walk would have returned there.
    if (record.trophy < reward.reqTrophy) return level - 1;
    // An open premium reward counts only with the pass; otherwise a player without it would be
    // held at the first level for good.
    if (record.upgraded && !SeasonRecordExtensions::IsReceivedReward(record, SeasonRewardCategory::Premium, level)) {
      return level;
    }
    if (!SeasonRecordExtensions::IsReceivedReward(record, SeasonRewardCategory::Free, level)) return level;
    focus = level;
  }
  // Reached when no level is out of reach or open: the last level of the list, or 0 for an empty
  // list.
  return focus;
}

eng::Routine UISeasonInfo::CoFocus(int level) {
  co_await eng::NextFrame();
  const UISeasonRewardTrophyGaugeList* gauges = trophyGaugeList.Get();
  const UISeasonRewardTrophyGaugeListItem* item = gauges != nullptr ? gauges->FindLevel(level) : nullptr;
  eng::ScrollRect* scroll = rewardListScroll.Get();
  eng::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
  // Leaves the scroll position and _focusedLevel as they were when the level has no gauge or the
  // scroll view has no content.
  if (item == nullptr || content == nullptr) co_return;
  eng::Canvas::ForceUpdateCanvases();
  const eng::Transform& view = scroll->GetTransform();
  // Both points are brought into the view's own space, so their difference is free of the canvas
  // scale. With the content at -330 and the item at 200, the content moves to -530; the item lies
  // 530 to its right and so lands at 0, the view's centre.
  const eng::Vector3 contentAt = view.InverseTransformPoint(content->GetTransform().Position());
  const eng::Vector3 itemAt = view.InverseTransformPoint(item->GetTransform().Position());
  content->SetAnchoredPosition({contentAt.x - itemAt.x, contentAt.y - itemAt.y});
  // Set last, so it names a level that was really scrolled to.
  _focusedLevel = level;
}

namespace {

// The header (standing, season end, pass button, the track's toggle) is all the panel shows
// until the player opens the track under it: closed, it leaves the lobby's ground open.
constexpr float PanelWidth = 760.0f;
constexpr float Pad = Palette::Padding;
constexpr float HeaderHeight = 250.0f;
constexpr float TrackWidth = PanelWidth - 2.0f * Pad;
// Create hangs the track at -HeaderHeight, so the open panel is the header, the rows and one Pad
// of margin under them.
constexpr float OpenHeight = HeaderHeight + SeasonLook::RowsHeight + Pad;

eng::RectTransform& Row(eng::Transform& content, const std::string& name, float y, float height) {
  eng::RectTransform& row = eng::UIBuilder::CreateRect(name, content);
  // The row hangs from the content's left edge, with y measured from the content's middle. It
  // starts with no width; the size fitter below widens it to the items it holds.
  row.Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, y}, {0.0f, height});
  auto& layout = row.GetGameObject().AddComponent<eng::HorizontalLayoutGroup>();
  layout.SetSpacing(SeasonLook::Spacing);
  layout.SetPadding({SeasonLook::Spacing, SeasonLook::Spacing, 0.0f, 0.0f});
  layout.SetChildAlignment(eng::TextAnchor::MiddleLeft);
  // With expansion off, the items keep their own size and the spacing stays fixed, which the
  // content width in Refresh and the column positions depend on.
  layout.SetChildForceExpandWidth(false);
  layout.SetChildForceExpandHeight(false);
  row.GetGameObject().AddComponent<eng::ContentSizeFitter>().SetHorizontalFit(eng::ContentSizeFitter::FitMode::PreferredSize);
  return row;
}

UISeasonRewardList& RewardRow(eng::Transform& content, const std::string& name, float y, SeasonRewardCategory category) {
  eng::RectTransform& row = Row(content, name, y, SeasonLook::RewardSize.y);
  auto& list = row.GetGameObject().AddComponent<UISeasonRewardList>();
  // Bind hands the category to the items, so it must be set before the first Refresh; a row left
  // alone would stay at Free.
  list.category = category;
  list.itemTemplate = UISeasonRewardListItem::Template();
  list.content = row.GetTransform();
  // The items' taps claim; nothing is kept selected.
  list.selectEvent = std::make_shared<UIListEvent>("seasonRewardSelected");
  return list;
}

// A left-aligned line pinned by its top-left corner to the panel's.
eng::Text& Line(eng::Transform& panel, const std::string& name, eng::Vector2 at, eng::Vector2 size, float font,
                eng::Color color = Palette::Text) {
  // The label is made without a position because the pin on the next line sets it.
  eng::Text& text = UIPopupLook::Label(panel, name, {}, size, font, color);
  ScreenZones::Pin(text.Rect(), ScreenZones::TopLeft, at, size);
  text.SetAlignment(eng::TextAnchor::MiddleLeft);
  return text;
}

}  // namespace

void UISeasonInfo::ShowTrack(bool shown) {
  if (eng::GameObject* rows = track.Get()) rows->SetActive(shown);
  // The open track is what the player asked to read: in front of the lobby's chat rows.
  if (shown) GetTransform().SetAsLastSibling();
  // The panel is pinned by its top-left corner, so the change in height moves its lower edge and
  // leaves the header in place.
  if (eng::RectTransform* rect = GetComponent<eng::RectTransform>()) rect->SetSizeDelta({PanelWidth, shown ? OpenHeight : HeaderHeight});
  if (eng::Image* toggle = trackToggle.Get()) toggle->SetColor(shown ? Palette::TabOn : Palette::TabOff);
  // The rows lay out only while shown: the marker and the focus are placed again on them.
  if (shown && BalanceDataManager::Instance() != nullptr && Session::Instance() != nullptr) Guarded([this] { Refresh(); });
}

bool UISeasonInfo::TrackShown() const {
  const eng::GameObject* rows = track.Get();
  // Reads the track's own flag, not that of its parents, so the answer holds while the whole panel
  // is hidden. There is no second flag to keep in step with it.
  return rows != nullptr && rows->ActiveSelf();
}

UISeasonInfo& UISeasonInfo::Create(eng::Transform& parent) {
  eng::Image& panel = UIPopupLook::Panel(parent, "UISeasonInfo", {}, {});
  // The content's top-left corner, under the top bar.
  ScreenZones::Pin(panel.Rect(), ScreenZones::TopLeft, {ScreenZones::Gap, -(ScreenZones::TopBarHeight + ScreenZones::Gap)},
                   {PanelWidth, HeaderHeight});
  panel.GetGameObject().AddComponent<UIKeepClear>();
  eng::Transform& body = panel.GetTransform();
  UISeasonInfo& info = panel.GetGameObject().AddComponent<UISeasonInfo>();
  // The button callbacks hold this handle instead of a reference, so a tap that comes after the
  // panel is gone finds null and does nothing.
  const eng::Handle<UISeasonInfo> self(info);
  const Localization& texts = Localization::Current();

  // Standing: the tier's icon, its name and league points beside it, trophies, rank and record
  // in a column at the right.
  constexpr float Icon = 80.0f;
  constexpr float MiddleX = Pad + Icon + Pad;
  constexpr float MiddleWidth = 300.0f;
  constexpr float RightX = MiddleX + MiddleWidth + Pad;
  // The right column gets what the others leave: 760 less 380 for icon and middle column, less
  // four Pads. A larger Pad narrows it.
  constexpr float RightWidth = PanelWidth - RightX - Pad;
  eng::Image& tier = eng::UIBuilder::CreateImage("TierIcon", body, {}, {}, eng::Color::white);
  ScreenZones::Pin(tier.Rect(), ScreenZones::TopLeft, {Pad, -Pad}, {Icon, Icon});
  tier.SetRaycastTarget(false);
  tier.SetPreserveAspect(true);
  info.tierIcon = tier;
  info.tierText = Line(body, "Tier", {MiddleX, -Pad}, {MiddleWidth, 40.0f}, 34.0f, Palette::Title);
  info.lpText = Line(body, "Lp", {MiddleX, -Pad - 40.0f}, {MiddleWidth, 28.0f}, Palette::SmallFont);
  eng::Image& lpBack = eng::UIBuilder::CreateImage("LpGaugeBack", body, {}, {}, SeasonLook::GaugeBackColor);
  // The name takes 40 and the points 28, then 8 stay free: the bar starts 76 under the top margin
  // and ends at 90.
  ScreenZones::Pin(lpBack.Rect(), ScreenZones::TopLeft, {MiddleX, -Pad - 76.0f}, {MiddleWidth, 14.0f});
  lpBack.SetRaycastTarget(false);
  eng::Image& lpFill = eng::UIBuilder::CreateImage("LpGauge", lpBack.GetTransform(), {}, {}, SeasonLook::GaugeColor);
  lpFill.Rect().Stretch();
  lpFill.SetType(eng::Image::Type::Filled);
  // The fill amount works on a Filled image only. It starts at zero, so the gauge is empty until
  // the first Refresh.
  lpFill.SetFillAmount(0.0f);
  lpFill.SetRaycastTarget(false);
  info.lpGauge = lpFill;
  info.trophyText = Line(body, "Trophy", {RightX, -Pad}, {RightWidth, 40.0f}, 34.0f, SeasonLook::GaugeColor);
  info.rankText = Line(body, "Rank", {RightX, -Pad - 40.0f}, {RightWidth, 28.0f}, Palette::SmallFont);
  // Ends the tallest column at 40 + 28 + 28 = 96, the height that SecondY below has to clear; a
  // further line here means changing both.
  info.statsText = Line(body, "Stats", {RightX, -Pad - 68.0f}, {RightWidth, 28.0f}, Palette::SmallFont, Palette::Caption);

  // The season's end beside the pass button, and the track's toggle across the panel's foot,
  // which reads how many rewards are claimed.
  constexpr float SecondY = -(Pad + 96.0f + 12.0f);
  constexpr eng::Vector2 PassSize{300.0f, 52.0f};
  // Three Pads are taken off: left of the text, between text and button, and right of the button.
  info.endTimeText = Line(body, "EndTime", {Pad, SecondY}, {PanelWidth - PassSize.x - 3.0f * Pad, PassSize.y},
                          Palette::SmallFont, Palette::Caption);
  eng::Button& pass = UIPopupLook::TextButton(body, "BattlePassButton", {}, PassSize,
                                              texts.Get("CONTEXT_BATTLE_PASS_UPGRADE"), Palette::Event, [self] {
                                                if (UISeasonInfo* target = self.Get()) target->OnClickActivateBattlePass();
                                              });
  ScreenZones::Pin(*pass.GetComponent<eng::RectTransform>(), ScreenZones::TopRight, {-Pad, SecondY}, PassSize);
  // The button's own label is kept so that Refresh can switch its wording with the pass.
  info.battlePassActivateText = pass.GetGameObject().GetComponentInChildren<eng::Text>(true);
  if (eng::Text* label = info.battlePassActivateText.Get()) label->SetFontSize(Palette::CaptionFont);
  constexpr float ToggleY = SecondY - PassSize.y - 10.0f;
  // ToggleY is negative, so this is the rest of the header above a bottom margin: 250 - 170 - 2 *
  // Pad, or 80 less two Pads. A taller row above takes its height from the toggle.
  constexpr float ToggleHeight = HeaderHeight + ToggleY - Pad;
  eng::Button& toggle = UIPopupLook::TextButton(body, "RewardTrackButton", {}, {TrackWidth, ToggleHeight}, "",
                                                Palette::TabOff, [self] {
                                                  if (UISeasonInfo* target = self.Get()) target->ShowTrack(!target->TrackShown());
                                                });
  ScreenZones::Pin(*toggle.GetComponent<eng::RectTransform>(), ScreenZones::TopLeft, {Pad, ToggleY}, {TrackWidth, ToggleHeight});
  info.trackToggle = toggle.GetComponent<eng::Image>();
  if (eng::Text* label = toggle.GetGameObject().GetComponentInChildren<eng::Text>(true)) {
    label->SetFontSize(Palette::CaptionFont);
    info.battlePassRewardsReceivedText = *label;
  }

  // The track: premium rewards over the gauges over the free rewards, scrolling sideways.
  eng::Image& view = eng::UIBuilder::CreateImage("RewardListScroll", body, {}, {}, Palette::Inset);
  ScreenZones::Pin(view.Rect(), ScreenZones::TopLeft, {Pad, -HeaderHeight}, {TrackWidth, SeasonLook::RowsHeight});
  // Cuts off the columns that are scrolled outside the view.
  view.GetGameObject().AddComponent<eng::RectMask>();
  info.track = view.GetGameObject();
  eng::RectTransform& content = eng::UIBuilder::CreateRect("Content", view.GetTransform());
  // Anchored at the view's centre, its origin: a focused level comes to the middle of the view.
  content.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}, {-TrackWidth * 0.5f, 0.0f}, {0.0f, SeasonLook::RowsHeight});
  auto& scroll = view.GetGameObject().AddComponent<eng::ScrollRect>();
  scroll.SetContent(&content);
  scroll.SetVertical(false);
  info.rewardListScroll = scroll;

  // Distance from the gauge row's centre to a reward row's centre: half of each height plus one
  // gap. Rewards 140 high, gauges 40 and a gap of 10 would give 70 + 20 + 10 = 100. The free row
  // uses the same distance downwards.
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
                                                   Palette::Marker);
  marker.SetRaycastTarget(false);
  marker.SetSprite(UIPopupLook::PanelSprite());
  // A pin pointing down at the gauge, so that it does not read as an empty tile.
  UIPopupLook::Label(marker.GetTransform(), "Pointer", {0.0f, -2.0f}, {36.0f, 36.0f}, 24.0f, Palette::InkOnLight)
      .SetText("\u25BC");
  // Otherwise the layout group would count the marker as one more column, shift the gauges away
  // from their rewards and overwrite the x that PlaceMarker sets.
  marker.GetGameObject().AddComponent<eng::LayoutElement>().SetIgnoreLayout(true);
  info.myTrophyObj = marker.Rect();
  // Matches the closed height and the TabOff colour given above, so the first tap on the toggle
  // opens the track.
  view.GetGameObject().SetActive(false);
  return info;
}
