/*
 * Runs a swap of one offered card for a card of the chosen deck slot. Show stores the card and
 * forces a slot notification, which fills the deck row. A tap on a deck card, or a drop of the
 * offered tile on one, sends the swap request; nothing moves between the decks here until the
 * deckChanged event arrives. That event closes the popup at once after a drop, or first plays an
 * exchange of the two tiles after a tap.
 */
#include "screens/decks/UIDeckChangePopup.h"

#include <vector>

#include "app/ui/ScreenZones.h"
#include "app/ui/UIPopupLook.h"
#include "app/widgets/UIFitInParent.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizationUtils.h"
#include "foundation/utils/TweenUtils.h"
#include "net/GameClient.h"
#include "net/Session.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UIBuilder.h"
#include "screens/decks/DeckLook.h"
#include "screens/decks/UIDeck.h"
#include "screens/modes/ModeRequests.h"

void UIDeckChangePopup::Show(int slot, const Core::Card& card) {
  // Subscribed once, so a second Show does not make each event arrive twice. This has to come
  // before the forced notification at the end, which fills the row through OnSlotChanged.
  if (!_initialized) {
    _initialized = true;
    _slotListener = selectedSlot->Subscribe([this](const int& value) { OnSlotChanged(value); });
    _listeners.Add(cardSelected->Subscribe<&UIDeckChangePopup::OnCardSelected>(this));
    _listeners.Add(EventBus::Instance().deckChanged.Subscribe<&UIDeckChangePopup::OnDeckChanged>(this));
  }
  GetGameObject().SetActive(true);
  _cardSchema = card;
  _overlappedCard = {};
  _removedCard = {};
  if (UICardInfo* tile = cardInfo.Get()) {
    tile->Bind(card);
    tile->SetDragArea(this);
    // Off the panel so that it can be dragged anywhere, but shrunk and placed with it where a
    // narrow screen shrinks the panel.
    if (const eng::Transform* panel = GetTransform().Find("Panel")) {
      // With the panel shrunk to 0.5, the tile gets scale 0.5 and y -130 instead of -260.
      const float scale = panel->LocalScale().x;
      tile->GetTransform().SetLocalScale({scale, scale, 1.0f});
      tile->GetTransform().SetLocalPosition({0.0f, CardInfoY * scale, 0.0f});
    }
  }
  // Forced because the slot may equal the value already held, such as the initial 0, and the row
  // still has to be filled.
  selectedSlot->SetValueAndForceNotify(slot);
}

void UIDeckChangePopup::OnDestroy() {
  _slotListener.Dispose();
  _listeners.Clear();
}

void UIDeckChangePopup::OnSlotChanged(int slot) {
  Session* session = Session::Instance();
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  if (session == nullptr) return;
  std::vector<Core::Card> cards = UIDeck::DeckCards(*session, slot);
  // A missing balance or a size of zero or less gives 0, which turns the padding below off.
  const std::size_t deckSize = balance != nullptr && balance->DeckSize() > 0 ? static_cast<std::size_t>(balance->DeckSize()) : 0;
  // Fills a short deck with Null cards so that the row keeps its full length: 6 cards in a deck of
  // 8 get two Null entries. A longer deck is not cut.
  if (cards.size() < deckSize) cards.resize(deckSize, Core::Card::Null);
  if (UICardList* list = cardList.Get()) {
    list->Bind(std::move(cards));
    list->Foreach([](UICardListItem& item) { item.Shake(); });
  }
  if (eng::Text* label = averageCostText.Get()) {
    label->SetText(LocalizationUtils::Format("CONTEXT_AVERAGE_COST", session->CalcAverageCardCost(slot)));
  }
}

void UIDeckChangePopup::SendSwap(const Core::Card& removed) {
  ModeRequests::Sent(GameClient::Instance().SwapCard(selectedSlot->Value(), _cardSchema._id, removed._id));
}

void UIDeckChangePopup::OnCardSelected(UICardListItem& item) {
  // A card of the same type as the offered one is no swap, and after a deck change further taps
  // are ignored.
  if (_changed || item.Source().type == _cardSchema.type) return;
  // Kept for OnDeckChanged, which needs to know which tile to trade places with the new card.
  _removedCard = eng::Handle<UICardInfo>(&item);
  SendSwap(item.Source());
}

// The drag area receives the rectangle that was touched; comparing addresses lets the handlers
// react to the offered tile alone.
bool UIDeckChangePopup::IsOwnTile(const eng::RectTransform& rect) {
  UICardInfo* tile = cardInfo.Get();
  return tile != nullptr && tile->Rect() == &rect;
}

void UIDeckChangePopup::OnBeginDrag(eng::RectTransform& rect, eng::PointerEventData& /*data*/) {
  if (!IsOwnTile(rect)) return;
  // Forgets the target of an earlier drag, so a drop over empty space cannot reuse it.
  _overlappedCard = {};
  _dragging = true;
  _originalSrcPos = rect.GetTransform().Position();
}

