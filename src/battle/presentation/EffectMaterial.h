#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Texture.h"
#include "platform/math/Vector2.h"

// The settings an effect's shader draws with: named float, colour and texture properties (a texture
// with its tiling and offset) and the shader keywords switched on. A property exists once it is set.
class EffectMaterial {
 public:
  struct TextureSlot {
    std::shared_ptr<eng::Texture> texture;
    eng::Vector2 scale{1.0f, 1.0f};
    eng::Vector2 offset{0.0f, 0.0f};
  };

  bool HasProperty(std::string_view name) const;

  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  eng::Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, eng::Color color);

  // A texture property, with or without a texture in it.
  void SetTexture(std::string_view name, std::shared_ptr<eng::Texture> texture);
  std::shared_ptr<eng::Texture> GetTexture(std::string_view name) const;
  eng::Vector2 GetTextureScale(std::string_view name) const;
  void SetTextureScale(std::string_view name, eng::Vector2 scale);
  eng::Vector2 GetTextureOffset(std::string_view name) const;
  void SetTextureOffset(std::string_view name, eng::Vector2 offset);

  void EnableKeyword(std::string_view keyword) { _keywords.emplace(keyword); }
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const { return _keywords.find(keyword) != _keywords.end(); }
  const std::set<std::string, std::less<>>& Keywords() const { return _keywords; }

 private:
  std::map<std::string, float, std::less<>> _floats;
  std::map<std::string, eng::Color, std::less<>> _colors;
  std::map<std::string, TextureSlot, std::less<>> _textures;
  std::set<std::string, std::less<>> _keywords;
};
