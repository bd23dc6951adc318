#pragma once

#include "platform/anim/Tween.h"
#include "platform/engine/Component.h"
#include "platform/math/Vector3.h"

// A persistent piece of the main scene's HUD, shown and hidden by the screens, optionally sliding
// in from the side. UIWidgetManager initializes every widget once and hides it.
class UIWidget : public eng::Component {
 public:
  enum class Slide { None = 0, FromLeft = 1, FromRight = 2, FromTop = 3, FromBottom = 4 };

  // How far off its rest position a sliding widget waits while hidden.
  static constexpr float SlideDistance = 1000.0f;

  Slide slide = Slide::None;
  float slideDuration = 0.5f;

  bool Initialized() const { return _initialized; }
  // Where the widget rests while shown: its local position when it was initialized.
  eng::Vector3 OriginalPos() const { return _originalPos; }
  // Where a slide starts and a hide ends.
  eng::Vector3 SlidePosition() const;

  // Once: OnInitialize, then the current local position becomes the rest position.
  void Initialize();
  void Show();
  void Hide();
  void CleanUp() { OnCleanup(); }

 protected:
  virtual void OnShow() = 0;
  virtual void OnHide() = 0;
  virtual void OnInitialize() = 0;
  // Also runs when the widget is destroyed and for every widget when the manager goes, so it runs
  // more than once: it must tolerate that.
  virtual void OnCleanup() = 0;

  void OnDestroy() override { CleanUp(); }

 private:
  bool _initialized = false;
  eng::Vector3 _originalPos;
  eng::Tween _slideTween;
};
