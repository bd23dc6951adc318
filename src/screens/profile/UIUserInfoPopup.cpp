/*
 * Shows a player's profile from a single server reply. Show creates the popup and Initialize sends
 * the user id; until the reply comes, the texts and cards stay as the template left them and the
 * rank icon is hidden. On success Bind fills the widgets, skipping those whose handle no longer
 * resolves; on an error the popup closes. The template lays the widgets out from constants, top
 * down, and sets the handles Bind relies on.
 */
#include "screens/profile/UIUserInfoPopup.h"

#include <vector>

#include "app/ui/Palette.h"
#include "app/ui/ScreenZones.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/localization/Localization.h"
#include "foundation/presentation/RankIconTable.h"
#include "net/GameClient.h"
#include "net/ProtoBufConverter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/gfx/Sprite.h"
#include "platform/ui/UIBuilder.h"
#include "screens/modes/ModePopupFrame.h"
#include "screens/modes/ModeRequests.h"
#include "screens/profile/PlayerLook.h"
#include "screens/profile/ProfileTexts.h"

void UIUserInfoPopup::Show(const std::string& userId) {
  UIPopupManager::Require().Create<UIUserInfoPopup>().Initialize(userId);
}

void UIUserInfoPopup::Initialize(const std::string& userId) {
  auto request = GameClient::Instance().GetUserInfo(userId);
  // Both handlers are attached before the request is moved into ModeRequests::Sent; the local
  // pointer must not be used after that. They capture the popup itself, which is why they are
  // registered with its Lifetime().
  request
      ->OnSuccess(Lifetime(),
                  [this](const Protocol::GetUserInfoRes& info) {
                    Bind(info);
                    return true;
                  })
      .OnError(Lifetime(), [this](Protocol::ResponseCode, const Core::ErrorInfo&) {
        Close();
        // The common handling still tells the player why.
        return false;
      });
  ModeRequests::Sent(std::move(request));
}

void UIUserInfoPopup::Bind(const Protocol::GetUserInfoRes& info) {
  const Localization& texts = Localization::Current();
  if (eng::Text* label = nameText.Get()) label->SetText(info.name());
  if (eng::Text* label = rankText.Get()) label->SetText(ProfileTexts::Rank(info.rank()));
  if (eng::Text* label = lpText.Get()) label->SetText(eng::NetFormat::Format("{0}LP", info.lp()));
  if (eng::Text* label = statsText.Get()) {
    label->SetText(texts.GetFormat("CONTEXT_STATS_TEXT", info.win(), info.lose()));
  }
  if (eng::Text* label = selfIntroductionText.Get()) label->SetText(info.selfintroduction());

  // One pass fills both lists in the reply's order: the bare types for the average cost, the
  // converted cards for the grid.
  std::vector<int> types;
  std::vector<Core::Card> cards;
  for (const Protocol::Card& card : info.cards()) {
    types.push_back(card.type());
    cards.push_back(ProtoBufConverter::Convert(card));
  }
  if (eng::Text* label = avgCostText.Get()) {
    const BalanceDataManager* balance = BalanceDataManager::Instance();
    // Without balance data the line still appears, with an average of 0.
    const float average = balance ? balance->CalcAverageCost(types) : 0.0f;
    label->SetText(texts.GetFormat("CONTEXT_AVERAGE_COST", average));
  }
  if (eng::Image* icon = rankIcon.Get()) {
    const RankIconTable* table = RankIconTable::Instance();
    std::shared_ptr<eng::Sprite> sprite = table ? table->GetIcon(info.rank()).Load<eng::Sprite>() : nullptr;
    // A rank with no icon, or a missing table, hides the whole object rather than showing a blank
    // image. The test has to come before the next line, which moves the sprite away and leaves the
    // pointer null.
    icon->GetGameObject().SetActive(sprite != nullptr);
    icon->SetSprite(std::move(sprite));
  }
  if (UICardList* list = cardList.Get()) list->Bind(std::move(cards), true);
}