void UIDeckChangePopup::OnDrag(eng::RectTransform& rect, eng::PointerEventData& data) {
  if (!IsOwnTile(rect)) return;
  eng::Transform& tile = rect.GetTransform();
  // The popups' canvas is an overlay: its world units are screen pixels.
  tile.SetPosition({data.position.x, data.position.y, tile.Position().z});
  const UICardList* list = cardList.Get();
  UICardInfo* hovered = list != nullptr ? list->Raycast(data) : nullptr;
  // Tweens start only when the tile under the pointer changes, not on each move. Moving from one
  // tile to another shrinks the first and enlarges the second; staying over empty space compares
  // null with null and returns.
  if (hovered == _overlappedCard.Get()) return;
  if (UICardInfo* previous = _overlappedCard.Get()) eng::Tweens::Scale(previous->GetTransform(), 1.0f, HoverSeconds);
  _overlappedCard = eng::Handle<UICardInfo>(hovered);
  if (hovered != nullptr) eng::Tweens::Scale(hovered->GetTransform(), HoverScale, HoverSeconds);
}

// The drop is settled in OnPointerClick, which also clears _dragging.
void UIDeckChangePopup::OnEndDrag(eng::RectTransform& /*rect*/, eng::PointerEventData& /*data*/) {}

// Handles both the drop and a plain tap. Over a deck card it sends the swap and leaves the tile
// there; after a drag that ended elsewhere the tile glides back to where it started; a tap without
// a drag does nothing.
void UIDeckChangePopup::OnPointerClick(eng::RectTransform& rect, eng::PointerEventData& /*data*/) {
  if (!IsOwnTile(rect)) return;
  if (UICardInfo* overlapped = _overlappedCard.Get()) {
    SendSwap(overlapped->Source());
  } else if (_dragging) {
    eng::Tweens::Move(rect.GetTransform(), _originalSrcPos, ReturnSeconds);
  }
  _dragging = false;
}

void UIDeckChangePopup::OnDeckChanged(const DeckChangeEventData& /*data*/) {
  _changed = true;
  // After a drop the new card already lies on its target, so there is no exchange to play.
  if (_overlappedCard) {
    Close();
    return;
  }
  UICardInfo* removed = _removedCard.Get();
  UICardInfo* tile = cardInfo.Get();
  if (removed == nullptr || tile == nullptr) return;

  // The deck list would pull the removed card back into its row.
  if (UICardList* list = cardList.Get()) {
    for (eng::LayoutGroup* layout : list->GetGameObject().GetComponents<eng::LayoutGroup>()) layout->SetEnabled(false);
  }
  // Out of the row and under the popup's root, where the offered tile also sits. The offered tile
  // is then made the last sibling, to be drawn over the removed one as they cross.
  removed->GetTransform().SetParent(&GetTransform(), true);
  tile->GetTransform().SetAsLastSibling();
  // Both positions are read before either tween starts, so each tile heads for the place the other
  // one held.
  const eng::Vector3 tilePos = tile->GetTransform().Position();
  const eng::Vector3 removedPos = removed->GetTransform().Position();
  eng::Tweens::Move(tile->GetTransform(), removedPos, SwapSeconds);
  eng::Tweens::Move(removed->GetTransform(), tilePos, SwapSeconds);
  // The callback runs after the tweens' 0.5 seconds, when the popup may be gone; the handle then
  // tests false and nothing is closed.
  const eng::Handle<UIDeckChangePopup> self(this);
  TweenUtils::Sequence<eng::Tweens>()
      .AppendInterval(SwapSeconds)
      .AppendCallback([self] {
        if (self) self->Close();
      })
      .SetTarget(*this);
}

void UIDeckChangePopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    UIPopupLook::FullScreen(root);
    auto& popup = root.AddComponent<UIDeckChangePopup>();
    popup.closeWhenClickBackground = true;
    popup.useDefaultBackground = true;
    const Localization& texts = Localization::Current();

    eng::Image& panel = UIPopupLook::Panel(root.GetTransform(), "Panel", {0.0f, 0.0f}, {1500.0f, 820.0f});
    eng::Transform& body = panel.GetTransform();
    UIPopupLook::Label(body, "Title", {0.0f, 350.0f}, {1200.0f, 80.0f}, 48.0f, UIPopupLook::TitleColor)
        .SetText(texts.Get("CONTEXT_DECK_CHANGE"));
    UIPopupLook::Label(body, "Guide", {0.0f, 280.0f}, {1400.0f, 60.0f}, 32.0f).SetText(texts.Get("CONTEXT_DECK_CHANGE_GUIDE"));
    popup.averageCostText = UIPopupLook::Label(body, "AverageCost", {520.0f, 350.0f}, {400.0f, 60.0f}, 32.0f);

    // The row raises the popup's own cardSelected, the same event that Show subscribes to, so taps
    // reach OnCardSelected.
    popup.cardList = DeckLook::DeckRow(body, "DeckList", {0.0f, 60.0f}, popup.cardSelected);
    // Clear of the panel's sides, where the row would otherwise reach.
    if (auto* fit = popup.cardList->GetComponent<UIFitInParent>()) fit->margin = ScreenZones::Gap;
    // The new card sits on the popup's root, above the deck row, so it can be dragged anywhere.
    popup.cardInfo = DeckLook::Tile(root.GetTransform(), "CardInfo", {0.0f, CardInfoY});
  });
}
