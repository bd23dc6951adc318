#pragma once

#include <memory>

#include "foundation/core/Card.h"
#include "foundation/events/EventClasses.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Text.h"

// The long description of the selected card, opened from the description panel's info button.
class UICardDetailDescription : public eng::Component {
 public:
  static constexpr float OpenSeconds = 0.1f;

  eng::Handle<eng::Text> descText;
  // Set before the panel wakes.
  std::shared_ptr<UICardListEvent> selected;

  void Bind(const Core::Card& card);
  void OnClickClose();
  const Core::Card& Card() const { return _card; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OnSelected(UICardListItem& item);
  void Redraw();

  Core::Card _card = Core::Card::Null;
  EventSubscription _selectedListener;
};
