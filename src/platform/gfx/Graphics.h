#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Subscription.h"
#include "platform/gfx/Renderer2D.h"
#include "platform/gfx/Vignette.h"

namespace eng {

// The screen: one renderer, drawn once per frame in the engine's render stage. A frame is the
// world through the main camera (sorted renderers), the vignette, then the overlay passes (the UI
// canvases) by order. One at a time; Screen and Camera read its size.
class Graphics {
 public:
  // Hooks Render into the running engine's render stage when one runs.
  explicit Graphics(std::unique_ptr<Renderer2D> renderer);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  static Graphics* Current();

  Renderer2D& Output() { return *_renderer; }
  // Draws one frame. A drawing component that throws is reported and skipped.
  void Render();

  // Drawn after the world, by ascending order.
  Subscription AddOverlayPass(int order, std::function<void(Renderer2D&)> pass);

  void SetVolumeProfile(std::shared_ptr<VolumeProfile> profile) { _profile = std::move(profile); }
  const std::shared_ptr<VolumeProfile>& GetVolumeProfile() const { return _profile; }
  // The clear colour when no camera is enabled.
  void SetClearColor(Color color) { _clearColor = color; }

 private:
  struct Pass {
    int order;
    std::uint64_t id;
    std::function<void(Renderer2D&)> draw;
  };

  std::unique_ptr<Renderer2D> _renderer;
  std::vector<Pass> _passes;
  std::uint64_t _nextPass = 0;
  std::shared_ptr<VolumeProfile> _profile;
  Color _clearColor = Color::black;
  Subscription _hook;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace eng
