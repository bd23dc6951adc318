/*
 * Moves the texture offset each frame and writes it to the image, while two view events switch the
 * image's object on and off. Awake finds the image and subscribes; Start only sizes the rectangle.
 * For a background bound to a view, the changed event hides the image, and the changing event
 * settles its visibility once the slide reaches ShowRatio.
 */
#include "app/widgets/UIBackground.h"

#include "app/widgets/UIExtensionss.h"
#include "foundation/events/EventBus.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

void UIBackground::Awake() {
  if (!_image) _image = GetComponent<eng::RawImage>();
  ApplyUv();
  if (eng::RawImage* image = _image.Get()) image->GetGameObject().SetActive(view == ViewType::None);
  // Kept while the image is hidden (possibly with this very object): the view events bring it back.
  EventBus& bus = EventBus::Instance();
  _listening.Add(bus.viewChanging.Subscribe<&UIBackground::OnViewChanging>(this));
  _listening.Add(bus.viewChanged.Subscribe<&UIBackground::OnViewChanged>(this));
}

void UIBackground::Start() {
  if (!_rect) _rect = GetComponent<eng::RectTransform>();
  if (!_parentRect) _parentRect = GetComponentInParent<eng::RectTransform>();
  eng::RectTransform* rect = _rect.Get();
  eng::RectTransform* parent = _parentRect.Get();
  if (rect == nullptr || parent == nullptr) return;
  // A square as wide as the diagonal covers the rectangle at any rotation.
  const auto corners = parent->GetLocalCorners();
  // Corners 0 and 2 are opposite, so a parent of 300 by 400 gives a side of 500.
  const float side = eng::Vector3::Distance(corners[0], corners[2]);
  rect->SetSizeDelta({side, side});
}

void UIBackground::Update() {
  // Scaled by the frame time, so a scroll of 0.1 moves a tenth of the texture per second at any
  // frame rate.
  offset = offset + scroll * eng::Time::DeltaTime();
  ApplyUv();
}

void UIBackground::ApplyUv() {
  if (eng::RawImage* image = _image.Get()) image->SetUvRect(eng::Rect(offset, repeatCount));
}

void UIBackground::OnViewChanged(const ViewChangeEventData& /*change*/) {
  if (view == ViewType::None) return;
  if (eng::RawImage* image = _image.Get()) image->GetGameObject().SetActive(false);
}

void UIBackground::OnViewChanging(const ViewChangeEventData& change) {
  if (view == ViewType::None || change.ratio < ShowRatio) return;
  eng::RawImage* image = _image.Get();
  if (image == nullptr) return;
  eng::GameObject& object = image->GetGameObject();
  const bool wasShown = object.ActiveSelf();
  const bool shown = change.next == view;
  object.SetActive(shown);
  // Fades only on the step from hidden to shown. Later events of the same slide find the image
  // active; restarting there would throw its alpha back to 0 each time.
  if (shown && !wasShown) {
    _fade.Kill();
    UIExtensionss::SetAlpha(*image, 0.0f);
    _fade = eng::Tweens::Fade(*image, 1.0f, FadeInSeconds);
  }
}
