#include "screens/cards/CardView.h"

#include <algorithm>
#include <string>

#include "app/ui/UIAlerter.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "foundation/presentation/PresentationTables.h"
#include "net/GameClient.h"
#include "net/Session.h"
#include "platform/core/NetFormat.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/UIBuilder.h"
#include "screens/cards/UICardAbilityList.h"
#include "screens/cards/UICardDescription.h"
#include "screens/cards/UIHeroLevelUpPopup.h"
#include "screens/decks/DeckLook.h"
#include "screens/decks/UIDeckChangePopup.h"
#include "screens/modes/ModeRequests.h"

namespace {

eng::Color ToColor(const Rgba& c) { return {c.r, c.g, c.b, c.a}; }

void SetShown(const std::vector<eng::Handle<eng::GameObject>>& objects, bool shown) {
  for (const auto& handle : objects) {
    if (eng::GameObject* object = handle.Get()) object->SetActive(shown);
  }
}

}  // namespace

void CardView::OnInitialize() {
  EventBus& bus = EventBus::Instance();
  _listeners.Add(bus.deckChanged.Subscribe<&CardView::OnDeckChanged>(this));
  _listeners.Add(bus.cardUpdated.Subscribe<&CardView::OnCardUpdated>(this));
  _listeners.Add(bus.cardUpgraded.Subscribe<&CardView::OnCardUpgraded>(this));
  _listeners.Add(bus.lootBoxOpened.Subscribe<&CardView::OnLootBoxOpened>(this));
  if (cardSelected) _listeners.Add(cardSelected->Subscribe<&CardView::OnCardSelected>(this));
  if (deckSlot) _slotListener = deckSlot->Subscribe([this](const int& slot) { RefreshOwnedList(slot); });
}

void CardView::OnCleanUp() {
  _listeners.Clear();
  _slotListener.Dispose();
}

void CardView::OnEnable() {
  // Every visit starts descending, so the first tap on sort always turns the lists ascending.
  _sortOrder = UICardList::SortOrder::Descend;
  ApplySortOrder();
  SetSpinner(true);
}

void CardView::OnReady() {
  if (_ready) return;
  Refresh();
  _ready = true;
}

void CardView::OnShow() {
  if (_ready) Refresh();
}

void CardView::SetSpinner(bool shown) {
  if (UIScopeLoading* scope = loading.Get()) {
    if (eng::GameObject* spinner = scope->spinner.Get()) spinner->SetActive(shown);
  }
}

void CardView::Refresh() {
  const Session* session = Session::Instance();
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  if (session == nullptr || balance == nullptr) return;
  if (eng::Text* label = unlockedCardText.Get()) {
    const std::size_t owned = session->Cards() ? session->Cards()->size() : 0;
    label->SetText(eng::NetFormat::Format("{0}/{1}", owned, balance->HeroCards().size()));
  }
  RefreshNotOwnedLists();
  if (UIDeck* widget = deck.Get()) {
    widget->ChangeSlot(session->MainDeck());
    widget->SelectCard(0);
  }
  SetSpinner(false);
}

void CardView::RefreshNotOwnedLists() {
  const Session* session = Session::Instance();
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  if (session == nullptr || balance == nullptr) return;
  std::vector<Core::Card> locked;
  std::vector<Core::Card> unlocked;
  for (const CardData& card : balance->HeroCards()) {
    if (session->FindCardByType(card.type) != Core::Card::Null) continue;
    Core::Card notOwned{{}, {}, card.type, 0, 0};
    (session->HighestTier() < card.unlockTier ? locked : unlocked).push_back(std::move(notOwned));
  }
  if (UICardList* list = lockedCardList.Get()) list->Bind(std::move(locked), true);
  if (UICardList* list = unlockedCardList.Get()) list->Bind(std::move(unlocked), true);
}

void CardView::RefreshOwnedList(int slot) {
  Session* session = Session::Instance();
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  if (session == nullptr || balance == nullptr) return;
  std::vector<Core::Card> owned;
  for (const CardData& card : balance->HeroCards()) {
    Core::Card mine = session->FindCardByType(card.type);
    if (mine == Core::Card::Null || session->IsInDeck(slot, mine._id)) continue;
    owned.push_back(std::move(mine));
  }
  if (UICardList* list = ownedCardList.Get()) list->Bind(std::move(owned));
}

