#pragma once

#include <string_view>
#include <vector>

#include "app/widgets/UIWidget.h"
#include "foundation/BattleCard.h"
#include "foundation/events/EventData.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"
#include "platform/math/Vector3.h"

namespace eng {
class RectTransform;
class Transform;
}  // namespace eng

class BattleContext;
class GameObjectEntity;
class UICard;
class UICardPool;
class UICardSlot;

// The controlled player's hand: the cards in hand and the next card, following the card events of
// the battle; a tap on a hand card becomes a use-card request in the battle world. It keeps no list
// of cards of its own: the slots hold what the events announced.
class UIBattleControls : public UIWidget {
 public:
  static constexpr std::string_view TemplateName = "Battle/UIBattleControls";
  static constexpr std::string_view CardTemplateName = "Battle/UICard";
  // Where a card coming into the hand starts, from the next slot.
  static const eng::Vector3 SlideOffset;

  std::vector<eng::Handle<UICardSlot>> currentCardSlots;
  std::vector<eng::Handle<UICardSlot>> nextCardSlots;
  eng::Handle<eng::RectTransform> center;
  eng::Handle<UICardPool> cardPool;

  // The battle screen's entry point: the hand built from its template under `parent` (the HUD), as
  // the widget manager will find it, and bound to `context` (null: the app's current one).
  static UIBattleControls& Create(eng::Transform& parent, BattleContext* context = nullptr);
  static void RegisterTemplates();

  // The battle the hand shows; null: BattleContext::Current(). The context must outlive the battle
  // the hand shows.
  void SetContext(BattleContext* context) { _context = context; }
  // The bound context, else the app's current one; null when there is none.
  BattleContext* Context() const;

  UICardSlot* FindEmptySlot() const;
  // Throws std::out_of_range without next slots.
  UICardSlot& GetNextCardSlot() const;
  UICard* DeassignCardFromNextSlot(int id);
  UICardSlot* FindAssignedSlot(const BattleCard& card) const;
  // Cards under the widget, pooled ones excluded: in slots and in flight.
  std::vector<UICard*> LiveCards() const;

  void OnControlPlayerChanged(int playerNo);
  void OnViewChanged(const ViewChangeEventData& change);
  void OnCardCreated(const BattleCard& card);
  void OnNextCardCreated(const BattleCard& card);
  void OnCardFilled(const BattleCard& card);
  void OnCardUsed(const BattleCard& card);
  void OnCardClicked(const UICardEventData& data);
  void OnCardUseFailed(const CardUseFailEventData& data);
  void OnCardMerged(const CardMergeEventData& data);
  void OnCardReplaced(const CardReplaceEventData& data);

 protected:
  void OnShow() override;
  void OnHide() override {}
  void OnInitialize() override;
  void OnCleanup() override;

 private:
  // Whether an event of `playerNo` is the controlled player's, in a battle the hand can show.
  BattleContext* Controlled(int playerNo) const;
  UICard& SpawnCard(const BattleCard& card, BattleContext& context);
  UICardSlot* FindSlotOfCard(const std::vector<eng::Handle<UICardSlot>>& slots, int id) const;
  void ClearAllSlots();

  BattleContext* _context = nullptr;
  eng::Handle<GameObjectEntity> _goEntity;
  EventSubscriptions _subscriptions;
};
