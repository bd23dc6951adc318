/*
 * Reveals the contents of an opened box one card at a time, then the gold and the buttons.
 * Initialize resets the popup and starts a coroutine; each run of Reveal shows one card and starts
 * the next run with the cards left. A card that is new to the player halts this chain until the
 * new-hero popup closes. _coReveal and _revealId tie the chain to the latest Initialize, so an
 * older one cannot go on. Again repeats the opening with the stored box type.
 */
#include "screens/lootbox/UILootBoxOpenResultPopup.h"

#include <algorithm>
#include <utility>

#include "app/ui/Palette.h"
#include "app/ui/UIMessagePopup.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/localization/Localization.h"
#include "net/Session.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/Template.h"
#include "platform/ui/UIBuilder.h"
#include "screens/lootbox/LootBoxOpening.h"
#include "screens/lootbox/ScrollGrid.h"
#include "screens/lootbox/UINewHeroPopup.h"
#include "screens/results/ResultLook.h"

UILootBoxOpenResultPopup& UILootBoxOpenResultPopup::Show(Protocol::LootBox kind, std::vector<Core::GameResource> rewards,
                                                         std::vector<Core::Card> newCards) {
  UILootBoxOpenResultPopup& popup = UIPopupManager::Require().Create<UILootBoxOpenResultPopup>();
  popup.Initialize(kind, std::move(rewards), std::move(newCards));
  return popup;
}

std::string UILootBoxOpenResultPopup::TitleOf(Protocol::LootBox kind) {
  const Localization& texts = Localization::Current();
  // Paid and advertisement openings of a category share one title, whatever the number of boxes.
  switch (kind) {
    case Protocol::Normal1WithPay:
    case Protocol::Normal10WithPay:
    case Protocol::Normal1WithAd:
      return texts.Get("CONTEXT_NORMAL_LOOT_BOX_RESULT");
    case Protocol::Premium1WithPay:
    case Protocol::Premium10WithPay:
    case Protocol::Premium1WithAd:
      return texts.Get("CONTEXT_PREMIUM_LOOT_BOX_RESULT");
    default:
      break;
  }
  const std::string& name = Protocol::LootBox_Name(kind);
  // Protobuf returns an empty name for a number the enum does not define, so the title shows the
  // number instead.
  if (name.empty()) return texts.GetFormat("CONTEXT_???_LOOT_BOX_RESULT", static_cast<int>(kind));
  return texts.GetFormat("CONTEXT_???_LOOT_BOX_RESULT", name);
}

void UILootBoxOpenResultPopup::Initialize(Protocol::LootBox kind, std::vector<Core::GameResource> rewards,
                                          std::vector<Core::Card> newCards) {
  // The full list is kept because ShowGold looks for the gold in it after the cards have been
  // revealed; the coroutine gets a list of cards alone.
  _rewards = std::move(rewards);
  _boxType = kind;
  if (eng::Text* title = titleText.Get()) title->SetText(TitleOf(kind));
  if (UICardList* list = cardList.Get()) list->Clear();
  // These may still be visible from an earlier result. The buttons come back only when the chain
  // of cards has run out, so the player cannot ask for another box from them halfway through.
  for (const eng::Handle<eng::GameObject>& hidden :
       {goldObjRoot, goldFx, eng::Handle<eng::GameObject>(againButton ? &againButton->GetGameObject() : nullptr),
        eng::Handle<eng::GameObject>(exitButton ? &exitButton->GetGameObject() : nullptr)}) {
    if (eng::GameObject* object = hidden.Get()) object->SetActive(false);
  }
  std::vector<Core::GameResource> cards;
  std::copy_if(_rewards.begin(), _rewards.end(), std::back_inserter(cards),
               [](const Core::GameResource& r) { return r.category == GameResourceCategory::Card; });
  // Shown again while open: the earlier reveal stops here, and its new-hero popup cannot resume it.
  StopCoroutine(_coReveal);
  // Stopping the coroutine does not reach a callback already waiting in a new-hero popup. That
  // callback remembers the old number, finds a different one and gives up.
  ++_revealId;
  StartReveal(std::move(cards), std::move(newCards));
}

// Replaces _coReveal at each step, so that Initialize stops the run now in progress and not one
// that has ended.
void UILootBoxOpenResultPopup::StartReveal(std::vector<Core::GameResource> cards, std::vector<Core::Card> newCards) {
  _waitingForNewHero = false;
  _coReveal = StartCoroutine(Reveal(std::move(cards), std::move(newCards)));
}

