/*
 * Switches the main scene between its views and keeps the camera in step. Initialize collects the
 * child views and subscribes to the login and connection events; ChangeView then stores the new
 * type in a shared variable, tells the other views to hide, raises viewChanged, shows the new view
 * and either slides or cuts to it. viewChanging reports the progress, and Ready follows once the
 * view has arrived. Initialize has to run before ChangeView, which finds its views in the list
 * made there. Cleanup releases the listeners before a scene change and again on destruction.
 */
#include "app/views/ViewManager.h"

#include <exception>
#include <string>

#include "app/ui/UIMessagePopup.h"
#include "app/views/AspectUtils.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "foundation/presentation/PresentationTables.h"
#include "net/Session.h"
#include "platform/core/Log.h"
#include "platform/engine/DataAssets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

namespace {

// Views out of play wait here, far below the screen.
constexpr eng::Vector3 ParkedPosition{0.0f, -10000.0f, 0.0f};

struct CurrentViewAsset {
  eng::Observable<int> value{static_cast<int>(ViewType::None)};
};

}  // namespace

ViewManager* ViewManager::Instance() {
  if (!_instance) _instance = eng::Object::FindObjectOfType<ViewManager>(true);
  return _instance.Get();
}

// Unlike Instance, this does not search the scene, so it is cheap and gives None until some
// manager has been reached.
ViewType ViewManager::CurrentViewType() {
  ViewManager* manager = _instance.Get();
  return manager ? manager->CurrentView() : ViewType::None;
}

// Registers the asset on first use; the count check keeps later calls from registering a second
// one, so they share the same value.
eng::Observable<int>& ViewManager::CurrentViewVariable() {
  if (eng::DataAssets::Count<CurrentViewAsset>() == 0) {
    eng::DataAssets::Register<CurrentViewAsset>([] { return std::make_shared<CurrentViewAsset>(); });
  }
  return eng::DataAssets::LoadAll<CurrentViewAsset>().front()->value;
}

ViewType ViewManager::CurrentView() const { return static_cast<ViewType>(CurrentViewVariable().Value()); }

float ViewManager::ScreenHeight() const {
  const eng::RectTransform* rect = canvas.Get();
  return rect ? rect->SizeDelta().y : 1080.0f;
}

void ViewManager::Awake() {
  if (!_instance) _instance = this;
  if (!settings) {
    settings = eng::Resources::Load<ViewSettings>(PresentationTables::ResourceName("ViewSettings"));
    // Falls back to default settings, so they are set from here on even without the asset.
    if (!settings) settings = std::make_shared<ViewSettings>();
  }
}

void ViewManager::OnDestroy() { Cleanup(); }

void ViewManager::Initialize() {
  _mainCamera = eng::Camera::Main();
  _views.clear();
  // Inactive children have to be found too: MainView::Create, for one, leaves its object off.
  for (View* view : GetComponentsInChildren<View>(true)) _views.emplace_back(view);
  for (const auto& view : _views) {
    view->GetGameObject().SetActive(false);
    view->Initialize();
  }
  // The variable is not a member of the manager, so a type left in it earlier is cleared here.
  // Otherwise ChangeView could take the first view for the current one and return.
  CurrentViewVariable().SetValue(static_cast<int>(ViewType::None));
  _listeners.Clear();
  EventBus& bus = EventBus::Instance();
  _listeners.Add(bus.loginSucceed.Subscribe([this] { OnLoginSucceed(); }));
  _listeners.Add(bus.connectFailed.Subscribe([this] { OnReconnectFailed(); }));
  if (eng::Camera* camera = _mainCamera.Get()) camera->SetOrthographicSize(AspectUtils::GetDefaultOrthographicSize());
}

View* ViewManager::FindView(ViewType type) const {
  for (const auto& view : _views) {
    if (view && view->Type() == type) return view.Get();
  }
  return nullptr;
}

// Forcing the view that is already current raises viewChanged and calls Show again, but does not
// hide or move it.
void ViewManager::ChangeView(ViewType next, bool force) {
  if (!force) {
    if (next == CurrentView()) return;
    const Session* session = Session::Instance();
    if (session && session->IsEmptyName()) return;
  }
  // Recomputed at each change, so a resized window is picked up here. A 1920 x 1080 screen gives
  // 5.4, a 1440 x 1080 one 7.2.
  if (eng::Camera* camera = _mainCamera.Get()) camera->SetOrthographicSize(AspectUtils::GetDefaultOrthographicSize());

  const ViewType prev = CurrentView();
  // Set before the views and listeners are told, so whatever they call reads the new type from
  // CurrentView, as ApplyCameraPose does below.
  CurrentViewVariable().SetValue(static_cast<int>(next));
  const eng::Handle<View> prevView = FindView(prev);
  const eng::Handle<View> nextView = FindView(next);

  // Copied: a view's handler may not change the list, but the loop must not depend on it.
  const auto views = _views;
  for (const auto& view : views) {
    if (!view) continue;
    const ViewType type = view->Type();
    if (type != next) view->Hide();
    // A third view caught by an interrupted slide is moved out of sight. The previous one keeps
    // its place, since TransitionView starts from there.
    if (type != next && type != prev) view->GetTransform().SetLocalPosition(ParkedPosition);
  }

  EventBus::Instance().viewChanged.Raise({prev, next, 0.0f});

  if (!nextView) {
    eng::Log::Platform(eng::LogLevel::Error, "no view of type " + std::to_string(static_cast<int>(next)));
    return;
  }
  nextView->GetGameObject().SetActive(true);
  nextView->Show();

  if (prevView == nextView) return;

  // Two slides at once would fight over the positions. The stopped one does not reach its closing
  // Ready call.
  StopCoroutine(_coTransition);
  _coTransition = {};
  // Shop after Card slides; entering the battle cuts in the second branch; leaving it, or showing
  // the first view when there is no previous one, cuts in the last.
  if (prevView && prev != ViewType::Battle && next != ViewType::Battle) {
    _coTransition = StartCoroutine(TransitionView(prevView, nextView));
  } else if (next == ViewType::Battle) {
    nextView->GetTransform().SetLocalPosition(eng::Vector3::zero);
    nextView->Ready();
    SetActiveOnly(ViewType::Battle);
    // A cut still reports one finished step, so listeners that follow the ratio reach their end
    // state.
    RaiseViewChanging(prev, next, 1.0f);
  } else {
    if (prevView) {
      prevView->GetGameObject().SetActive(false);
      prevView->GetTransform().SetLocalPosition({0.0f, -ScreenHeight(), 0.0f});
    }
    nextView->GetTransform().SetLocalPosition(eng::Vector3::zero);
    nextView->Ready();
    RaiseViewChanging(prev, next, 1.0f);
  }
  // Runs without waiting for the slide, so the camera takes the new pose at once.
  ApplyCameraPose();
}