Core::Card CardView::SelectedSource() const {
  const UICardListItem* item = _selectedCard.Get();
  if (item == nullptr) return Core::Card::Null;
  const Core::Card& shown = item->Source();
  const Session* session = Session::Instance();
  if (shown._id.empty() || session == nullptr) return shown;
  Core::Card current = session->FindCard(shown._id);
  return current != Core::Card::Null ? current : shown;
}

void CardView::RefreshSelectedCard() {
  const Core::Card card = SelectedSource();
  if (card._id.empty()) {
    SetShown(unlockedStateObj, false);
    SetShown(lockedStateObj, true);
    return;
  }
  SetShown(unlockedStateObj, true);
  SetShown(lockedStateObj, false);
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const int tier = balance != nullptr ? balance->GetCard(card.type).tier : 0;
  const CardColorPalette::Data palette = colorPalette ? colorPalette->Find(tier) : CardColorPalette::Data{};
  const CardLevelUpData up = balance != nullptr ? balance->GetCardLevelUpData(card.type, card.level) : CardLevelUpData::Null;
  eng::Image* gauge = expGaugeImage.Get();
  if (up != CardLevelUpData::Null) {
    if (gauge != nullptr) {
      // A step that needs no experience is already full rather than a division by zero.
      gauge->SetFillAmount(up.exp > 0 ? static_cast<float>(card.exp) / static_cast<float>(up.exp) : 1.0f);
      gauge->SetColor(ToColor(card.exp < up.exp ? palette.normalExp : palette.upgradeableExp));
    }
    if (eng::Text* label = expText.Get()) label->SetText(eng::NetFormat::Format("{0}/{1}", card.exp, up.exp));
    if (eng::Text* label = upgradeGoldText.Get()) label->SetText(eng::NetFormat::Format("{0:N0}", up.cost));
  } else {
    if (gauge != nullptr) {
      gauge->SetFillAmount(1.0f);
      gauge->SetColor(ToColor(palette.normalExp));
    }
    if (eng::Text* label = expText.Get()) label->SetText(std::to_string(card.exp));
    if (eng::Text* label = upgradeGoldText.Get()) label->SetText("MAX");
  }
}

void CardView::OnClickLevelUp() {
  const Core::Card card = SelectedSource();
  // A card type not owned has no record to upgrade; its buttons are hidden anyway.
  if (card._id.empty()) return;
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const Session* session = Session::Instance();
  if (balance == nullptr || session == nullptr) return;
  const CardLevelUpData up = balance->GetCardLevelUpData(card.type, card.level);
  if (card.exp < up.exp) {
    UIAlerter::Show(Protocol::CardExpNotEnough);
  } else if (session->Gold() < up.cost) {
    UIAlerter::Show(Protocol::GoldNotEnough);
  } else {
    // At the top level the server refuses, and the common handling tells the player.
    ModeRequests::Sent(GameClient::Instance().UpgradeCard(card._id));
  }
}

void CardView::OnClickUse() {
  const Core::Card card = SelectedSource();
  // Only an owned card can go into a deck.
  if (card._id.empty()) return;
  Session* session = Session::Instance();
  const UIDeck* widget = deck.Get();
  if (session == nullptr || widget == nullptr) return;
  if (session->IsInDeck(widget->Slot(), card._id)) {
    UIAlerter::Show("ALERTER_ALREADY_CARD_IN_DECK");
    return;
  }
  UIPopupManager::Require().Create<UIDeckChangePopup>().Show(widget->Slot(), card);
}

void CardView::OnClickSort() {
  _sortOrder = _sortOrder == UICardList::SortOrder::Ascend ? UICardList::SortOrder::Descend : UICardList::SortOrder::Ascend;
  ApplySortOrder();
}

void CardView::ApplySortOrder() {
  for (const auto& handle : {ownedCardList, unlockedCardList, lockedCardList}) {
    if (UICardList* list = handle.Get()) list->SetSortOrder(_sortOrder);
  }
}

void CardView::OnDeckChanged(const DeckChangeEventData& data) {
  const UIDeck* widget = deck.Get();
  if (widget != nullptr && data.deck.slot == widget->Slot()) RefreshOwnedList(widget->Slot());
}

