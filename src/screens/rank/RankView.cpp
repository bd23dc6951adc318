/*
 * Shows the dual and coop rankings as two tabs, with the player's own standing beside them. One
 * tab variable drives it: the buttons and OnShow write it, the listener from OnInitialize switches
 * the lists and sends a request, and the reply is stored and drawn by Refresh. Rank, points and
 * percentile come from the reply, but tier, wins and losses come from the session. Create builds
 * the object tree and fills the handles the other methods use.
 */
#include "screens/rank/RankView.h"

#include "app/ui/Palette.h"
#include "app/ui/ScreenZones.h"
#include "app/ui/UIPopupLook.h"
#include "app/views/ViewManager.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizationUtils.h"
#include "net/GameClient.h"
#include "net/Session.h"
#include "platform/core/NetFormat.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UIBuilder.h"
#include "screens/mail/ScrollColumn.h"
#include "screens/modes/ModeRequests.h"

void RankView::OnInitialize() {
  _tabListener = rankType->Subscribe([this](const int& value) { OnRankTabChanged(value); });
}

void RankView::OnCleanUp() { _tabListener.Dispose(); }

void RankView::OnShow() {
  // Each showing starts on the dual tab. The notification is forced because the variable may
  // already hold that value, and without it no new list would be requested.
  rankType->SetValueAndForceNotify(DualTab);
  if (UIRankList* list = dualRankList.Get()) list->ResetScroll();
  if (UIRankList* list = coopRankList.Get()) list->ResetScroll();
}

void RankView::OnRankTabChanged(int value) {
  const ViewManager* views = ViewManager::Instance();
  // A change made while another view is current is dropped, so Rank must already be the current
  // view when OnShow sets the tab.
  if (views == nullptr || views->CurrentView() != ViewType::Rank) return;
  if (value != DualTab && value != CoopTab) return;
  // The lists are switched at once, before the reply, so the chosen tab shows its earlier rows
  // until new ones come.
  if (UIRankList* list = dualRankList.Get()) list->GetGameObject().SetActive(value == DualTab);
  if (UIRankList* list = coopRankList.Get()) list->GetGameObject().SetActive(value == CoopTab);

  auto request = GameClient::Instance().GetRankList(value == CoopTab ? Protocol::Coop : Protocol::Dual);
  request->OnSuccess(Lifetime(), [this](const Protocol::GetRankListRes& response) {
    // The whole reply is copied, so Refresh can run again later without another request.
    _lastRes = response;
    Refresh();
    return true;
  });
  ModeRequests::Sent(std::move(request));
}

void RankView::Refresh() {
  if (!_lastRes) return;
  const Protocol::GetRankListRes& response = *_lastRes;
  // The list is picked by the reply's own type, not by the current tab: a dual reply that arrives
  // after a switch to coop still fills the dual list.
  const eng::Handle<UIRankList> list = response.type() == Protocol::Coop ? coopRankList : dualRankList;
  if (UIRankList* target = list.Get()) target->Bind(response);

  const Session* session = Session::Instance();
  // Without a session an empty record stands in.
  const Core::SeasonRecord record = session != nullptr ? session->GetCurrentSeasonRecord() : Core::SeasonRecord{};
  // A rank of 0 or less means the player is not ranked, which changes both the rank and the
  // percentile text.
  const bool ranked = response.myrank() > 0;
  std::string winRate = "-";
  // With no games the rate would be 0 / 0, so a dash is shown instead. Otherwise 3 wins and 1 loss
  // give 3 / 4 = 0.75, passed to the text as a fraction; the casts keep the division from being
  // done in integers.
  if (record.win > 0 || record.lose > 0) {
    const float rate = static_cast<float>(record.win) / static_cast<float>(record.win + record.lose);
    winRate = LocalizationUtils::Format("CONTEXT_WIN_RATE", rate);
  }
  if (eng::Text* label = tierText.Get()) label->SetText(LocalizationUtils::MakeLeagueTierName(record.tier));
  if (eng::Text* label = lpText.Get()) label->SetText(eng::NetFormat::Format("{0}LP", response.mylp()));
  if (eng::Text* label = winRateText.Get()) label->SetText(winRate);
  if (eng::Text* label = statText.Get()) {
    label->SetText(LocalizationUtils::Format("CONTEXT_STATS_TEXT", record.win, record.lose));
  }
  if (eng::Text* label = rankText.Get()) {
    label->SetText(ranked ? LocalizationUtils::Format("CONTEXT_RANK_TEXT", response.myrank())
                          : Localization::Current().Get("CONTEXT_OUTSIDE_RANK"));
  }
  if (eng::Text* label = percentileText.Get()) {
    label->SetText(ranked ? LocalizationUtils::Format("CONTEXT_RANK_PERCENTILE", response.rankpercentile()) : "-");
  }
}

