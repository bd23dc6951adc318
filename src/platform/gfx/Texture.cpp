/*
 * Holds drawable pixels under an id of their own; loaded files, the shared white texture and
 * silhouettes all come out of Create.
 */
#include "platform/gfx/Texture.h"

namespace eng {

namespace {
std::uint64_t NextTextureId() {
  static std::uint64_t next = 0;
  return ++next;
}
}  // namespace

Texture::Texture(Bitmap pixels, FilterMode filter) : _pixels(std::move(pixels)), _filter(filter), _id(NextTextureId()) {}

std::shared_ptr<Texture> Texture::Create(Bitmap pixels, FilterMode filter) {
  // The constructor is private, where std::make_shared cannot reach it.
  return std::shared_ptr<Texture>(new Texture(std::move(pixels), filter));
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, FilterMode filter) {
  return Create(Bitmap::Load(path), filter);
}

const std::shared_ptr<Texture>& Texture::White() {
  static const std::shared_ptr<Texture> white = Create(Bitmap(1, 1, Color32(255, 255, 255, 255)), FilterMode::Point);
  return white;
}

// Built on the first call and kept, as nothing here changes the pixels after construction. Alpha
// stays: (200, 30, 10, 128) becomes (255, 255, 255, 128).
const std::shared_ptr<Texture>& Texture::Silhouette() const {
  if (!_silhouette) {
    Bitmap mask = _pixels;
    std::uint8_t* p = mask.Data();
    const std::size_t bytes = static_cast<std::size_t>(mask.Pitch()) * static_cast<std::size_t>(mask.Height());
    for (std::size_t i = 0; i < bytes; i += 4) p[i] = p[i + 1] = p[i + 2] = 255;
    _silhouette = Create(std::move(mask), _filter);
  }
  return _silhouette;
}

}  // namespace eng