void CardView::OnCardUpdated(const Core::Card& card) {
  const UICardListItem* item = _selectedCard.Get();
  if (item != nullptr && item->Source().type == card.type) RefreshSelectedCard();
}

void CardView::OnCardUpgraded(const Core::Card& card) { UIHeroLevelUpPopup::Show(card); }

void CardView::OnLootBoxOpened(const Protocol::OpenLootBoxRes& /*response*/) { Refresh(); }

void CardView::OnCardSelected(UICardListItem& item) {
  _selectedCard = eng::Handle<UICardListItem>(&item);
  RefreshSelectedCard();
}

// ---- the screen's template ----

namespace {

const eng::Color ButtonColor{0.25f, 0.35f, 0.55f, 1.0f};
const eng::Color CaptionColor{0.7f, 0.75f, 0.85f, 1.0f};
constexpr int GridColumns = 5;
constexpr std::size_t StatRows = 8;

eng::Text& Caption(eng::Transform& parent, const std::string& name, eng::Vector2 position, eng::Vector2 size, float fontSize,
                   eng::Color color = UIPopupLook::TextColor) {
  eng::Text& label = UIPopupLook::Label(parent, name, position, size, fontSize, color);
  label.SetRaycastTarget(false);
  return label;
}

// The detailed description: a panel over the description, closed by its own button.
UICardDetailDescription& MakeDetail(eng::Transform& parent, const std::shared_ptr<UICardListEvent>& selected) {
  eng::Image& panel = UIPopupLook::Panel(parent, "DetailDescription", {0.0f, 0.0f}, {620.0f, 560.0f},
                                         eng::Color(0.1f, 0.12f, 0.18f, 0.97f));
  eng::GameObject& object = panel.GetGameObject();
  object.SetActive(false);
  auto& detail = object.AddComponent<UICardDetailDescription>();
  detail.selected = selected;
  detail.descText = Caption(panel.GetTransform(), "Desc", {0.0f, 30.0f}, {560.0f, 440.0f}, 28.0f);
  const eng::Handle<UICardDetailDescription> self(detail);
  UIPopupLook::TextButton(panel.GetTransform(), "Close", {0.0f, -230.0f}, {240.0f, 70.0f},
                          Localization::Current().Get("CONTEXT_CLOSE"), UIPopupLook::CancelColor, [self] {
                            if (self) self->OnClickClose();
                          });
  return detail;
}

void MakeDescription(eng::Transform& parent, const std::shared_ptr<UICardListEvent>& selected) {
  eng::Image& panel = UIPopupLook::Panel(parent, "Description", {620.0f, 230.0f}, {640.0f, 460.0f});
  eng::Transform& body = panel.GetTransform();
  eng::GameObject& object = panel.GetGameObject();
  object.SetActive(false);
  auto& description = object.AddComponent<UICardDescription>();
  description.selected = selected;

  eng::RectTransform& content = eng::UIBuilder::CreateRect("Contexts", body, {}, {640.0f, 460.0f});
  eng::Transform& inside = content.GetTransform();
  eng::RectTransform& art = eng::UIBuilder::CreateRect("CardImage", inside, {-170.0f, 40.0f}, {260.0f, 300.0f});
  description.cardImage = art.GetGameObject().AddComponent<UISkeletonCardImage>();
  description.nameText = Caption(inside, "Name", {130.0f, 170.0f}, {360.0f, 60.0f}, 36.0f, UIPopupLook::TitleColor);
  description.roleText = Caption(inside, "Role", {130.0f, 110.0f}, {360.0f, 50.0f}, 28.0f, CaptionColor);
  description.descText = Caption(inside, "Desc", {130.0f, -20.0f}, {360.0f, 200.0f}, 26.0f);
  const eng::Handle<UICardDescription> self(description);
  UIPopupLook::TextButton(inside, "Info", {130.0f, -170.0f}, {220.0f, 64.0f}, Localization::Current().Get("CONTEXT_CARD_INFO"),
                          ButtonColor, [self] {
                            if (self) self->OnClickInfo();
                          });
  description.contexts.emplace_back(content.GetGameObject());
  eng::Text& placeholder = Caption(body, "Loading", {}, {600.0f, 80.0f}, 32.0f, CaptionColor);
  placeholder.SetText(Localization::Current().Get("CONTEXT_SELECT_CARD"));
  description.loading = placeholder.GetGameObject();
  description.detailDescription = MakeDetail(body, selected);
  object.SetActive(true);
}

void MakeStats(eng::Transform& parent, const std::shared_ptr<UICardListEvent>& selected) {
  eng::Image& panel = UIPopupLook::Panel(parent, "Abilities", {620.0f, -330.0f}, {640.0f, 340.0f});
  eng::GameObject& object = panel.GetGameObject();
  object.SetActive(false);
  for (std::size_t i = 0; i < StatRows; ++i) {
    const float y = 140.0f - static_cast<float>(i) * 40.0f;
    eng::RectTransform& row = eng::UIBuilder::CreateRect("Ability" + std::to_string(i), panel.GetTransform(), {0.0f, y}, {600.0f, 38.0f});
    auto& item = row.GetGameObject().AddComponent<UICardAbilityListItem>();
    item.nameText = Caption(row.GetTransform(), "Name", {-150.0f, 0.0f}, {300.0f, 38.0f}, 26.0f, CaptionColor);
    item.valueText = Caption(row.GetTransform(), "Value", {150.0f, 0.0f}, {300.0f, 38.0f}, 26.0f);
  }
  object.AddComponent<UICardAbilityList>().cardSelected = selected;
  object.SetActive(true);
}

}  // namespace

