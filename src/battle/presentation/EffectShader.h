#pragma once

#include <string_view>

class EffectMaterial;

// Authoring aid for effect materials: switches the effect shader's keywords to match the
// material's properties, so that the shader skips the layers a material does not use. The running
// game never calls it; materials are stored set up.
class EffectShader {
 public:
  // "_MULTIPLY", "_ADDITION", "_RIM" and "_DISSOLVE" on exactly when their texture is assigned,
  // "_DISSOLVETHICKNESS" when the dissolve has a thickness above 0, "_USEMIPMAPBIAS" always.
  static void SetupMaterial(EffectMaterial& material);
  static void SetKeyword(EffectMaterial& material, std::string_view keyword, bool on);
};
