/*
 * A Renderer2D that holds just a size, a clip and a draw count, so drawing code can run without
 * any output. BeginFrame resets the count and the clip, the draw methods raise the count, and
 * ReadPixels makes a new bitmap of the current size.
 */
#pragma once

#include "platform/gfx/Renderer2D.h"

namespace eng {

// Draws nothing; counts what it was asked to draw. For logic tests and servers of the game loop.
class NullRenderer final : public Renderer2D {
 public:
  NullRenderer(int width, int height) : _width(width), _height(height) {}

  RendererKind Kind() const override { return RendererKind::Null; }
  int Width() const override { return _width; }
  int Height() const override { return _height; }
  void SetSize(int width, int height) {
    _width = width;
    _height = height;
  }

  void BeginFrame(Color) override {
    _drawCalls = 0;
    _clip.reset();
  }
  void EndFrame() override {}
  void SetClip(std::optional<PixelRect> clip) override { _clip = clip; }
  std::optional<PixelRect> Clip() const override { return _clip; }
  void DrawQuad(const Texture*, std::span<const Vertex, 4>, BlendMode) override { ++_drawCalls; }
  // One call adds one, however many triangles the indices describe, and the clip has no effect on
  // the count.
  void DrawTriangles(const Texture*, std::span<const Vertex>, std::span<const int>, BlendMode) override {
    ++_drawCalls;
  }
  Bitmap ReadPixels() override { return Bitmap(_width, _height); }

 private:
  int _width;
  int _height;
  std::optional<PixelRect> _clip;
};

}  // namespace eng
