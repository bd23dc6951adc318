#pragma once

#include "foundation/ViewType.h"
#include "platform/anim/Tween.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Observable.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/RectTransform.h"

// One entry of the bottom menu: a tap changes to its view; the entry of the current view shows
// pressed and punches its icon when it becomes current.
class UIMainMenuItem : public eng::Component, public eng::IPointerClickHandler {
 public:
  static constexpr float FadeSeconds = 0.5f;

  ViewType type = ViewType::None;
  // The current view type, as ViewManager keeps it; not owned.
  eng::Observable<int>* currentView = nullptr;
  eng::Handle<eng::CanvasGroup> normalState;
  eng::Handle<eng::CanvasGroup> pressedState;
  eng::Handle<eng::RectTransform> iconObj;

  // From the menu's initialisation until its cleanup: follows currentView.
  void Initialize();
  void CleanUp() { _following.Dispose(); }
  void Refresh();

  void OnPointerClick(eng::PointerEventData& data) override;

 protected:
  void OnEnable() override { Refresh(); }
  void OnDestroy() override { CleanUp(); }

 private:
  bool IsCurrent() const;
  void FadeStates(float normal, float pressed);

  eng::Tween _normalFade;
  eng::Tween _pressedFade;
  eng::Tween _punch;
  eng::Subscription _following;
};
