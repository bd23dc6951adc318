/*
 * Runs the card collection screen and builds its layout. Create assembles the objects and gives
 * the deck row, the three grids and the side panels one shared selection event, through which a
 * chosen tile reaches OnCardSelected and redraws the level-up area. Card records are read from
 * Session and the balance tables at each redraw, which bus events and deck-slot changes set off.
 * The click handlers change no records themselves: they send a request, open a popup, show an
 * alert or reorder the lists.
 */
#include "screens/cards/CardView.h"

#include <algorithm>
#include <string>

#include "app/ui/UIAlerter.h"
#include "app/ui/Palette.h"
#include "app/ui/ScreenZones.h"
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
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UIBuilder.h"
#include "screens/cards/UICardAbilityList.h"
#include "screens/cards/UICardDescription.h"
#include "screens/cards/UIHeroLevelUpPopup.h"
#include "screens/decks/DeckLook.h"
#include "screens/decks/UIDeckChangePopup.h"
#include "screens/modes/ModeRequests.h"
#include "screens/shop/UIPriceTag.h"

namespace {

eng::Color ToColor(const Rgba& c) { return {c.r, c.g, c.b, c.a}; }

// Handles whose object is gone are skipped, so the lists need no upkeep when parts are destroyed.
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
  // Create sets deckSlot after adding the component, so that has to happen before this runs. With
  // it unset, changing the slot would no longer refill the owned list.
  if (deckSlot) _slotListener = deckSlot->Subscribe([this](const int& slot) { RefreshOwnedList(slot); });
}

void CardView::OnCleanUp() {
  _listeners.Clear();
  // The slot listener is kept apart from the others and its lambda holds this, so it needs its own
  // disposal.
  _slotListener.Dispose();
}

void CardView::OnEnable() {
  // Every visit starts descending, so the first tap on sort always turns the lists ascending.
  _sortOrder = UICardList::SortOrder::Descend;
  ApplySortOrder();
  // Shown until a Refresh gets as far as its last line.
  SetSpinner(true);
}

// Fills the screen the first time it is ready. The flag isn't reset afterwards, so later visits
// are refilled by OnShow, and an OnShow that comes before the first OnReady does nothing.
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

// Reloads the count, the two not-owned lists and the deck. The deck goes back to the session's
// main slot and its first card, whichever slot was open before. The owned list isn't bound here
// directly: RefreshOwnedList is called from the slot listener and from OnDeckChanged.
void CardView::Refresh() {
  const Session* session = Session::Instance();
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  if (session == nullptr || balance == nullptr) return;
  if (eng::Text* label = unlockedCardText.Get()) {
    // The session may have no card list yet, which counts as none: with 40 hero cards the label
    // reads 0/40.
    const std::size_t owned = session->Cards() ? session->Cards()->size() : 0;
    label->SetText(eng::NetFormat::Format("{0}/{1}", owned, balance->HeroCards().size()));
  }
  RefreshNotOwnedLists();
  if (UIDeck* widget = deck.Get()) {
    widget->ChangeSlot(session->MainDeck());
    widget->SelectCard(0);
  }
  // Lies behind the early return, so the spinner stays while the session or the balance data is
  // absent.
  SetSpinner(false);
}

// Sorts the hero types the player lacks by tier. A card becomes obtainable at its own unlockTier:
// with a highest tier of 3, a card of unlockTier 3 goes to the unlocked list and one of 4 to the
// locked list.
void CardView::RefreshNotOwnedLists() {
  const Session* session = Session::Instance();
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  if (session == nullptr || balance == nullptr) return;
  std::vector<Core::Card> locked;
  std::vector<Core::Card> unlocked;
  for (const CardData& card : balance->HeroCards()) {
    if (session->FindCardByType(card.type) != Core::Card::Null) continue;
    // The session has no record for this type, so one is made with nothing but the type. The empty
    // id is how the selection code later recognises a card that isn't owned.
    Core::Card notOwned{{}, {}, card.type, 0, 0};
    (session->HighestTier() < card.unlockTier ? locked : unlocked).push_back(std::move(notOwned));
  }
  if (UICardList* list = lockedCardList.Get()) list->Bind(std::move(locked), true);
  if (UICardList* list = unlockedCardList.Get()) list->Bind(std::move(unlocked), true);
}

