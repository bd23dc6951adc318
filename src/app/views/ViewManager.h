#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "app/views/View.h"
#include "foundation/events/GameEvent.h"
#include "foundation/presentation/ViewSettings.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Observable.h"
#include "platform/gfx/Camera.h"

// Owns the main scene's views, the current view type and the main camera's pose. A view change
// slides the old view out and the new one in, vertically; to and from the battle it cuts.
class ViewManager : public eng::Component {
 public:
  // The views' canvas: its height is the distance of a slide.
  eng::Handle<eng::RectTransform> canvas;
  // Slide time and camera poses; the built-in "DataAsset/ViewSettings" when not set.
  std::shared_ptr<const ViewSettings> settings;

  // The scene's manager, found on first use; null in a scene without one.
  static ViewManager* Instance();
  // The current view of the manager reached so far; None before one was reached (the title).
  static ViewType CurrentViewType();
  // The current view type as an engine-wide variable that others read and listen to.
  static eng::Observable<int>& CurrentViewVariable();

  ViewType CurrentView() const;
  float ScreenHeight() const;

  // Once, from the main scene's start-up.
  void Initialize();
  // The only way to change the view. Unless forced, nothing happens when next is the current
  // view or while the player has no name yet.
  void ChangeView(ViewType next, bool force = false);
  // Cleans up the manager, when there is one, and loads the scene.
  static void ChangeScene(std::string_view sceneName);

  View* FindView(ViewType type) const;
  // Every view's OnCleanUp, then the manager's listeners go.
  void Cleanup();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  eng::Routine TransitionView(eng::Handle<View> prevView, eng::Handle<View> nextView);
  void SetActiveOnly(ViewType type);
  void ApplyCameraPose();
  void RaiseViewChanging(ViewType prev, ViewType next, float ratio);
  void OnLoginSucceed();
  void OnReconnectFailed();

  eng::Handle<eng::Camera> _mainCamera;
  std::vector<eng::Handle<View>> _views;
  eng::Coroutine _coTransition;
  EventSubscriptions _listeners;

  static inline eng::Handle<ViewManager> _instance;
};
