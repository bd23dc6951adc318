#pragma once

#include "foundation/ViewType.h"
#include "platform/engine/Component.h"
#include "platform/ui/RectTransform.h"

// Base of every full-screen view of the main scene. Views live as long as the scene: a view
// change only moves, shows and hides them.
class View : public eng::Component {
 public:
  virtual ViewType Type() const = 0;
  // Reloads the view's data (after a login).
  virtual void Refresh() = 0;

  // Once, when the main scene starts: activates the view, parks it below the screen, makes it
  // fill its stretched anchors, then OnInitialize.
  void Initialize();
  // When the view manager cleans up; may come twice at a scene change.
  void CleanUp() { OnCleanUp(); }
  void Show() { OnShow(); }
  void Ready() { OnReady(); }
  void Hide() { OnHide(); }

  // OnShow: becoming the current view. OnReady: arrived on screen. OnHide: another view is
  // becoming current.
  virtual void OnInitialize() = 0;
  virtual void OnCleanUp() = 0;
  virtual void OnShow() = 0;
  virtual void OnReady() {}
  virtual void OnHide() {}

  eng::RectTransform& Rect();

 private:
  eng::RectTransform* _transform = nullptr;
};