namespace {

// A line of text pinned by its top-left corner to the panel's, so the rows stack from the title
// down and the deck's grid keeps the room left below them.
eng::Text& Line(eng::Transform& body, const std::string& name, eng::Vector2 topLeft, eng::Vector2 size, float fontSize,
                eng::Color color = UIPopupLook::TextColor) {
  eng::Text& label = UIPopupLook::Label(body, name, {}, {}, fontSize, color);
  // Callers measure y downwards from the panel's top, while the pin's offset counts upwards, hence
  // the sign change: {200, 130} becomes {200, -130}. The empty position and size given to the
  // label above are replaced here.
  ScreenZones::Pin(label.Rect(), ScreenZones::TopLeft, {topLeft.x, -topLeft.y}, size);
  label.SetAlignment(eng::TextAnchor::MiddleLeft);
  return label;
}

}  // namespace

void UIUserInfoPopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    // Two rows of the deck's eight cards under the player's lines, within the reference height.
    constexpr int Columns = 5;
    // The cell size and spacing are shared with PlayerLook, so a change there also resizes this
    // popup.
    constexpr eng::Vector2 Cell = PlayerLook::GridCell;
    constexpr float Spacing = PlayerLook::GridSpacing;
    constexpr float Margin = 60.0f;
    // Two rows have one gap between them. Eight cards in five columns fill a row of five and a row
    // of three; a ninth and tenth would still fit, an eleventh would not.
    constexpr float GridHeight = 2.0f * Cell.y + Spacing;
    constexpr float GridTop = 400.0f;
    // The height follows from the grid and leaves 40 below it.
    constexpr eng::Vector2 Size{1300.0f, GridTop + GridHeight + 40.0f};
    auto [popup, body] = ModePopupFrame<UIUserInfoPopup>::Build(root, Size, "CONTEXT_USER_INFO");

    // The rank's icon, the name over the rank beside it, the points over the record on the right.
    constexpr float IconSize = 120.0f;
    constexpr float HeadTop = 130.0f;
    eng::Image& icon = eng::UIBuilder::CreateImage("RankIcon", body, {}, {}, Palette::Plain);
    ScreenZones::Pin(icon.Rect(), ScreenZones::TopLeft, {Margin, -HeadTop}, {IconSize, IconSize});
    icon.SetRaycastTarget(false);
    // Off until Bind finds a sprite for the rank.
    icon.GetGameObject().SetActive(false);
    popup.rankIcon = icon;
    constexpr float NameLeft = Margin + IconSize + 20.0f;
    constexpr float PointsWidth = 320.0f;
    // The points column is placed from the right edge and the name takes what is left: 1300 - 60 -
    // 320 = 920 for the points, and 920 - 20 - 200 = 700 for the name's width.
    constexpr float PointsLeft = Size.x - Margin - PointsWidth;
    constexpr float NameWidth = PointsLeft - 20.0f - NameLeft;
    popup.nameText = Line(body, "Name", {NameLeft, HeadTop}, {NameWidth, 64.0f}, 46.0f);
    popup.rankText = Line(body, "Rank", {NameLeft, HeadTop + 68.0f}, {NameWidth, 50.0f}, 34.0f, Palette::Caption);
    popup.lpText = Line(body, "Lp", {PointsLeft, HeadTop}, {PointsWidth, 64.0f}, 40.0f, Palette::Points);
    popup.statsText = Line(body, "Stats", {PointsLeft, HeadTop + 68.0f}, {PointsWidth, 50.0f}, 32.0f, Palette::Caption);
    // The introduction may take two lines.
    eng::Text& intro = Line(body, "SelfIntroduction", {Margin, 262.0f}, {Size.x - 2.0f * Margin, 80.0f}, 32.0f);
    intro.SetAlignment(eng::TextAnchor::UpperLeft);
    popup.selfIntroductionText = intro;
    popup.avgCostText = Line(body, "AverageCost", {Margin, 346.0f}, {Size.x - 2.0f * Margin, 46.0f}, 32.0f, Palette::Points);

    // Five cells and the four gaps between them, so the grid fits its columns exactly and can be
    // centred by the pin below.
    constexpr float GridWidth = Columns * Cell.x + (Columns - 1) * Spacing;
    UICardList& list = PlayerLook::CardGrid(body, "CardList", {}, {GridWidth, GridHeight}, Columns);
    ScreenZones::Pin(*list.GetComponent<eng::RectTransform>(), ScreenZones::Top, {0.0f, -GridTop}, {GridWidth, GridHeight});
    list.selection = UICardList::Selection::Click;
    popup.cardList = list;
  });
}