// Lists the owned cards that aren't in the given slot's deck, since those are shown in the deck
// row. Walking the hero cards instead of the session's own list keeps the table's order and leaves
// out owned cards of other kinds.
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

// The tile's copy can lag behind the session in level and experience, so the id is used to fetch
// the current record. The tile's copy is the fallback when it has no id, there is no session, or
// the session doesn't know the card. Without a living tile the result is Core::Card::Null.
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
  // An empty id means a card that isn't owned. The notice replaces the level-up controls, and the
  // return leaves the hidden gauge and texts as they were.
  if (card._id.empty()) {
    SetShown(unlockedStateObj, false);
    SetShown(lockedStateObj, true);
    return;
  }
  SetShown(unlockedStateObj, true);
  SetShown(lockedStateObj, false);
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  // Missing balance data or a missing palette doesn't stop the drawing: the tier becomes 0 and the
  // colours those of a default Data.
  const int tier = balance != nullptr ? balance->GetCard(card.type).tier : 0;
  const CardColorPalette::Data palette = colorPalette ? colorPalette->Find(tier) : CardColorPalette::Data{};
  const CardLevelUpData up = balance != nullptr ? balance->GetCardLevelUpData(card.type, card.level) : CardLevelUpData::Null;
  eng::Image* gauge = expGaugeImage.Get();
  // With 30 experience and a step of 40 the gauge fills to 0.75 and the text reads 30/40. At
  // exactly 40 the colour changes to upgradeableExp. When there is no step to show, or no balance
  // data, the other branch gives a full gauge, the bare experience and MAX for the price.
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

// Shortages are caught here before a request is sent. Experience is tested first, so a player
// short of both sees only that alert. The exact amount is enough: 40 of 40 goes on to the gold
// test.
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

// Works with the slot on display, not the session's main deck, so a card that sits in another
// slot's deck can still be used here. The deck isn't changed by this method; it only opens the
// popup with the slot and the card.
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

// One order applies to all three lists, so it must be passed on again after each change of
// _sortOrder.
void CardView::ApplySortOrder() {
  for (const auto& handle : {ownedCardList, unlockedCardList, lockedCardList}) {
    if (UICardList* list = handle.Get()) list->SetSortOrder(_sortOrder);
  }
}

void CardView::OnDeckChanged(const DeckChangeEventData& data) {
  const UIDeck* widget = deck.Get();
  // With slot 0 on display, a change to slot 2 is ignored here; the slot listener refills the list
  // when that slot is opened.
  if (widget != nullptr && data.deck.slot == widget->Slot()) RefreshOwnedList(widget->Slot());
}

void CardView::OnCardUpdated(const Core::Card& card) {
  const UICardListItem* item = _selectedCard.Get();
  // Compared by type because a tile from the not-owned lists has no id to compare.
  if (item != nullptr && item->Source().type == card.type) RefreshSelectedCard();
}

void CardView::OnCardUpgraded(const Core::Card& card) { UIHeroLevelUpPopup::Show(card); }

// The response isn't read. Refresh takes its data from the session, so the session has to hold the
// new cards by the time this event arrives.
void CardView::OnLootBoxOpened(const Protocol::OpenLootBoxRes& /*response*/) { Refresh(); }

void CardView::OnCardSelected(UICardListItem& item) {
  // Kept as a handle because the tile may be destroyed before the next redraw; SelectedSource then
  // finds null instead of a dangling pointer.
  _selectedCard = eng::Handle<UICardListItem>(&item);
  RefreshSelectedCard();
}

// ---- the screen's template ----