CardView& CardView::Create(eng::Transform& parent) {
  eng::RectTransform& rect = eng::UIBuilder::CreateRect("CardView", parent);
  rect.Stretch();
  eng::GameObject& object = rect.GetGameObject();
  object.SetActive(false);
  CardView& view = object.AddComponent<CardView>();
  eng::Transform& root = rect.GetTransform();
  const Localization& texts = Localization::Current();
  const std::shared_ptr<UICardListEvent> selected = view.cardSelected;
  view.colorPalette = eng::Resources::Load<CardColorPalette>(PresentationTables::ResourceName("CardColorPalette"));
  const eng::Handle<CardView> self(view);

  // The deck: its row of cards, its average cost.
  Caption(root, "DeckTitle", {-760.0f, 420.0f}, {360.0f, 60.0f}, 40.0f, UIPopupLook::TitleColor).SetText(texts.Get("CONTEXT_DECK"));
  eng::RectTransform& deckRoot = eng::UIBuilder::CreateRect("Deck", root, {-340.0f, 290.0f}, {1160.0f, 200.0f});
  deckRoot.GetGameObject().SetActive(false);
  auto& deck = deckRoot.GetGameObject().AddComponent<UIDeck>();
  deck.cardList = DeckLook::DeckRow(deckRoot.GetTransform(), "DeckList", {0.0f, 0.0f}, selected, 0.66f);
  deck.averageCostText = Caption(root, "AverageCost", {80.0f, 420.0f}, {460.0f, 60.0f}, 32.0f);
  deckRoot.GetGameObject().SetActive(true);
  view.deck = deck;
  view.deckSlot = deck.selectedDeck;
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const int slots = balance != nullptr ? std::max(1, balance->Common()->maxDeck) : 1;
  DeckLook::SlotTabs(root, "DeckSlots", {-490.0f, 420.0f}, slots, deck.selectedDeck);

  // The collection: owned, reachable and locked cards in one scrolling column.
  view.unlockedCardText = Caption(root, "UnlockedCardCount", {-760.0f, 150.0f}, {360.0f, 50.0f}, 32.0f);
  UIPopupLook::TextButton(root, "Sort", {120.0f, 150.0f}, {220.0f, 60.0f}, texts.Get("CONTEXT_SORT"), ButtonColor, [self] {
    if (self) self->OnClickSort();
  });
  const float gridWidth = GridColumns * DeckLook::TileWidth + (GridColumns - 1) * DeckLook::Spacing;
  eng::RectTransform& column = DeckLook::ScrollArea(root, "Collection", {-340.0f, -250.0f}, {1160.0f, 740.0f});
  eng::Transform& content = column.GetTransform();
  DeckLook::Header(content, "OwnedTitle", texts.Get("CONTEXT_OWNED_CARDS"), gridWidth);
  view.ownedCardList = DeckLook::Grid(content, "OwnedCardList", GridColumns, UICardList::Selection::Single, selected, nullptr,
                                          texts.Get("CONTEXT_OWNED_CARDS_EMPTY"));
  DeckLook::Header(content, "UnlockedTitle", texts.Get("CONTEXT_OBTAINABLE_CARDS"), gridWidth);
  view.unlockedCardList = DeckLook::Grid(content, "UnlockedCardList", GridColumns, UICardList::Selection::Single, selected, nullptr,
                                          texts.Get("CONTEXT_OBTAINABLE_CARDS_EMPTY"));
  DeckLook::Header(content, "LockedTitle", texts.Get("CONTEXT_LOCKED_CARDS"), gridWidth);
  view.lockedCardList = DeckLook::Grid(content, "LockedCardList", GridColumns, UICardList::Selection::Single, selected, nullptr,
                                          texts.Get("CONTEXT_LOCKED_CARDS_EMPTY"));

  // The selected card: its panels, then its experience and buttons, or the not-owned notice.
  MakeDescription(root, selected);
  MakeStats(root, selected);
  eng::RectTransform& owned = eng::UIBuilder::CreateRect("OwnedState", root, {620.0f, -70.0f}, {640.0f, 160.0f});
  eng::Transform& ownedBody = owned.GetTransform();
  eng::Image& gaugeBack = eng::UIBuilder::CreateImage("ExpBack", ownedBody, {0.0f, 50.0f}, {600.0f, 40.0f},
                                                      eng::Color(0.0f, 0.0f, 0.0f, 0.55f));
  gaugeBack.SetRaycastTarget(false);
  eng::Image& gauge = eng::UIBuilder::CreateImage("ExpGauge", ownedBody, {0.0f, 50.0f}, {600.0f, 40.0f}, eng::Color::white);
  gauge.SetRaycastTarget(false);
  gauge.SetType(eng::Image::Type::Filled);
  gauge.SetFillMethod(eng::Image::FillMethod::Horizontal);
  view.expGaugeImage = gauge;
  view.expText = Caption(ownedBody, "ExpText", {0.0f, 50.0f}, {600.0f, 40.0f}, 28.0f);
  eng::Button& levelUp = UIPopupLook::TextButton(ownedBody, "LevelUp", {-160.0f, -30.0f}, {300.0f, 90.0f}, "",
                                                 UIPopupLook::ConfirmColor, [self] {
                                                   if (self) self->OnClickLevelUp();
                                                 });
  Caption(levelUp.GetTransform(), "Caption", {0.0f, 18.0f}, {280.0f, 40.0f}, 28.0f).SetText(texts.Get("CONTEXT_LEVEL_UP"));
  view.upgradeGoldText = Caption(levelUp.GetTransform(), "Gold", {0.0f, -20.0f}, {280.0f, 40.0f}, 28.0f,
                                 eng::Color(1.0f, 0.85f, 0.4f, 1.0f));
  UIPopupLook::TextButton(ownedBody, "Use", {160.0f, -30.0f}, {300.0f, 90.0f}, texts.Get("CONTEXT_USE_CARD"), ButtonColor, [self] {
    if (self) self->OnClickUse();
  });
  view.unlockedStateObj.emplace_back(owned.GetGameObject());
  eng::Text& notOwned = Caption(root, "NotOwnedState", {620.0f, -70.0f}, {600.0f, 120.0f}, 32.0f, CaptionColor);
  notOwned.SetText(texts.Get("CONTEXT_NOT_OWNED_CARD"));
  view.lockedStateObj.emplace_back(notOwned.GetGameObject());

  // The screen's spinner, shown until the first fill and while an upgrade is on its way.
  eng::Image& spinner = eng::UIBuilder::CreateImage("Spinner", root, {-340.0f, -250.0f}, {90.0f, 90.0f},
                                                    eng::Color(1.0f, 1.0f, 1.0f, 0.7f));
  spinner.SetRaycastTarget(false);
  auto& loading = object.AddComponent<UIScopeLoading>();
  loading.requestType = "UpgradeCardReq";
  loading.spinner = spinner.GetGameObject();
  view.loading = loading;
  return view;
}
