#pragma once

#include "foundation/singletons/Singleton.h"
#include "platform/anim/Tween.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Image.h"

// The full-screen cover of the main scene: opaque when it wakes, so the scene starts hidden until
// the main view fades it out.
class UIFader : public Singleton<UIFader> {
 public:
  eng::Handle<eng::Image> image;

  // Fades the cover's alpha to `to` over `time` seconds; a fade still running gives way.
  void Fade(float to, float time);

 protected:
  void OnAwake() override;

 private:
  eng::Tween _fade;
};
