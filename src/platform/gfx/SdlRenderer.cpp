/*
 * Draws textured or plain quads and triangles through an SDL_Renderer, uploading each texture on
 * its first use. DrawQuad sends upright quads of one colour to SDL's rectangle copies and fills,
 * and passes the others to DrawTriangles. Both get their native texture from Prepare, which keeps
 * uploads by texture id with a weak reference to the owner. EndFrame drops uploads whose owner is
 * gone, once enough have gathered. The clip set by SetClip is shared state that both draw methods
 * check first.
 */
#include "platform/gfx/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace eng {

namespace {

SDL_BlendMode ToSdl(BlendMode blend) {
  switch (blend) {
    case BlendMode::Alpha: return SDL_BLENDMODE_BLEND;
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply: return SDL_BLENDMODE_MUL;
    case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
  }
  return SDL_BLENDMODE_BLEND;
}

// The tolerance applies to pixels when corners are compared and to fractions of the texture when
// coordinates are.
bool Near(float a, float b) { return std::fabs(a - b) < 1e-3f; }

SDL_Vertex ToSdl(const Vertex& v) {
  return SDL_Vertex{{v.x, v.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer) {}

// Frees nothing: the derived destructor has already run by now and may have destroyed the
// SDL_Renderer, so the uploads must be released there.
SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::ReleaseUploads() {
  for (auto& [id, upload] : _uploads) SDL_DestroyTexture(upload.texture);
  _uploads.clear();
}

void SdlRenderer::BeginFrame(Color clearColor) {
  _drawCalls = 0;
  // Drops a clip left over from the previous frame, along with its empty flag, which would
  // otherwise suppress every draw.
  SetClip(std::nullopt);
  const Color32 c = clearColor.ToColor32();
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
  SDL_RenderClear(_renderer);
}

void SdlRenderer::EndFrame() {
  SDL_RenderPresent(_renderer);
  if (_uploads.size() >= _pruneThreshold) PruneUploads();
}

// Looks for owners that have expired. Erasing returns the next iterator, so the loop advances by
// hand only when it keeps an entry.
void SdlRenderer::PruneUploads() {
  for (auto it = _uploads.begin(); it != _uploads.end();) {
    if (it->second.owner.expired()) {
      SDL_DestroyTexture(it->second.texture);
      it = _uploads.erase(it);
    } else {
      ++it;
    }
  }
  // Prune again once the live set has doubled: amortised O(1) per upload.
  _pruneThreshold = std::max<std::size_t>(64, _uploads.size() * 2);
}

void SdlRenderer::SetClip(std::optional<PixelRect> clip) {
  _clip = clip;
  // An empty rectangle means that nothing may be drawn. It is not handed to SDL; the flag makes
  // the draw methods return early instead.
  _clipEmpty = clip && (clip->width <= 0 || clip->height <= 0);
  if (clip && !_clipEmpty) {
    const SDL_Rect r{clip->x, clip->y, clip->width, clip->height};
    SDL_RenderSetClipRect(_renderer, &r);
  } else {
    SDL_RenderSetClipRect(_renderer, nullptr);
  }
}

// Returns the native texture for a draw, creating it on the first call for this id. Pixels and
// filter mode are read only then, so later calls reuse what was uploaded.
SDL_Texture* SdlRenderer::Prepare(const Texture& texture, Color32 color, BlendMode blend) {
  auto it = _uploads.find(texture.Id());
  if (it == _uploads.end()) {
    const int w = texture.Width();
    const int h = texture.Height();
    SDL_Texture* native = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (native == nullptr) throw std::runtime_error(std::string("cannot upload a texture: ") + SDL_GetError());
    // The software target is ARGB8888: converting once here keeps every blit on the fast path.
    std::vector<std::uint8_t> converted(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, texture.Pixels().Data(), texture.Pixels().Pitch(),
                      SDL_PIXELFORMAT_ARGB8888, converted.data(), w * 4);
    SDL_UpdateTexture(native, nullptr, converted.data(), w * 4);
    SDL_SetTextureScaleMode(native, texture.Filter() == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // The weak reference lets the game drop the texture while its upload is still cached;
    // PruneUploads notices that later.
    it = _uploads.emplace(texture.Id(), Upload{texture.weak_from_this(), native}).first;
  }
  SDL_Texture* native = it->second.texture;
  // Blend mode and tint are stored on the shared native texture, so they are set again for each
  // draw; otherwise the values of the previous draw would carry over.
  SDL_SetTextureBlendMode(native, ToSdl(blend));
  SDL_SetTextureColorMod(native, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(native, color.a);
  return native;
}

// Corners come as top-left, top-right, bottom-right, bottom-left before any mirroring. The
// shortcut needs one colour and upright edges in both position and texture space.
void SdlRenderer::DrawQuad(const Texture* texture, std::span<const Vertex, 4> c, BlendMode blend) {
  if (_clipEmpty) return;
  if (texture != nullptr && (texture->Width() == 0 || texture->Height() == 0)) return;
  const bool uniformColor = c[0].color == c[1].color && c[0].color == c[2].color && c[0].color == c[3].color;
  const bool alignedPos = Near(c[0].y, c[1].y) && Near(c[3].y, c[2].y) && Near(c[0].x, c[3].x) && Near(c[1].x, c[2].x);
  const bool alignedUv = Near(c[0].v, c[1].v) && Near(c[3].v, c[2].v) && Near(c[0].u, c[3].u) && Near(c[1].u, c[2].u);
  if (!(uniformColor && alignedPos && alignedUv)) {
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(texture, c, kIndices, blend);
    return;
  }
  // Under Opaque even a transparent colour overwrites the target, so only the blended modes may
  // skip it.
  if (c[0].color.a == 0 && blend != BlendMode::Opaque) return;
  const float x0 = std::min(c[0].x, c[1].x);
  const float y0 = std::min(c[0].y, c[3].y);
  // Each edge snaps to its nearest pixel on its own: quads that share an edge (the cut tiles of a
  // repeated texture) meet without the gap that the software renderer's separate truncation of
  // position and size leaves.
  const float left = std::round(x0);
  const float top = std::round(y0);
  // The size is the difference of two rounded edges: x from 10.4 to 15.6 gives left 10 and width
  // 6, and a neighbour starting at 15.6 begins at 16.
  const SDL_FRect dst{left, top, std::round(x0 + std::fabs(c[1].x - c[0].x)) - left,
                      std::round(y0 + std::fabs(c[3].y - c[0].y)) - top};
  if (dst.w <= 0.0f || dst.h <= 0.0f) return;
  ++_drawCalls;
  if (texture == nullptr) {
    const Color32 col = c[0].color;
    SDL_SetRenderDrawBlendMode(_renderer, ToSdl(blend));
    SDL_SetRenderDrawColor(_renderer, col.r, col.g, col.b, col.a);
    SDL_RenderFillRectF(_renderer, &dst);
    return;
  }
  SDL_Texture* native = Prepare(*texture, c[0].color, blend);
  const float tw = static_cast<float>(texture->Width());
  const float th = static_cast<float>(texture->Height());
  const float u0 = std::min(c[0].u, c[1].u);
  const float u1 = std::max(c[0].u, c[1].u);
  const float v0 = std::min(c[0].v, c[3].v);
  const float v1 = std::max(c[0].v, c[3].v);
  // Start and end are rounded separately here too: on a 64 pixel wide texture, u from 0.25 to 0.5
  // gives x 16 and width 16.
  SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)), 0, 0};
  src.w = static_cast<int>(std::lround(u1 * tw)) - src.x;
  src.h = static_cast<int>(std::lround(v1 * th)) - src.y;
  if (src.w <= 0 || src.h <= 0) return;
  int flip = SDL_FLIP_NONE;
  // Only a disagreement between the directions of position and texture mirrors the picture; when
  // both run backwards they cancel out. The source and destination rectangles were built from
  // minima and have lost this direction.
  if ((c[1].x < c[0].x) != (c[1].u < c[0].u)) flip |= SDL_FLIP_HORIZONTAL;
  if ((c[3].y < c[0].y) != (c[3].v < c[0].v)) flip |= SDL_FLIP_VERTICAL;
  if (flip == SDL_FLIP_NONE) {
    SDL_RenderCopyF(_renderer, native, &src, &dst);
  } else {
    SDL_RenderCopyExF(_renderer, native, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
}

void SdlRenderer::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                                BlendMode blend) {
  if (_clipEmpty || vertices.empty() || indices.size() < 3) return;
  if (texture != nullptr && (texture->Width() == 0 || texture->Height() == 0)) return;
  for (int i : indices) {
    // All indices are checked before anything is drawn, so a bad one throws without leaving part
    // of the mesh on the target.
    if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) throw std::out_of_range("triangle index");
  }
  std::vector<SDL_Vertex> native;
  native.reserve(vertices.size());
  for (const Vertex& v : vertices) native.push_back(ToSdl(v));
  SDL_Texture* tex = nullptr;
  if (texture != nullptr) {
    // The tint travels in the vertices, so the texture's own modulation goes back to white,
    // clearing what an earlier quad may have set.
    tex = Prepare(*texture, Color32(255, 255, 255, 255), blend);
  } else {
    SDL_SetRenderDrawBlendMode(_renderer, ToSdl(blend));
  }
  ++_drawCalls;
  SDL_RenderGeometry(_renderer, tex, native.data(), static_cast<int>(native.size()), indices.data(),
                     static_cast<int>(indices.size() / 3 * 3));
}

Bitmap SdlRenderer::ReadPixels() {
  Bitmap image(Width(), Height());
  if (image.Empty()) return image;
  if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.Data(), image.Pitch()) != 0) {
    throw std::runtime_error(std::string("cannot read the frame: ") + SDL_GetError());
  }
  return image;
}

}  // namespace eng
