#include "screens/profile/UIUserInfoPopup.h"

#include <vector>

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

  std::vector<int> types;
  std::vector<Core::Card> cards;
  for (const Protocol::Card& card : info.cards()) {
    types.push_back(card.type());
    cards.push_back(ProtoBufConverter::Convert(card));
  }
  if (eng::Text* label = avgCostText.Get()) {
    const BalanceDataManager* balance = BalanceDataManager::Instance();
    const float average = balance ? balance->CalcAverageCost(types) : 0.0f;
    label->SetText(texts.GetFormat("CONTEXT_AVERAGE_COST", average));
  }
  if (eng::Image* icon = rankIcon.Get()) {
    const RankIconTable* table = RankIconTable::Instance();
    std::shared_ptr<eng::Sprite> sprite = table ? table->GetIcon(info.rank()).Load<eng::Sprite>() : nullptr;
    icon->GetGameObject().SetActive(sprite != nullptr);
    icon->SetSprite(std::move(sprite));
  }
  if (UICardList* list = cardList.Get()) list->Bind(std::move(cards), true);
}

namespace {

const eng::Color CaptionColor{0.7f, 0.75f, 0.85f, 1.0f};
const eng::Color PointColor{1.0f, 0.8f, 0.45f, 1.0f};

eng::Text& Line(eng::Transform& body, const std::string& name, eng::Vector2 position, float width, float size,
                eng::Color color = UIPopupLook::TextColor) {
  eng::Text& label = UIPopupLook::Label(body, name, position, {width, size + 14.0f}, size, color);
  label.SetAlignment(eng::TextAnchor::MiddleLeft);
  return label;
}

}  // namespace

void UIUserInfoPopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    auto [popup, body] = ModePopupFrame<UIUserInfoPopup>::Build(root, {1300.0f, 960.0f}, "CONTEXT_USER_INFO");
    eng::Image& icon = eng::UIBuilder::CreateImage("RankIcon", body, {-520.0f, 250.0f}, {120.0f, 120.0f},
                                                   eng::Color::white);
    icon.SetRaycastTarget(false);
    icon.GetGameObject().SetActive(false);
    popup.rankIcon = icon;
    popup.nameText = Line(body, "Name", {-80.0f, 290.0f}, 740.0f, 46.0f);
    popup.rankText = Line(body, "Rank", {-80.0f, 230.0f}, 740.0f, 34.0f, CaptionColor);
    popup.lpText = Line(body, "Lp", {430.0f, 290.0f}, 260.0f, 40.0f, PointColor);
    popup.statsText = Line(body, "Stats", {430.0f, 230.0f}, 260.0f, 32.0f, CaptionColor);
    eng::Text& intro = Line(body, "SelfIntroduction", {0.0f, 140.0f}, 1160.0f, 32.0f);
    intro.SetAlignment(eng::TextAnchor::UpperLeft);
    popup.selfIntroductionText = intro;
    popup.avgCostText = Line(body, "AverageCost", {0.0f, 70.0f}, 1160.0f, 32.0f, PointColor);

    UICardList& list = PlayerLook::CardGrid(body, "CardList", {0.0f, -220.0f}, {1200.0f, 480.0f}, 5);
    list.selection = UICardList::Selection::Click;
    popup.cardList = list;
  });
}
