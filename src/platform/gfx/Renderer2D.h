#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/gfx/Color.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Texture.h"

namespace eng {

enum class BlendMode { Alpha, Additive, Multiply, Opaque };

// A corner of a drawn shape in output pixels: origin at the top left, y pointing down. `u`, `v`
// are 0..1 across the texture; the colour multiplies the texture.
struct Vertex {
  float x = 0.0f;
  float y = 0.0f;
  float u = 0.0f;
  float v = 0.0f;
  Color32 color{255, 255, 255, 255};
};

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const PixelRect&) const = default;
};

enum class RendererKind { Window, Offscreen, Null };

// What the engine draws with. Three backends: a window, an offscreen surface (software, the same
// pixels on every run, no video driver needed) and null (draws nothing, for logic tests).
class Renderer2D {
 public:
  virtual ~Renderer2D() = default;

  virtual RendererKind Kind() const = 0;
  // The output size in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  virtual void BeginFrame(Color clearColor) = 0;
  // Shows the frame (window) and releases uploads of textures that no longer exist.
  virtual void EndFrame() = 0;

  // Drawing is cut to this rectangle until it is reset with none.
  virtual void SetClip(std::optional<PixelRect> clip) = 0;
  virtual std::optional<PixelRect> Clip() const = 0;

  // A quad with corners in order top-left, top-right, bottom-right, bottom-left of the texture (a
  // mirrored quad lists them mirrored). No texture draws the vertex colours alone.
  virtual void DrawQuad(const Texture* texture, std::span<const Vertex, 4> corners, BlendMode blend) = 0;
  // Triangles: three indices each into `vertices`.
  virtual void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                             BlendMode blend) = 0;

  // The pixels of the frame drawn so far (the null backend gives a blank image of its size).
  virtual Bitmap ReadPixels() = 0;
  // Throws std::runtime_error when the file cannot be written.
  void SaveScreenshot(const std::string& path) { ReadPixels().SavePng(path); }

  // Draw calls since the last BeginFrame.
  std::uint64_t DrawCalls() const { return _drawCalls; }

  // Convenience: an axis-aligned rectangle of `texture` (whole texture when `uv` is unset).
  void DrawRect(const Texture* texture, float x, float y, float width, float height, Color32 color,
                BlendMode blend = BlendMode::Alpha);

 protected:
  std::uint64_t _drawCalls = 0;
};

// The window backend. Needs a video driver (SDL_VIDEODRIVER picks it). Throws std::runtime_error
// when no window can be made.
std::unique_ptr<Renderer2D> CreateWindowRenderer(const std::string& title, int width, int height, bool vsync = true);
// The offscreen backend: a software renderer drawing into memory.
std::unique_ptr<Renderer2D> CreateOffscreenRenderer(int width, int height);
std::unique_ptr<Renderer2D> CreateNullRenderer(int width, int height);

}  // namespace eng
