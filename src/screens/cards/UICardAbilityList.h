#pragma once

#include <memory>
#include <vector>

#include "foundation/core/Card.h"
#include "foundation/events/EventClasses.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "screens/cards/UICardAbilityListItem.h"

// The selected card's stats, one row each; heroes show their numbers at the card's level, spells
// only tier and cost.
class UICardAbilityList : public eng::Component {
 public:
  // Set before the list is enabled.
  std::shared_ptr<UICardListEvent> cardSelected;

  const Core::Card& Card() const { return _card; }
  const std::vector<eng::Handle<UICardAbilityListItem>>& Items() const { return _items; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnCardSelected(UICardListItem& item);
  void OnCardUpdated(const Core::Card& card);
  void Redraw(bool punch);
  void Hide(std::size_t from);

  Core::Card _card = Core::Card::Null;
  std::vector<eng::Handle<UICardAbilityListItem>> _items;
  EventSubscriptions _listeners;
};
