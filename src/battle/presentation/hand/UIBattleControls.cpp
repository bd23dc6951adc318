/*
 * Turns the battle's card events into card views that move between the pool, the next slot and the
 * hand slots. OnInitialize subscribes the handlers; a new card takes a view from the pool, is
 * linked to a slot and slides in, and a view that was used or merged returns to the pool at the
 * end of its tween. Handlers find a view by the card id shown in a slot, so links must be right
 * before the next event comes. The other way round, a tap sends a signal into the battle world
 * that OnShow has linked the widget to.
 */
#include "battle/presentation/hand/UIBattleControls.h"

#include <stdexcept>
#include <string>

#include "app/ui/UIAlerter.h"
#include "battle/presentation/GameObjectEntity.h"
#include "battle/presentation/ListenerGuard.h"
#include "battle/presentation/hand/HandLook.h"
#include "battle/presentation/hud/HudWidgets.h"
#include "battle/presentation/hand/UICard.h"
#include "battle/presentation/hand/UICardPool.h"
#include "battle/presentation/hand/UICardSlot.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/ECSExtensions.h"
#include "battle/simulation/components/CurrentCardBufferElement.h"
#include "battle/simulation/components/NextCardBufferElement.h"
#include "battle/simulation/components/PlayerComponent.h"
#include "battle/simulation/components/Signal.h"
#include "battle/simulation/components/UseCardSignalData.h"
#include "foundation/events/EventBus.h"
#include "foundation/utils/Tutorial.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

// Far to the right and below, so cards enter from the lower right.
const eng::Vector3 UIBattleControls::SlideOffset{1000.0f, -1000.0f, 0.0f};

namespace {

// The card buffers of the controlled player; empty when the battle has no such player.
template <class Element>
std::vector<BattleCard> ControlledCards(BattleContext& context) {
  // Returned as copies, so the callers can spawn and replace views without depending on the
  // world's buffer staying unchanged meanwhile.
  std::vector<BattleCard> cards;
  ecs::World& world = context.EntityWorld();
  const PlayerComponent player = ECSExtensions::FindPlayer(world, context.GetBattle().ControlPlayerNo());
  // The player may be unknown, its entity already destroyed or its buffer not yet added; each case
  // counts as holding no cards.
  if (player == PlayerComponent::Null || !world.Exists(player.entity) || !world.HasBuffer<Element>(player.entity)) {
    return cards;
  }
  for (const Element& element : world.GetBuffer<Element>(player.entity)) cards.push_back(element.card);
  return cards;
}

}  // namespace

UIBattleControls& UIBattleControls::Create(eng::Transform& parent, BattleContext* context) {
  return HudWidgets::Create<UIBattleControls>(TemplateName, &RegisterTemplates, parent, context);
}

void UIBattleControls::RegisterTemplates() { HandLook::RegisterTemplates(); }

BattleContext* UIBattleControls::Context() const { return HudWidgets::Resolve(_context); }