// The lists are taken by value so that they live in the coroutine's frame; references could dangle
// across the waits.
eng::Routine UILootBoxOpenResultPopup::Reveal(std::vector<Core::GameResource> cards, std::vector<Core::Card> newCards) {
  // The end of the chain, and also the whole reveal when the box held no cards.
  if (cards.empty()) {
    co_await eng::WaitForSeconds(delay);
    ShowGold();
    for (const eng::Handle<eng::Button>& button : {againButton, exitButton}) {
      if (eng::Button* shown = button.Get()) shown->GetGameObject().SetActive(true);
    }
    co_return;
  }

  // A copy, because the next line erases the element it came from.
  const Core::GameResource reward = cards.front();
  cards.erase(cards.begin());
  ShowCard(reward);
  // Every copy of a new card leaves at its first reveal, so later copies in the same opening do
  // not stop again.
  const auto removed = std::erase_if(newCards, [&reward](const Core::Card& c) { return c.type == reward.cardType; });
  co_await eng::WaitForSeconds(delay);

  // With rewards of types 7, 7 and 9, where 7 is new, the first 7 stops for the new-hero popup.
  // The second finds nothing left to remove and passes straight on to 9.
  if (removed == 0) {
    StartReveal(std::move(cards), std::move(newCards));
    co_return;
  }
  _waitingForNewHero = true;
  const eng::Handle<UILootBoxOpenResultPopup> self(*this);
  const int revealId = _revealId;
  // The remaining lists are held through a shared pointer, so the callback can be copied without
  // copying them. Resuming moves them out, so they serve for one resumption.
  auto rest = std::make_shared<std::pair<std::vector<Core::GameResource>, std::vector<Core::Card>>>(std::move(cards),
                                                                                                     std::move(newCards));
  UINewHeroPopup::Show(reward.cardType).OnClose([self, revealId, rest] {
    UILootBoxOpenResultPopup* popup = self.Get();
    // The reveal resumes only if this popup still exists, is open and has not been initialized
    // again meanwhile.
    if (popup == nullptr || popup->IsClosed() || popup->_revealId != revealId) return;
    popup->StartReveal(std::move(rest->first), std::move(rest->second));
  });
}

void UILootBoxOpenResultPopup::ShowCard(const Core::GameResource& reward) {
  UICardList* list = cardList.Get();
  if (list == nullptr) return;
  const Session* session = Session::Instance();
  // Without a session the null card supplies the id, level and experience, while the type still
  // comes from the reward.
  const Core::Card owned = session ? session->FindCardByType(reward.cardType) : Core::Card::Null;
  // The tile shows the level and experience of the card the player owns; the experience this box
  // adds is shown separately on the next line.
  UICardListItem& item = list->Add(Core::Card{owned._id, {}, reward.cardType, owned.level, owned.exp});
  item.ShowAddExp(reward.cardExp);
  eng::Tweens::PunchScale(item.GetTransform(), {0.25f, 0.25f, 0.25f}, 0.1f, 10, 1.0f);
  ResultLook::PlayPopupSound("loot-box-open");

  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const std::optional<CardData> card = balance ? balance->FindCard(reward.cardType) : std::nullopt;
  // Tiers count from 1 and the effects from 0, so tier 3 takes heroCardFx[2]. A tier outside the
  // array, or a card missing from the balance data, gets no effect.
  if (card && card->tier >= 1 && static_cast<std::size_t>(card->tier - 1) < heroCardFx.size()) {
    item.AttachFx(heroCardFx[static_cast<std::size_t>(card->tier - 1)]);
  }
}

void UILootBoxOpenResultPopup::ShowGold() {
  // Takes the first gold entry; further ones would not be added to it.
  const auto gold = std::find_if(_rewards.begin(), _rewards.end(),
                                 [](const Core::GameResource& r) { return r.category == GameResourceCategory::Gold; });
  // A box without gold shows no gold line and plays no coin sound.
  if (gold == _rewards.end()) return;
  ResultLook::PlayPopupSound("popup-coin");
  for (const eng::Handle<eng::GameObject>& shown : {goldObjRoot, goldFx}) {
    if (eng::GameObject* object = shown.Get()) object->SetActive(true);
  }
  eng::Text* text = goldRewardText.Get();
  if (text == nullptr) return;
  text->SetText("");
  const eng::Handle<eng::Text> label(*text);
  // The number counts up from 0 over half a second and gets its plus sign only at the end, so 250
  // finishes as +250. The label is held by handle because it may be gone by then.
  eng::Tweens::Counter(*text, 0, gold->point, 0.5f).OnComplete([label] {
    if (eng::Text* done = label.Get()) done->SetText("+" + done->GetText());
  });
}

