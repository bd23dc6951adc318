#pragma once

#include <memory>
#include <vector>

#include "app/resources/UISkeletonCardImage.h"
#include "foundation/core/Card.h"
#include "foundation/events/EventClasses.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Text.h"
#include "screens/cards/UICardDetailDescription.h"

// The selected card's name, role, short description and animated picture. Until a card is
// selected it shows only its placeholder.
class UICardDescription : public eng::Component {
 public:
  eng::Handle<UISkeletonCardImage> cardImage;
  eng::Handle<eng::Text> nameText;
  eng::Handle<eng::Text> roleText;
  eng::Handle<eng::Text> descText;
  // Set before the panel wakes.
  std::shared_ptr<UICardListEvent> selected;
  eng::Handle<UICardDetailDescription> detailDescription;
  std::vector<eng::Handle<eng::GameObject>> contexts;
  eng::Handle<eng::GameObject> loading;

  // The info button: opens or closes the detailed description of this card.
  void OnClickInfo();
  const Core::Card& Card() const { return _card; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnSelected(UICardListItem& item);
  void OnCardUpdated(const Core::Card& card);
  void SetContextsShown(bool shown);
  void Redraw();

  Core::Card _card = Core::Card::Null;
  EventSubscriptions _listeners;
};