void UIBattleControls::OnInitialize() {
  EventBus& bus = EventBus::Instance();
  // A second initialization would otherwise subscribe the handlers twice, and one event would
  // spawn two views.
  _subscriptions.Clear();
  // Card events arrive inside the battle tick: a fault of the hand is reported, never thrown into it.
  auto guarded = [this](std::string_view name, auto handler) {
    // The generic payload lets one wrapper serve events carrying an int as well as those carrying
    // a struct. The name is a view of a string literal, so it outlives the subscription.
    return [this, name, handler](const auto& payload) { GuardListener(name, [&] { (this->*handler)(payload); }); };
  };
  _subscriptions.Add(bus.controlPlayerChanged.Subscribe(guarded("UIBattleControls.OnControlPlayerChanged", &UIBattleControls::OnControlPlayerChanged)));
  _subscriptions.Add(bus.viewChanged.Subscribe(guarded("UIBattleControls.OnViewChanged", &UIBattleControls::OnViewChanged)));
  _subscriptions.Add(bus.cardCreated.Subscribe(guarded("UIBattleControls.OnCardCreated", &UIBattleControls::OnCardCreated)));
  _subscriptions.Add(bus.nextCardCreated.Subscribe(guarded("UIBattleControls.OnNextCardCreated", &UIBattleControls::OnNextCardCreated)));
  _subscriptions.Add(bus.cardFilled.Subscribe(guarded("UIBattleControls.OnCardFilled", &UIBattleControls::OnCardFilled)));
  _subscriptions.Add(bus.cardUsed.Subscribe(guarded("UIBattleControls.OnCardUsed", &UIBattleControls::OnCardUsed)));
  _subscriptions.Add(bus.cardClicked.Subscribe(guarded("UIBattleControls.OnCardClicked", &UIBattleControls::OnCardClicked)));
  _subscriptions.Add(bus.cardUseFailed.Subscribe(guarded("UIBattleControls.OnCardUseFailed", &UIBattleControls::OnCardUseFailed)));
  _subscriptions.Add(bus.cardMerged.Subscribe(guarded("UIBattleControls.OnCardMerged", &UIBattleControls::OnCardMerged)));
  _subscriptions.Add(bus.cardReplaced.Subscribe(guarded("UIBattleControls.OnCardReplaced", &UIBattleControls::OnCardReplaced)));
}

// The subscribed lambdas hold this widget's pointer, so they must be gone before the widget is.
void UIBattleControls::OnCleanup() { _subscriptions.Clear(); }

void UIBattleControls::OnShow() {
  BattleContext* context = Context();
  if (context == nullptr) return;
  ecs::World& world = context->EntityWorld();
  // The link is kept from one show to the next and made anew only when it is missing or belongs to
  // another world.
  GameObjectEntity* link = _goEntity.Get();
  if (link == nullptr) link = &GameObjectEntity::Link(GetGameObject(), world);
  // A context made since the last battle has a world of its own.
  if (link->World() != &world) link = &GameObjectEntity::Adopt(GetGameObject(), world, world.CreateEntity());
  _goEntity = link;
}

// ---- lookups ----

UICardSlot* UIBattleControls::FindEmptySlot() const {
  // Takes the first free slot in list order and skips slots that no longer exist; null means that
  // the hand is full.
  for (const auto& handle : currentCardSlots) {
    UICardSlot* slot = handle.Get();
    if (slot != nullptr && slot->Card() == nullptr) return slot;
  }
  return nullptr;
}

UICardSlot& UIBattleControls::GetNextCardSlot() const {
  // at() throws for an empty list, and a destroyed slot throws the same type below, so callers
  // have one failure to deal with.
  UICardSlot* slot = nextCardSlots.at(0).Get();
  if (slot == nullptr) throw std::out_of_range("the next card slot is gone");
  return *slot;
}

// Frees the slot and passes the view to the caller, which must link it elsewhere, as OnCardFilled
// does, or pool it, as OnCardMerged does. Null when no next slot shows that id.
UICard* UIBattleControls::DeassignCardFromNextSlot(int id) {
  for (const auto& handle : nextCardSlots) {
    UICardSlot* slot = handle.Get();
    UICard* card = slot != nullptr ? slot->Card() : nullptr;
    if (card == nullptr || card->Id() != id) continue;
    slot->Unlink();
    return card;
  }
  return nullptr;
}

UICardSlot* UIBattleControls::FindAssignedSlot(const BattleCard& card) const {
  return FindSlotOfCard(currentCardSlots, card.id);
}

UICardSlot* UIBattleControls::FindSlotOfCard(const std::vector<eng::Handle<UICardSlot>>& slots, int id) const {
  for (const auto& handle : slots) {
    UICardSlot* slot = handle.Get();
    if (slot != nullptr && slot->Card() != nullptr && slot->Card()->Id() == id) return slot;
  }
  return nullptr;
}

