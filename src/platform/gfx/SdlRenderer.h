#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/gfx/Renderer2D.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

// The drawing shared by the window and offscreen backends: an SDL_Renderer with lazily uploaded
// textures. Axis-aligned quads of one colour go through the blitter; the rest through geometry.
class SdlRenderer : public Renderer2D {
 public:
  ~SdlRenderer() override;

  void BeginFrame(Color clearColor) override;
  void EndFrame() override;
  void SetClip(std::optional<PixelRect> clip) override;
  std::optional<PixelRect> Clip() const override { return _clip; }
  void DrawQuad(const Texture* texture, std::span<const Vertex, 4> corners, BlendMode blend) override;
  void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                     BlendMode blend) override;
  Bitmap ReadPixels() override;

  // Uploaded textures still held (tests check that dropped textures are released).
  std::size_t UploadCount() const { return _uploads.size(); }

 protected:
  // Takes no ownership; the derived class destroys the renderer after calling ReleaseUploads().
  explicit SdlRenderer(SDL_Renderer* renderer);
  void ReleaseUploads();
  SDL_Renderer* Native() const { return _renderer; }

 private:
  struct Upload {
    std::weak_ptr<const Texture> owner;
    SDL_Texture* texture = nullptr;
  };

  SDL_Texture* Prepare(const Texture& texture, Color32 color, BlendMode blend);
  void PruneUploads();

  SDL_Renderer* _renderer;
  std::unordered_map<std::uint64_t, Upload> _uploads;
  std::size_t _pruneThreshold = 64;
  std::optional<PixelRect> _clip;
  bool _clipEmpty = false;
};

}  // namespace eng