namespace {

// Sets both the number of rows and the height of the stats panel: 8 rows of 32 make 256, plus the
// padding above and below.
constexpr std::size_t StatRows = 8;
constexpr float Gap = ScreenZones::Gap;
// The selected card's column along the right edge, and its three parts from the top.
constexpr float SideWidth = 600.0f;
constexpr float DescriptionHeight = 350.0f;
constexpr float OwnedStateHeight = 150.0f;
constexpr float StatRowHeight = 32.0f;
constexpr float HeaderHeight = 60.0f;
// Shrinks the deck's tiles. The deck's height is derived from it, and the collection below moves
// with that height.
constexpr float DeckScale = 0.66f;
constexpr float CountWidth = 140.0f;
constexpr float SortWidth = 220.0f;

// Captions take no raycasts, so one lying on a button leaves the click to the button.
eng::Text& Caption(eng::Transform& parent, const std::string& name, eng::Vector2 position, eng::Vector2 size, float fontSize,
                   eng::Color color = Palette::Text) {
  eng::Text& label = UIPopupLook::Label(parent, name, position, size, fontSize, color);
  label.SetRaycastTarget(false);
  return label;
}

// Along the parent's top edge, `top` below it, across its width less `inset` on each side.
void AlongTop(eng::RectTransform& rect, float top, float height, float inset = 0.0f) {
  // The anchors span the parent's width, so the width given here is a difference: an inset of 10
  // gives -20, which leaves 580 of a 600 wide parent. With the pivot on the upper edge, -top is
  // the distance between the two upper edges.
  rect.Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -top}, {-2.0f * inset, height});
}

// The detailed description: over the whole description panel, closed by its own button.
UICardDetailDescription& MakeDetail(eng::Transform& parent, const std::shared_ptr<UICardListEvent>& selected) {
  eng::Image& panel = UIPopupLook::Panel(parent, "DetailDescription", {}, {SideWidth, DescriptionHeight}, Palette::Overlay);
  panel.Rect().Stretch();
  eng::GameObject& object = panel.GetGameObject();
  // Stays off on return, unlike the description and stats panels, which are switched on once they
  // are built.
  object.SetActive(false);
  auto& detail = object.AddComponent<UICardDetailDescription>();
  detail.selected = selected;
  eng::Text& desc = Caption(panel.GetTransform(), "Desc", {}, {}, 28.0f);
  // The bottom inset keeps the text clear of the close button, with one Gap below the button and
  // one above it.
  ScreenZones::Inset(desc.Rect(), 30.0f, 30.0f, 30.0f, Palette::ButtonHeight + 2.0f * Gap);
  detail.descText = desc;
  // The button holds a handle, so a click after the component is gone does nothing. The other
  // buttons of this screen follow the same pattern.
  const eng::Handle<UICardDetailDescription> self(detail);
  eng::Button& close = UIPopupLook::TextButton(panel.GetTransform(), "Close", {}, {}, Localization::Current().Get("CONTEXT_CLOSE"),
                                               Palette::Cancel, [self] {
                                                 if (self) self->OnClickClose();
                                               });
  ScreenZones::Pin(*close.GetGameObject().GetComponent<eng::RectTransform>(), ScreenZones::Bottom, {0.0f, Gap},
                   {240.0f, Palette::ButtonHeight});
  return detail;
}