// Searches the widget's descendants and not the slots, because a card flying off after use is in
// no slot any more.
std::vector<UICard*> UIBattleControls::LiveCards() const {
  std::vector<UICard*> live;
  const UICardPool* pool = cardPool.Get();
  for (UICard* card : GetComponentsInChildren<UICard>(true)) {
    // Idle cards sit under the pool, which is itself under the widget, so they are told apart by
    // ancestry.
    if (pool != nullptr && card->GetTransform().IsChildOf(pool->GetTransform())) continue;
    live.push_back(card);
  }
  return live;
}

// Both players' cards raise the same events; this filter keeps the other side's out of the hand.
// It returns the context it checked, so the caller goes on with the same one.
BattleContext* UIBattleControls::Controlled(int playerNo) const {
  BattleContext* context = Context();
  if (context == nullptr || context->GetBattle().ControlPlayerNo() != playerNo) return nullptr;
  return context;
}

UICard& UIBattleControls::SpawnCard(const BattleCard& card, BattleContext& context) {
  UICardPool* pool = cardPool.Get();
  UICard* view = pool != nullptr ? pool->Spawn() : nullptr;
  // Covers a missing pool as well as a pool that gave no view.
  if (view == nullptr) throw std::logic_error("no card view to show card " + std::to_string(card.id));
  // Moving the view out from under the pool is what makes LiveCards count it.
  view->GetTransform().SetParent(&GetTransform(), false);
  view->Refresh(card, context.GetBattle());
  return *view;
}

// Reaches only cards in slots; OnViewChanged collects those in flight separately.
void UIBattleControls::ClearAllSlots() {
  for (const auto& slot : currentCardSlots) {
    if (slot) slot->Clear();
  }
  for (const auto& slot : nextCardSlots) {
    if (slot) slot->Clear();
  }
}

// ---- card events ----

void UIBattleControls::OnCardCreated(const BattleCard& card) {
  BattleContext* context = Controlled(card.playerNo);
  if (context == nullptr) return;
  UICardSlot* slot = FindEmptySlot();
  // Checked before spawning, so a full hand takes no view from the pool. The card is passed over
  // silently here, while OnCardFilled treats a full hand as an error.
  if (slot == nullptr) return;
  UICard& view = SpawnCard(card, *context);
  // Linking at once occupies the slot, so the next card of the same deal finds the one after it.
  view.Link(*slot);
  // A test battle skips the slide: the card takes its slot's place and scale immediately.
  if (context->GetBattle().Type() == BattleType::Test) {
    const eng::Transform& place = slot->Rect().GetTransform();
    view.GetTransform().SetPosition(place.Position());
    view.GetTransform().SetLocalScale(place.LocalScale());
    return;
  }
  const eng::Vector3 from = GetNextCardSlot().Rect().GetTransform().Position() + SlideOffset;
  // The first argument grows with the slot, 0 for slot 0 and 0.3 for slot 3, so the cards of one
  // deal do not move as one.
  view.Slide(static_cast<float>(slot->SlotIndex()) * 0.1f, from, false);
}

void UIBattleControls::OnNextCardCreated(const BattleCard& card) {
  BattleContext* context = Controlled(card.playerNo);
  if (context == nullptr) return;
  UICardSlot* slot = nextCardSlots.empty() ? nullptr : nextCardSlots.front().Get();
  if (slot == nullptr) throw std::runtime_error("no empty next slot");
  UICard& view = SpawnCard(card, *context);
  view.Link(*slot);
  // The same start point that OnCardCreated uses, so all new cards come in from one place.
  view.Slide(0.0f, slot->Rect().GetTransform().Position() + SlideOffset, false);
}

