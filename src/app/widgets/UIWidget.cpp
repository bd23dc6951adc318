/*
 * Moves a widget between its rest position and a point 1000 units to the side, or just switches
 * its object when it has no slide. Initialize must come first, because both ends of the slide are
 * derived from the position it records.
 */
#include "app/widgets/UIWidget.h"

#include "platform/anim/Tweens.h"
#include "platform/engine/Handle.h"

eng::Vector3 UIWidget::SlidePosition() const {
  // Every slide is horizontal: from the top and from the bottom move sideways too.
  switch (slide) {
    case Slide::FromLeft:
    case Slide::FromTop:
      return _originalPos + eng::Vector3(-SlideDistance, 0.0f, 0.0f);
    case Slide::FromRight:
    case Slide::FromBottom:
      return _originalPos + eng::Vector3(SlideDistance, 0.0f, 0.0f);
    case Slide::None:
      break;
  }
  return _originalPos;
}

void UIWidget::Initialize() {
  if (_initialized) return;
  OnInitialize();
  _initialized = true;
  // Read after OnInitialize, so a position set there becomes the rest position.
  _originalPos = GetTransform().LocalPosition();
}

void UIWidget::Show() {
  GetGameObject().SetActive(true);
  OnShow();
  if (slide == Slide::None) return;
  eng::Transform& transform = GetTransform();
  eng::Tweens::Kill(transform);
  transform.SetLocalPosition(SlidePosition());
  _slideTween = eng::Tweens::LocalMove(transform, _originalPos, slideDuration);
}

void UIWidget::Hide() {
  OnHide();
  if (slide == Slide::None) {
    GetGameObject().SetActive(false);
    return;
  }
  // A show still sliding in would fight the slide out.
  _slideTween.Kill();
  // A handle, because the object may be gone when the tween ends; until then it stays active.
  eng::Handle<eng::GameObject> object(GetGameObject());
  _slideTween = eng::Tweens::LocalMove(GetTransform(), SlidePosition(), slideDuration).OnComplete([object] {
    if (object) object->SetActive(false);
  });
}
