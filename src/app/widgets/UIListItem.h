#pragma once

#include <memory>
#include <vector>

#include "foundation/events/EventClasses.h"
#include "foundation/presentation/AssetRef.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/RectTransform.h"

class UIList;

// Base of every list item. Items of a list share its select event, so each hears every selection
// and can show whether it is the chosen one. By convention an item's Bind(source) keeps the
// record and calls Refresh.
class UIListItem : public eng::Component, public eng::IPointerClickHandler {
 public:
  // Where attached effects go; the item itself when unset.
  eng::Handle<eng::Transform> fxAttachTarget;

  // Joins a list; listens to its select event (none: the item takes no taps).
  void Initialize(UIList* parent, std::shared_ptr<UIListEvent> selectEvent);
  // Before the item waits for reuse: stops listening and returns its effects to the pool.
  void Reset();
  // An instance of the effect template under the attach target, keeping its local placement.
  void AttachFx(const TemplateRef& fx);

  // Redraws the item from its bound data.
  virtual void Refresh() = 0;

  void OnPointerClick(eng::PointerEventData& data) override;

  UIList* Parent() const { return _parent.Get(); }
  const std::shared_ptr<UIListEvent>& SelectEvent() const { return _selectEvent; }
  std::size_t FxCount() const { return _fxList.size(); }
  // Own components, looked up once; null when absent.
  eng::RectTransform* Rect();
  eng::CanvasGroup* FadeGroup();

 protected:
  virtual void OnClick() {}
  virtual void OnSelected(UIListItem& /*selected*/) {}

  void OnDestroy() override;

 private:
  void StopListening();

  eng::Handle<eng::RectTransform> _rect;
  eng::Handle<eng::CanvasGroup> _fadeGroup;
  bool _componentsCached = false;
  eng::Handle<UIList> _parent;
  std::shared_ptr<UIListEvent> _selectEvent;
  EventSubscription _selectSubscription;
  std::vector<eng::Handle<eng::GameObject>> _fxList;
};