void UIBattleControls::OnCardFilled(const BattleCard& card) {
  if (Controlled(card.playerNo) == nullptr) return;
  UICard* view = DeassignCardFromNextSlot(card.id);
  // The card must have been announced by nextCardCreated before; without its view, hand and battle
  // disagree, and the throw goes to the guard around the handler.
  if (view == nullptr) throw std::runtime_error("no card in next card slots");
  UICardSlot* slot = FindEmptySlot();
  if (slot == nullptr) throw std::runtime_error("no empty slot");
  view->Link(*slot);
  // Starts where the view is now, so a card still sliding into the next slot carries on from there
  // without a jump.
  view->Slide(0.0f, view->GetTransform().Position(), true);
}

void UIBattleControls::OnCardMerged(const CardMergeEventData& data) {
  if (Controlled(data.dest.playerNo) == nullptr) return;
  // The source always comes from the next slot and the destination is a card in the hand. The next
  // slot is free from here on, though the source view is still to travel.
  UICard* source = DeassignCardFromNextSlot(data.src.id);
  if (source == nullptr) throw std::runtime_error("no card in next card slots");
  UICardSlot* destSlot = FindAssignedSlot(data.dest);
  if (destSlot == nullptr) throw std::runtime_error("failed to find dest slot");

  // The callback runs half a second later, when either view may be gone, so it holds handles. The
  // card is copied because the event data is only a reference to the sender's.
  const eng::Handle<UICard> merged(source);
  const eng::Handle<UICard> target(destSlot->Card());
  const BattleCard dest = data.dest;
  eng::Sequence sequence = eng::Tweens::NewSequence();
  sequence.Append(eng::Tweens::Move(source->GetTransform(), destSlot->Rect().GetTransform().Position(), 0.5f));
  // One step: pooling the source ends this sequence, which is the source's own.
  sequence.AppendCallback([merged, target, dest] {
    if (merged) UICardPool::Return(*merged);
    UICard* card = target.Get();
    // A card used meanwhile and dealt again shows another card now.
    if (card == nullptr || card->Id() != dest.id || card->Slot() == nullptr) return;
    // Refreshed on arrival and not at the event, so the card keeps its old look until the other
    // one reaches it.
    card->Refresh(dest);
    eng::Tweens::PunchScale(card->GetTransform(), {0.1f, 0.1f, 0.1f}, 0.5f, 1, 1.0f);
  });
  // Tied to the source view, so ending that view's tweens also drops the callback, which could
  // otherwise pool the view while it shows another card.
  sequence.SetTarget(source->GetGameObject());
}

void UIBattleControls::OnCardUsed(const BattleCard& card) {
  if (Controlled(card.playerNo) == nullptr) return;
  UICardSlot* slot = FindSlotOfCard(currentCardSlots, card.id);
  if (slot == nullptr) return;
  UICard& view = *slot->Card();
  // Both ends of the link are cut before the flight: the slot can take the next card at once, and
  // a merge still on its way to this card sees that it has no slot and leaves it alone.
  slot->Unlink();
  view.Unlink();

  eng::Transform& transform = view.GetTransform();
  // Tweens may be bound to the game object or to the transform, so both are ended; one left
  // running would pull against the flight.
  eng::Tweens::Kill(view.GetGameObject());
  eng::Tweens::Kill(transform, true);  // the tap's punch, which would spring the scale back
  // Runs beside the sequence, not in it. It is over after 0.1 s, long before the sequence scales
  // the card to 0, which starts at 0.25 + 0.5 = 0.75 s and ends at 0.95 s.
  eng::Tweens::Scale(transform, 0.5f, 0.1f);
  // Without a centre object the card flies to the widget's own position.
  const eng::Vector3 to = center ? center->GetTransform().Position() : GetTransform().Position();
  const eng::Handle<UICard> flying(view);
  eng::Sequence sequence = eng::Tweens::NewSequence();
  sequence.Append(eng::Tweens::Move(transform, to, 0.25f));
  sequence.Append(eng::Tweens::PunchRotation(transform, {0.0f, 180.0f, 30.0f}, 0.5f, 3, 1.0f));
  sequence.Append(eng::Tweens::Scale(transform, 0.0f, 0.2f));
  // Pooled only once it has shrunk to nothing. The handle covers a view destroyed during the
  // flight.
  sequence.AppendCallback([flying] {
    if (flying) UICardPool::Return(*flying);
  });
  sequence.SetTarget(view.GetGameObject());

  // Raised for each card that leaves a hand slot this way; nothing here remembers whether it was
  // the first.
  EventBus::Instance().tutorialCompleted.Raise(static_cast<int>(TutorialType::UseCard));
}