eng::Routine ViewManager::TransitionView(eng::Handle<View> prevView, eng::Handle<View> nextView) {
  const float height = ScreenHeight();
  const ViewType prev = prevView->Type();
  const ViewType next = nextView->Type();
  // A higher view rises from below and pushes the old one up; going back slides the other way.
  const bool rising = static_cast<int>(prev) < static_cast<int>(next);
  const eng::Vector3 nextStart{0.0f, rising ? -height : height, 0.0f};
  const eng::Vector3 prevTarget{0.0f, rising ? height : -height, 0.0f};
  nextView->GetTransform().SetLocalPosition(nextStart);
  // Where an interrupted slide left it.
  const eng::Vector3 prevStart = prevView->GetTransform().LocalPosition();

  const float duration = settings ? settings->TransitionDuration() : 0.0f;
  float elapsed = 0.0f;
  // The pass that takes elapsed beyond duration is the last, so t ends a little over 1: 0.31 of
  // 0.3 seconds gives about 1.03, and viewChanging carries that ratio as it is.
  while (elapsed <= duration) {
    elapsed += eng::Time::DeltaTime();
    // A zero duration counts as arrived, which avoids the division.
    const float t = duration > 0.0f ? elapsed / duration : 1.0f;
    // The handles are tested in each pass because a view may be destroyed while the coroutine
    // waits for the next frame.
    if (prevView) prevView->GetTransform().SetLocalPosition(eng::Vector3::Lerp(prevStart, prevTarget, t));
    if (nextView) nextView->GetTransform().SetLocalPosition(eng::Vector3::Lerp(nextStart, eng::Vector3::zero, t));
    RaiseViewChanging(prev, next, t);
    co_await eng::NextFrame();
  }
  // The old view stays active until the slide is over, as it is on screen until then.
  SetActiveOnly(next);
  if (nextView) nextView->Ready();
}

void ViewManager::SetActiveOnly(ViewType type) {
  for (const auto& view : _views) {
    if (view) view->GetGameObject().SetActive(view->Type() == type);
  }
}

void ViewManager::ApplyCameraPose() {
  eng::Camera* camera = _mainCamera.Get();
  if (!camera || !settings) return;
  const ViewSettings::CameraSetting pose = settings->GetCameraSetting(CurrentView());
  // The position is applied even for a view without a pose; the rotation has its own test below.
  camera->GetTransform().SetPosition(pose.position);
  const eng::Quaternion& r = pose.rotation;
  // A view without a pose has an all-zero rotation, which is no rotation at all.
  if (r.x != 0.0f || r.y != 0.0f || r.z != 0.0f || r.w != 0.0f) camera->GetTransform().SetRotation(r);
}

void ViewManager::RaiseViewChanging(ViewType prev, ViewType next, float ratio) {
  EventBus::Instance().viewChanging.Raise({prev, next, ratio});
}

void ViewManager::ChangeScene(std::string_view sceneName) {
  // Views and listeners let go before the load, so events raised during it do not reach them.
  if (ViewManager* manager = Instance()) manager->Cleanup();
  eng::SceneManager::LoadScene(sceneName);
}

void ViewManager::Cleanup() {
  // The list is kept, so a second call runs the views' OnCleanUp again.
  for (const auto& view : _views) {
    if (view) view->CleanUp();
  }
  _listeners.Clear();
}

void ViewManager::OnLoginSucceed() {
  if (View* view = FindView(CurrentView())) {
    view->Refresh();
  } else {
    // At the first login no view is current. Forced, because a new player's empty name would
    // otherwise block the lobby, where the name is asked for.
    ChangeView(ViewType::Main, true);
  }
}

void ViewManager::OnReconnectFailed() {
  try {
    // The callback captures nothing and ChangeScene is static, so the answer works without this
    // manager.
    UIMessagePopup::Confirm(Localization::Current().Get("CONTEXT_RECONNECT_FAIL"),
                            [](UIMessagePopup::Result) { ChangeScene("bootstrap"); });
  } catch (const std::exception& e) {
    // Without the popup the player could not leave: go back to the title at once.
    eng::Log::Platform(eng::LogLevel::Error, std::string("the reconnection notice failed: ") + e.what());
    ChangeScene("bootstrap");
  }
}