void UILootBoxOpenResultPopup::OnClickAgain() {
  // The question is a popup of its own and may be answered after this one is gone, so the handle
  // is checked before Again runs.
  const eng::Handle<UILootBoxOpenResultPopup> self(*this);
  UIMessagePopup::YesNo(Localization::Current().Get("CONTEXT_MESSAGE_POPUP_OPEN_LOOTBOX_AGAIN"),
                        [self](UIMessagePopup::Result result) {
                          if (result != UIMessagePopup::Result::Yes) return;
                          if (UILootBoxOpenResultPopup* popup = self.Get()) popup->Again();
                        });
}

void UILootBoxOpenResultPopup::Again() {
  switch (_boxType) {
    case Protocol::Premium1WithAd:
      // With no advertisement views left the popup stays open, so the player can still look at the
      // cards.
      if (!LootBoxOpening::WithAd(LootBoxCategory::Premium)) return;
      break;
    case Protocol::Normal1WithAd:
      if (!LootBoxOpening::WithAd(LootBoxCategory::Normal)) return;
      break;
    default:
      // The other kinds are sent as they are, so a ten-box opening is repeated as ten.
      LootBoxOpening::Send(_boxType);
      break;
  }
  // This popup closes without waiting for the server; the answer opens a new one.
  Close();
}

void UILootBoxOpenResultPopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    eng::Transform& body = ResultLook::Panel(root, {1500.0f, 900.0f});
    auto& popup = root.AddComponent<UILootBoxOpenResultPopup>();
    popup.closeWhenClickBackground = true;
    popup.useDefaultBackground = true;
    // The order matters: ShowCard picks the effect by tier less one.
    popup.heroCardFx = {TemplateRef("Fx/CardFrame/Tier1"), TemplateRef("Fx/CardFrame/Tier2"),
                        TemplateRef("Fx/CardFrame/Tier3"), TemplateRef("Fx/CardFrame/Tier4")};
    const eng::Handle<UILootBoxOpenResultPopup> self(popup);
    const Localization& texts = Localization::Current();

    popup.titleText = ResultLook::Label(body, "Title", {0.0f, 390.0f}, {1300.0f, 80.0f}, 56.0f);
    popup.titleText->SetColor(UIPopupLook::TitleColor);

    // The tiles fill a grid that scrolls when a ten-box opening brings more than fit; the gold
    // line's glow and the buttons keep a gap under it.
    eng::RectTransform& cards =
        ScrollGrid::Create(body, "CardList", {0.0f, 78.0f}, {1420.0f, 540.0f}, {200.0f, 260.0f}, 6);
    eng::GameObject& listObject = cards.GetGameObject();
    // Inactive while the list gets its template and selection mode, so it is first active with
    // both set.
    listObject.SetActive(false);
    auto& list = listObject.AddComponent<UICardList>();
    list.itemTemplate = UICardListItem::DefaultTemplate();
    list.selection = UICardList::Selection::Click;
    listObject.SetActive(true);
    popup.cardList = list;

    // The glow has the same centre as the gold line but is a separate object, so ShowGold has to
    // switch on both. It reaches from -325 to -215, between the grid's lower edge at -192 and the
    // buttons' upper edge at -338.
    eng::GameObject& gold = eng::UIBuilder::CreateRect("Gold", body, {0.0f, -270.0f}, {600.0f, 90.0f}).GetGameObject();
    eng::Image& glow = eng::UIBuilder::CreateImage("GoldFx", body, {0.0f, -270.0f}, {640.0f, 110.0f},
                                                   Palette::RewardGlow);
    glow.SetRaycastTarget(false);
    popup.goldFx = glow.GetGameObject();
    ResultLook::Label(gold.GetTransform(), "GoldTitle", {-170.0f, 0.0f}, {240.0f, 80.0f}, 44.0f,
                      texts.Get("CONTEXT_GOLD"));
    popup.goldRewardText = ResultLook::Label(gold.GetTransform(), "GoldReward", {120.0f, 0.0f}, {320.0f, 80.0f}, 48.0f);
    popup.goldRewardText->SetColor(Palette::Gold);
    popup.goldObjRoot = gold;

    // The two buttons lie evenly about the centre: 400 wide at -240 and 240, they leave a gap of
    // 80.
    popup.againButton = UIPopupLook::TextButton(body, "Again", {-240.0f, -388.0f}, {400.0f, 100.0f},
                                                texts.Get("CONTEXT_LOOT_BOX_OPEN_AGAIN"), UIPopupLook::ConfirmColor,
                                                [self] {
                                                  if (self) self->OnClickAgain();
                                                });
    popup.exitButton = UIPopupLook::TextButton(body, "Exit", {240.0f, -388.0f}, {400.0f, 100.0f},
                                               texts.Get("CONTEXT_CONFIRM"), UIPopupLook::CancelColor, [self] {
                                                 if (self) self->Close();
                                               });
  });
}