void UIBattleControls::OnCardReplaced(const CardReplaceEventData& data) {
  BattleContext* context = Controlled(data.playerNo);
  if (context == nullptr) return;
  // The event names a card type, not an id, so several cards may match. They are compared with the
  // incoming type, so the buffers must already hold the new cards when the event is raised.
  for (const BattleCard& card : ControlledCards<CurrentCardBufferElement>(*context)) {
    if (card.type != data.inCard) continue;
    // The view is looked up by id, which works because the replaced card keeps the id its view
    // shows.
    if (UICardSlot* slot = FindSlotOfCard(currentCardSlots, card.id)) slot->Card()->Replace(card);
  }
  for (const BattleCard& card : ControlledCards<NextCardBufferElement>(*context)) {
    if (card.type != data.inCard) continue;
    if (UICardSlot* slot = FindSlotOfCard(nextCardSlots, card.id)) slot->Card()->Replace(card);
  }
}

void UIBattleControls::OnCardUseFailed(const CardUseFailEventData& data) {
  // The other player's failed attempts raise no alert.
  if (Controlled(data.playerNo) == nullptr) return;
  switch (data.type) {
    case CardUseFailReason::OverMaxHero: UIAlerter::Show("ALERTER_OVER_MAX_HERO"); break;
    case CardUseFailReason::NotEnoughEnergy: UIAlerter::Show("ALERTER_ENERGY_NOT_ENOUGH"); break;
  }
}

void UIBattleControls::OnCardClicked(const UICardEventData& data) {
  BattleContext* context = Context();
  if (context == nullptr || data.card == nullptr) return;
  // The context may have changed while the hand stayed visible; OnShow then links the widget to
  // the new world, so the signal does not go to the old one.
  if (!_goEntity || _goEntity->World() != &context->EntityWorld()) OnShow();
  ecs::World* world = _goEntity ? _goEntity->World() : nullptr;
  if (world == nullptr) return;
  // Only a request: the view stays in its slot until cardUsed arrives, and a refusal comes back as
  // cardUseFailed.
  Signal::Dispatch(*world, UseCardSignalData{context->GetBattle().ControlPlayerNo(), data.card->Id()});
}

void UIBattleControls::OnControlPlayerChanged(int /*playerNo*/) {
  // The hand is rebuilt from the new player's buffers by calling the creation handlers, so the old
  // cards have to free their slots first or FindEmptySlot would find none.
  ClearAllSlots();
  BattleContext* context = Context();
  if (context == nullptr) return;
  // The stored number, which the test tool set before raising the event.
  for (const BattleCard& card : ControlledCards<CurrentCardBufferElement>(*context)) OnCardCreated(card);
  for (const BattleCard& card : ControlledCards<NextCardBufferElement>(*context)) OnNextCardCreated(card);
}

void UIBattleControls::OnViewChanged(const ViewChangeEventData& change) {
  ClearAllSlots();
  // What remains after the slots are cleared includes cards in flight. LiveCards returns a
  // separate list, so moving cards back to the pool does not disturb the loop.
  for (UICard* card : LiveCards()) {
    card->Unlink();
    UICardPool::Return(*card);
  }
  // The cleanup above runs whichever way the view changes, so a battle view opens with an empty
  // hand and any other view hides it.
  if (change.next == ViewType::Battle) {
    Show();
  } else {
    Hide();
  }
}