void MakeDescription(eng::Transform& side, const std::shared_ptr<UICardListEvent>& selected) {
  eng::Image& panel = UIPopupLook::Panel(side, "Description", {}, {SideWidth, DescriptionHeight});
  AlongTop(panel.Rect(), 0.0f, DescriptionHeight);
  eng::Transform& body = panel.GetTransform();
  eng::GameObject& object = panel.GetGameObject();
  // Off while the component's fields are being filled; the last line switches it on with its parts
  // in place.
  object.SetActive(false);
  auto& description = object.AddComponent<UICardDescription>();
  description.selected = selected;

  // The picture on the left; name, role and text on the right, the info button at their foot.
  eng::RectTransform& content = eng::UIBuilder::CreateRect("Contexts", body, {}, {SideWidth, DescriptionHeight});
  content.Stretch();
  eng::Transform& inside = content.GetTransform();
  constexpr float ArtWidth = 220.0f;
  // The width is shared with three gaps: left of the picture, between picture and text, and right
  // of the text. With a Gap of 20 the text is 320 wide and centred at 120, so it runs from -40 to
  // 280 in a panel that ends at 300.
  constexpr float TextWidth = SideWidth - ArtWidth - 3.0f * Gap;
  constexpr float TextX = -SideWidth * 0.5f + 2.0f * Gap + ArtWidth + TextWidth * 0.5f;
  eng::RectTransform& art = eng::UIBuilder::CreateRect("CardImage", inside, {-SideWidth * 0.5f + Gap + ArtWidth * 0.5f, 0.0f},
                                                       {ArtWidth, 280.0f});
  description.cardImage = art.GetGameObject().AddComponent<UISkeletonCardImage>();
  description.nameText = Caption(inside, "Name", {TextX, 130.0f}, {TextWidth, 56.0f}, 34.0f, Palette::Title);
  description.roleText = Caption(inside, "Role", {TextX, 80.0f}, {TextWidth, 44.0f}, 28.0f, Palette::Caption);
  description.descText = Caption(inside, "Desc", {TextX, -20.0f}, {TextWidth, 150.0f}, 26.0f);
  const eng::Handle<UICardDescription> self(description);
  // Half the panel's height down, then up by one Gap and half of the button's 64, so its foot
  // stands one Gap above the panel's edge.
  UIPopupLook::TextButton(inside, "Info", {TextX, -DescriptionHeight * 0.5f + Gap + 32.0f}, {220.0f, 64.0f},
                          Localization::Current().Get("CONTEXT_CARD_INFO"), Palette::Secondary, [self] {
                            if (self) self->OnClickInfo();
                          });
  // The content and the placeholder are siblings under the panel, so one can be shown while the
  // other is hidden.
  description.contexts.emplace_back(content.GetGameObject());
  eng::Text& placeholder = Caption(body, "Loading", {}, {SideWidth - 2.0f * Gap, 80.0f}, 32.0f, Palette::Caption);
  placeholder.SetText(Localization::Current().Get("CONTEXT_SELECT_CARD"));
  description.loading = placeholder.GetGameObject();
  description.detailDescription = MakeDetail(body, selected);
  object.SetActive(true);
}

void MakeStats(eng::Transform& side, float top, const std::shared_ptr<UICardListEvent>& selected) {
  constexpr float Height = StatRows * StatRowHeight + 2.0f * Palette::Padding;
  eng::Image& panel = UIPopupLook::Panel(side, "Abilities", {}, {SideWidth, Height});
  AlongTop(panel.Rect(), top, Height);
  eng::GameObject& object = panel.GetGameObject();
  object.SetActive(false);
  // The rows are made while the panel is off and before UICardAbilityList is added, so they exist
  // when it starts. Row 0 begins right after the padding and row 7 another 224 lower.
  for (std::size_t i = 0; i < StatRows; ++i) {
    eng::RectTransform& row = eng::UIBuilder::CreateRect("Ability" + std::to_string(i), panel.GetTransform());
    AlongTop(row, Palette::Padding + static_cast<float>(i) * StatRowHeight, StatRowHeight, Palette::Padding);
    auto& item = row.GetGameObject().AddComponent<UICardAbilityListItem>();
    constexpr float Half = (SideWidth - 2.0f * Palette::Padding) * 0.5f;
    item.nameText = Caption(row.GetTransform(), "Name", {-Half * 0.5f, 0.0f}, {Half, StatRowHeight}, 24.0f, Palette::Caption);
    item.valueText = Caption(row.GetTransform(), "Value", {Half * 0.5f, 0.0f}, {Half, StatRowHeight}, 24.0f);
  }
  object.AddComponent<UICardAbilityList>().cardSelected = selected;
  object.SetActive(true);
}

}  // namespace

