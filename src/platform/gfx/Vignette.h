#pragma once

#include <memory>

#include "platform/gfx/Color.h"
#include "platform/gfx/Renderer2D.h"

namespace eng {

// A full-screen darkening toward the edges, drawn over the world and under the UI.
class Vignette {
 public:
  float intensity = 0.0f;   // 0: none, 1: edges fully coloured
  float smoothness = 0.4f;  // width of the fade, 0..1 of the way from centre to corner
  Color color = Color::black;

  void Draw(Renderer2D& output) const;

 private:
  mutable std::shared_ptr<Texture> _mask;
  mutable float _maskSmoothness = -1.0f;
};

// The post-processing settings of a scene: effects it may carry (only a vignette here).
class VolumeProfile {
 public:
  Vignette* GetVignette() { return _hasVignette ? &_vignette : nullptr; }
  Vignette& AddVignette() {
    _hasVignette = true;
    return _vignette;
  }

 private:
  Vignette _vignette;
  bool _hasVignette = false;
};

}  // namespace eng
