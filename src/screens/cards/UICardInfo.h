#pragma once

#include <memory>
#include <type_traits>

#include "app/resources/ResourceLoader.h"
#include "app/widgets/UIIconList.h"
#include "foundation/core/Card.h"
#include "foundation/events/GameEvent.h"
#include "foundation/presentation/CardColorPalette.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Lifetime.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "screens/cards/IDragArea.h"

// A card tile: picture, name, cost, level, experience gauge, lock and not-owned states, tier
// colours and hero attribute icons, all drawn from one card. An owned card has an id; a card
// without one is a card type the player does not own yet. Taps and drags go to the drag area when
// one is set; otherwise drags scroll the enclosing scroll view.
class UICardInfo : public eng::Component,
                   public eng::IPointerClickHandler,
                   public eng::IBeginDragHandler,
                   public eng::IDragHandler,
                   public eng::IEndDragHandler {
 public:
  // Required: the card picture. Every other part may be left out of a template.
  eng::Handle<eng::Image> cardImage;
  eng::Handle<eng::GameObject> levelObj;
  eng::Handle<eng::Text> nameText;
  eng::Handle<eng::Text> levelText;
  eng::Handle<eng::Text> costText;
  eng::Handle<eng::GameObject> expObj;
  eng::Handle<eng::Image> expGauge;
  eng::Handle<eng::Gradient> bgImage;
  eng::Handle<eng::Text> expText;
  std::shared_ptr<const CardColorPalette> colorPalette;
  eng::Handle<eng::GameObject> levelUpAvailableObj;
  eng::Handle<UIIconList> attrIconList;
  eng::Handle<eng::GameObject> lockObj;
  eng::Handle<eng::GameObject> unownedObj;
  eng::Handle<eng::Text> unlockTierText;

  const Core::Card& Source() const { return _source; }
  // The tile's own rectangle, looked up once; null when it has none.
  eng::RectTransform* Rect();

  // A component that outlives the tile or not: it is asked only while it lives. Null: none.
  template <class Area>
    requires std::is_base_of_v<IDragArea, Area> && std::is_base_of_v<eng::Object, Area>
  void SetDragArea(Area* area) {
    _dragArea = area;
    _dragAreaAlive = area != nullptr ? area->Lifetime() : eng::LifetimeToken();
  }
  void SetDragArea(std::nullptr_t) {
    _dragArea = nullptr;
    _dragAreaAlive = {};
  }

  // Stores the card, stops a running shake, sets the rotation and scale back and redraws.
  void Bind(const Core::Card& card);
  // Forgets the card without redrawing.
  void Clear() { _source = Core::Card::Null; }
  // Wobbles without end until the next Bind; the tile's particle effects go dark meanwhile.
  void Shake();
  // The running shake's tween id; 0 when none runs.
  int ShakeTween() const { return _shakeTween; }

  void OnPointerClick(eng::PointerEventData& data) override;
  void OnBeginDrag(eng::PointerEventData& data) override;
  void OnDrag(eng::PointerEventData& data) override;
  void OnEndDrag(eng::PointerEventData& data) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void Refresh();
  IDragArea* DragArea() const { return _dragAreaAlive.IsAlive() ? _dragArea : nullptr; }

 private:
  void OnCardUpdated(const Core::Card& card);
  void ShowPicture();

  Core::Card _source;
  eng::Handle<eng::ScrollRect> _scrollRect;
  IDragArea* _dragArea = nullptr;
  eng::LifetimeToken _dragAreaAlive;
  eng::Handle<eng::RectTransform> _rect;
  bool _rectLooked = false;
  int _shakeTween = 0;
  ResourceLoader::RequestPtr _cardImageRequest;
  EventSubscription _cardUpdated;
};