// Builds the whole screen under the parent. The root object is switched off before the component
// is added and is still off on return, so the fields and the shared events are set before the view
// is shown.
CardView& CardView::Create(eng::Transform& parent) {
  eng::RectTransform& rect = eng::UIBuilder::CreateRect("CardView", parent);
  rect.Stretch();
  eng::GameObject& object = rect.GetGameObject();
  object.SetActive(false);
  CardView& view = object.AddComponent<CardView>();
  const Localization& texts = Localization::Current();
  // All the parts below receive this same event object. A part given another one would select
  // cards without the view noticing.
  const std::shared_ptr<UICardListEvent> selected = view.cardSelected;
  view.colorPalette = eng::Resources::Load<CardColorPalette>(PresentationTables::ResourceName("CardColorPalette"));
  const eng::Handle<CardView> self(view);

  // The content zone: the deck and the collection on the left, the selected card on the right.
  eng::RectTransform& zone = eng::UIBuilder::CreateRect("Content", rect.GetTransform());
  ScreenZones::OverContent(zone);
  eng::RectTransform& left = eng::UIBuilder::CreateRect("Collection", zone.GetTransform());
  // The right inset is the side column plus a Gap on both of its sides, 640 for a Gap of 20, so
  // the two columns can't overlap.
  ScreenZones::Inset(left, Gap, SideWidth + 2.0f * Gap, Gap, Gap);
  eng::RectTransform& side = eng::UIBuilder::CreateRect("SelectedCard", zone.GetTransform());
  side.Set({1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {-Gap, 0.0f}, {SideWidth, -2.0f * Gap});
  eng::Transform& l = left.GetTransform();

  // The deck: its title, slot tabs and average cost on one line, then its row of cards.
  eng::Text& deckTitle = Caption(l, "DeckTitle", {}, {160.0f, HeaderHeight}, 40.0f, Palette::Title);
  deckTitle.SetText(texts.Get("CONTEXT_DECK"));
  deckTitle.SetAlignment(eng::TextAnchor::MiddleLeft);
  ScreenZones::Pin(deckTitle.Rect(), ScreenZones::TopLeft, {}, {160.0f, HeaderHeight});
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  // At least one slot, even when the table says 0 or isn't loaded, so there is a tab to show.
  const int slots = balance != nullptr ? std::max(1, balance->Common()->maxDeck) : 1;
  eng::RectTransform& deckRoot = eng::UIBuilder::CreateRect("Deck", l);
  const float deckHeight = DeckLook::TileHeight * DeckScale;
  AlongTop(deckRoot, HeaderHeight + Gap * 0.5f, deckHeight);
  // Off until the card list and the average-cost label are assigned, then switched on.
  deckRoot.GetGameObject().SetActive(false);
  auto& deck = deckRoot.GetGameObject().AddComponent<UIDeck>();
  UICardList& deckList = DeckLook::DeckRow(deckRoot.GetTransform(), "DeckList", {}, selected, DeckScale);
  // DeckRow decides the row's size. It is read back so that pinning the row to the corner moves it
  // without resizing it.
  const eng::Vector2 rowSize = deckList.GetGameObject().GetComponent<eng::RectTransform>()->SizeDelta();
  ScreenZones::Pin(*deckList.GetGameObject().GetComponent<eng::RectTransform>(), ScreenZones::TopLeft, {}, rowSize);
  deck.cardList = deckList;
  // Made without a place, because its line lies under the deck and countTop is worked out further
  // down.
  deck.averageCostText = Caption(l, "AverageCost", {}, {}, 32.0f);
  deckRoot.GetGameObject().SetActive(true);
  view.deck = deck;
  view.deckSlot = deck.selectedDeck;
  // Tabs, deck and view share one slot event, the same one OnInitialize listens to. The tabs are
  // pinned 2 units down, which centres their height of 56 in the title line's 60.
  UITab& tabs = DeckLook::SlotTabs(l, "DeckSlots", {}, slots, deck.selectedDeck);
  // The first tab's centre, right of the title.
  ScreenZones::Pin(*tabs.GetGameObject().GetComponent<eng::RectTransform>(), ScreenZones::TopLeft,
                   {160.0f + Gap, -(HeaderHeight - 56.0f) * 0.5f}, {110.0f, 56.0f});

  // The collection: its count and the sort button, then owned, reachable and locked cards in one
  // scrolling column down to the content's foot.
  const float countTop = HeaderHeight + Gap * 0.5f + deckHeight + Gap * 0.5f;
  eng::Text& count = Caption(l, "UnlockedCardCount", {}, {}, 32.0f);
  count.SetAlignment(eng::TextAnchor::MiddleLeft);
  AlongTop(count.Rect(), countTop, HeaderHeight);
  view.unlockedCardText = count;
  // The deck's average cost between the count and the sort button, under the deck's row.
  eng::Text& average = *deck.averageCostText;
  // The stretched width leaves out the count, the sort button and two gaps, and the shift of -40
  // makes up for the two being unequal. The label therefore begins at 140 + Gap from the left edge
  // and ends 220 + Gap short of the right edge.
  average.Rect().Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {-(SortWidth - CountWidth) * 0.5f, -countTop},
                     {-(CountWidth + SortWidth + 2.0f * Gap), HeaderHeight});
  eng::Button& sort = UIPopupLook::TextButton(l, "Sort", {}, {}, texts.Get("CONTEXT_SORT"), Palette::Secondary, [self] {
    if (self) self->OnClickSort();
  });
  ScreenZones::Pin(*sort.GetGameObject().GetComponent<eng::RectTransform>(), ScreenZones::TopRight, {0.0f, -countTop},
                   {SortWidth, HeaderHeight});
  eng::RectTransform& column = DeckLook::ScrollArea(l, "CollectionList", {}, {});
  // ScrollArea returns the moving column, while the window that clips it is its parent. The window
  // is what gets placed, from below the count line down to the foot.
  eng::RectTransform& columnView = *column.GetTransform().Parent()->GetGameObject().GetComponent<eng::RectTransform>();
  ScreenZones::Inset(columnView, 0.0f, 0.0f, countTop + HeaderHeight + Gap * 0.5f, 0.0f);
  // The grids take the column's width and as many columns as it holds.
  auto* stack = column.GetGameObject().GetComponent<eng::VerticalLayoutGroup>();
  stack->SetChildControlWidth(true);
  stack->SetChildForceExpandWidth(true);
  stack->SetChildControlHeight(true);
  eng::Transform& content = column.GetTransform();
  const float headerWidth = DeckLook::TileWidth;
  // Children are added in the order they appear down the column, so each header has to be made
  // right before its grid.
  DeckLook::Header(content, "OwnedTitle", texts.Get("CONTEXT_OWNED_CARDS"), headerWidth);
  view.ownedCardList = DeckLook::Grid(content, "OwnedCardList", 0, UICardList::Selection::Single, selected, nullptr,
                                      texts.Get("CONTEXT_OWNED_CARDS_EMPTY"));
  DeckLook::Header(content, "UnlockedTitle", texts.Get("CONTEXT_OBTAINABLE_CARDS"), headerWidth);
  view.unlockedCardList = DeckLook::Grid(content, "UnlockedCardList", 0, UICardList::Selection::Single, selected, nullptr,
                                         texts.Get("CONTEXT_OBTAINABLE_CARDS_EMPTY"));
  DeckLook::Header(content, "LockedTitle", texts.Get("CONTEXT_LOCKED_CARDS"), headerWidth);
  view.lockedCardList = DeckLook::Grid(content, "LockedCardList", 0, UICardList::Selection::Single, selected, nullptr,
                                       texts.Get("CONTEXT_LOCKED_CARDS_EMPTY"));

  // The selected card: its description, then its experience and buttons (or the not-owned notice),
  // then its stats.
  eng::Transform& s = side.GetTransform();
  MakeDescription(s, selected);
  // With a Gap of 20 the level-up band starts at 360, and the stats at 520, after its 150 and
  // another half gap.
  const float ownedTop = DescriptionHeight + Gap * 0.5f;
  MakeStats(s, ownedTop + OwnedStateHeight + Gap * 0.5f, selected);
  eng::RectTransform& owned = eng::UIBuilder::CreateRect("OwnedState", s);
  AlongTop(owned, ownedTop, OwnedStateHeight);
  eng::Transform& ownedBody = owned.GetTransform();
  constexpr float GaugeHeight = 40.0f;
  // The gauge fills the top of the band, from 75 down to 35. The buttons cover 15 to -75, which
  // leaves 20 between them.
  constexpr float GaugeY = OwnedStateHeight * 0.5f - GaugeHeight * 0.5f;
  eng::Image& gaugeBack = eng::UIBuilder::CreateImage("ExpBack", ownedBody, {0.0f, GaugeY}, {SideWidth, GaugeHeight}, Palette::Gauge);
  gaugeBack.SetRaycastTarget(false);
  eng::Image& gauge = eng::UIBuilder::CreateImage("ExpGauge", ownedBody, {0.0f, GaugeY}, {SideWidth, GaugeHeight}, eng::Color::white);
  gauge.SetRaycastTarget(false);
  gauge.SetType(eng::Image::Type::Filled);
  gauge.SetFillMethod(eng::Image::FillMethod::Horizontal);
  view.expGaugeImage = gauge;
  view.expText = Caption(ownedBody, "ExpText", {0.0f, GaugeY}, {SideWidth, GaugeHeight}, 28.0f);
  constexpr float ButtonY = -OwnedStateHeight * 0.5f + 45.0f;
  // Two buttons and one Gap make up the full 600. With a Gap of 20 they are 290 wide and centred
  // at -155 and 155, so they run from -300 to -10 and from 10 to 300.
  constexpr eng::Vector2 ButtonSize{(SideWidth - Gap) * 0.5f, 90.0f};
  constexpr float ButtonX = (ButtonSize.x + Gap) * 0.5f;
  // The button's own text is empty because it carries two lines of its own: the caption above and
  // the price below.
  eng::Button& levelUp = UIPopupLook::TextButton(ownedBody, "LevelUp", {-ButtonX, ButtonY}, ButtonSize, "", Palette::Confirm, [self] {
    if (self) self->OnClickLevelUp();
  });
  Caption(levelUp.GetTransform(), "Caption", {0.0f, 18.0f}, {ButtonSize.x - Gap, 40.0f}, 28.0f).SetText(texts.Get("CONTEXT_LEVEL_UP"));
  UIPriceTag& price = UIPriceTag::Create(levelUp.GetTransform(), "Gold", {0.0f, -20.0f}, {ButtonSize.x - Gap, 40.0f}, 28.0f,
                                         Palette::Gold);
  price.ShowCurrency(PriceType::Gold);
  // The view writes straight into the tag's amount label, so RefreshSelectedCard can put either
  // the cost or MAX there.
  view.upgradeGoldText = price.amountText;
  UIPopupLook::TextButton(ownedBody, "Use", {ButtonX, ButtonY}, ButtonSize, texts.Get("CONTEXT_USE_CARD"), Palette::Secondary, [self] {
    if (self) self->OnClickUse();
  });
  view.unlockedStateObj.emplace_back(owned.GetGameObject());
  eng::Text& notOwned = Caption(s, "NotOwnedState", {}, {}, 32.0f, Palette::Caption);
  // Takes the same band as OwnedState. The two belong to opposite state lists, and
  // RefreshSelectedCard shows one as it hides the other.
  AlongTop(notOwned.Rect(), ownedTop, OwnedStateHeight);
  notOwned.SetText(texts.Get("CONTEXT_NOT_OWNED_CARD"));
  view.lockedStateObj.emplace_back(notOwned.GetGameObject());

  // The screen's spinner, over the collection until the first fill and while an upgrade is on its way.
  eng::Image& spinner = eng::UIBuilder::CreateImage("Spinner", columnView.GetTransform(), {}, {90.0f, 90.0f}, Palette::Spinner);
  spinner.SetRaycastTarget(false);
  auto& loading = object.AddComponent<UIScopeLoading>();
  loading.requestType = "UpgradeCardReq";
  // SetSpinner reaches the spinner through this scope, so both use the same object. Its parent is
  // the scroll window, not the moving column, so it stays in place while the cards scroll and
  // takes no room among the grids.
  loading.spinner = spinner.GetGameObject();
  view.loading = loading;
  return view;
}
