/*
 * Stores an effect's properties in one map per kind, so the same name may exist as a float, a
 * colour and a texture at once. Reading an absent property gives a default and does not create it;
 * writing creates it.
 */
#include "battle/presentation/EffectMaterial.h"

namespace {

// Null means absent, which keeps a missing property apart from a stored 0. The pointer leads into
// the map, so it must not outlive the material.
template <class Map>
auto Find(const Map& map, std::string_view name) -> const typename Map::mapped_type* {
  const auto found = map.find(name);
  return found == map.end() ? nullptr : &found->second;
}

}  // namespace

bool EffectMaterial::HasProperty(std::string_view name) const {
  // A texture slot counts even while its texture is null.
  return Find(_floats, name) || Find(_colors, name) || Find(_textures, name);
}

float EffectMaterial::GetFloat(std::string_view name) const {
  const float* value = Find(_floats, name);
  return value ? *value : 0.0f;
}

void EffectMaterial::SetFloat(std::string_view name, float value) { _floats.insert_or_assign(std::string(name), value); }

eng::Color EffectMaterial::GetColor(std::string_view name) const {
  const eng::Color* value = Find(_colors, name);
  return value ? *value : eng::Color::clear;
}

void EffectMaterial::SetColor(std::string_view name, eng::Color color) { _colors.insert_or_assign(std::string(name), color); }

void EffectMaterial::SetTexture(std::string_view name, std::shared_ptr<eng::Texture> texture) {
  // A new slot starts with tiling 1 and offset 0; an existing one keeps its own, so texture,
  // tiling and offset can be set in any order.
  _textures[std::string(name)].texture = std::move(texture);
}

std::shared_ptr<eng::Texture> EffectMaterial::GetTexture(std::string_view name) const {
  const TextureSlot* slot = Find(_textures, name);
  return slot ? slot->texture : nullptr;
}

eng::Vector2 EffectMaterial::GetTextureScale(std::string_view name) const {
  const TextureSlot* slot = Find(_textures, name);
  return slot ? slot->scale : eng::Vector2{1.0f, 1.0f};
}

// This creates the slot when it is absent, so HasProperty turns true although no texture is
// assigned.
void EffectMaterial::SetTextureScale(std::string_view name, eng::Vector2 scale) { _textures[std::string(name)].scale = scale; }

eng::Vector2 EffectMaterial::GetTextureOffset(std::string_view name) const {
  const TextureSlot* slot = Find(_textures, name);
  return slot ? slot->offset : eng::Vector2{};
}

void EffectMaterial::SetTextureOffset(std::string_view name, eng::Vector2 offset) {
  _textures[std::string(name)].offset = offset;
}

void EffectMaterial::DisableKeyword(std::string_view keyword) {
  // The entry is looked up first because erasing by string_view directly needs C++23. Disabling a
  // keyword that is off does nothing.
  if (const auto found = _keywords.find(keyword); found != _keywords.end()) _keywords.erase(found);
}