namespace {

constexpr eng::Color TabColor = Palette::Secondary;
constexpr eng::Color CaptionColor = Palette::Caption;
constexpr float StandingWidth = 420.0f;
constexpr float TabsHeight = 80.0f;

// Builds the scroll view for one tab, with its rows, empty text and spinner. The components sit on
// the view, the parent of the content that holds the rows.
UIRankList& MakeList(eng::Transform& parent, const std::string& name) {
  eng::RectTransform& content = ScrollColumn::Create(parent, name, {}, {}, 10.0f);
  eng::GameObject& view = content.GetTransform().Parent()->GetGameObject();
  // Under the tabs, left of the player's standing; the rows take its width.
  ScreenZones::Inset(*view.GetComponent<eng::RectTransform>(), ScreenZones::Gap, StandingWidth + 2.0f * ScreenZones::Gap,
                     TabsHeight + 2.0f * ScreenZones::Gap, ScreenZones::Gap);
  auto* column = content.GetGameObject().GetComponent<eng::VerticalLayoutGroup>();
  column->SetChildControlWidth(true);
  column->SetChildForceExpandWidth(true);
  auto& list = view.AddComponent<UIRankList>();
  // Rows are for reading only; tapping one selects nothing.
  list.selection = UIList::Selection::None;
  list.itemTemplate = UIRankListItem::Template();
  list.content = content.GetTransform();
  eng::Text& empty = UIPopupLook::Label(view.GetTransform(), "Empty", {}, {1200.0f, 80.0f}, 36.0f, CaptionColor);
  empty.SetRaycastTarget(false);
  empty.SetText(Localization::Current().Get("CONTEXT_RANK_EMPTY"));
  // Hidden at first, so an unfilled list does not claim to be empty before a reply has come.
  empty.GetGameObject().SetActive(false);
  list.emptyStateObj = empty.GetGameObject();

  // The spinner waits off until a page fills.
  eng::Image& spinner = eng::UIBuilder::CreateImage("Spinner", view.GetTransform(), {0.0f, -300.0f}, {80.0f, 80.0f},
                                                    Palette::Spinner);
  spinner.SetRaycastTarget(false);
  spinner.GetGameObject().SetActive(false);
  auto& loading = view.AddComponent<UIScopeLoading>();
  loading.requestType = "GetRankListReq";
  loading.spinner = spinner.GetGameObject();
  list.loading = loading;
  return list;
}

// The y offsets are set by the caller; the 380 width leaves 20 on either side of the 420 wide
// panel.
eng::Text& StandingLabel(eng::Transform& parent, const std::string& name, float y, float size,
                         eng::Color color = UIPopupLook::TextColor) {
  return UIPopupLook::Label(parent, name, {0.0f, y}, {380.0f, 60.0f}, size, color);
}

}  // namespace

RankView& RankView::Create(eng::Transform& parent) {
  eng::RectTransform& rect = eng::UIBuilder::CreateRect("RankView", parent);
  rect.Stretch();
  eng::GameObject& object = rect.GetGameObject();
  // Switched off before the component is added, and still off when Create returns; activating it
  // is left to the caller's side.
  object.SetActive(false);
  RankView& view = object.AddComponent<RankView>();
  const Localization& texts = Localization::Current();
  // The buttons share ownership of the tab variable and never touch the view itself, so rankType
  // must already exist here.
  const std::shared_ptr<TabVariable> tab = view.rankType;

  eng::RectTransform& zone = eng::UIBuilder::CreateRect("Content", rect.GetTransform());
  ScreenZones::OverContent(zone);
  eng::Transform& z = zone.GetTransform();
  constexpr float Gap = ScreenZones::Gap;
  eng::Text& title = UIPopupLook::Label(z, "Title", {}, {}, 56.0f, UIPopupLook::TitleColor);
  title.SetText(texts.Get("CONTEXT_RANK"));
  ScreenZones::Pin(title.Rect(), ScreenZones::TopRight, {-Gap, -Gap}, {StandingWidth, TabsHeight});
  // Forced, so that tapping the tab already open asks the server for a fresh list.
  eng::Button& dual = UIPopupLook::TextButton(z, "DualTab", {}, {}, texts.Get("CONTEXT_RANK_TAB_DUAL"), TabColor,
                                              [tab] { tab->SetValueAndForceNotify(DualTab); });
  ScreenZones::Pin(*dual.GetGameObject().GetComponent<eng::RectTransform>(), ScreenZones::TopLeft, {Gap, -Gap}, {300.0f, TabsHeight});
  eng::Button& coop = UIPopupLook::TextButton(z, "CoopTab", {}, {}, texts.Get("CONTEXT_RANK_TAB_COOP"), TabColor,
                                              [tab] { tab->SetValueAndForceNotify(CoopTab); });
  // The second tab starts after one gap, the first tab's 300 and another gap.
  ScreenZones::Pin(*coop.GetGameObject().GetComponent<eng::RectTransform>(), ScreenZones::TopLeft, {2.0f * Gap + 300.0f, -Gap},
                   {300.0f, TabsHeight});

  view.dualRankList = MakeList(z, "DualRankList");
  view.coopRankList = MakeList(z, "CoopRankList");
  // Matches the dual tab that OnShow opens with.
  view.coopRankList->GetGameObject().SetActive(false);

  eng::Image& standing = UIPopupLook::Panel(z, "MyStanding", {}, {StandingWidth, 700.0f});
  // Anchored to the right edge and stretched over the height, replacing the 700 given above. The
  // panel is shorter than the zone by TabsHeight + 3 * Gap, and the shift down by half of
  // TabsHeight + Gap leaves one gap below it and TabsHeight + 2 * Gap above, level with the lists.
  // Change these together with the insets in MakeList.
  standing.Rect().Set({1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {-Gap, -(TabsHeight + Gap) * 0.5f},
                      {StandingWidth, -(TabsHeight + 3.0f * Gap)});
  eng::Transform& body = standing.GetTransform();
  StandingLabel(body, "Caption", 300.0f, 36.0f, CaptionColor).SetText(texts.Get("CONTEXT_RANK_MY_STANDING"));
  // These labels stay without text from here until the first reply reaches Refresh.
  view.tierText = StandingLabel(body, "Tier", 220.0f, 48.0f, UIPopupLook::TitleColor);
  view.rankText = StandingLabel(body, "Rank", 130.0f, 40.0f);
  view.percentileText = StandingLabel(body, "Percentile", 60.0f, 34.0f, CaptionColor);
  view.lpText = StandingLabel(body, "Lp", -30.0f, 44.0f, Palette::Points);
  view.winRateText = StandingLabel(body, "WinRate", -130.0f, 36.0f);
  view.statText = StandingLabel(body, "Stat", -210.0f, 34.0f, CaptionColor);
  return view;
}
