/*
 * Works out an effect material's shader keywords from its properties. Each keyword it handles is
 * switched on or off explicitly, so running it again after an edit also removes keywords that no
 * longer apply.
 */
#include "battle/presentation/EffectShader.h"

#include <utility>

#include "battle/presentation/EffectMaterial.h"

namespace {

// On exactly when the material has the texture property with a texture in it.
bool HasTexture(const EffectMaterial& material, std::string_view property) {
  return material.HasProperty(property) && material.GetTexture(property) != nullptr;
}

}  // namespace

void EffectShader::SetupMaterial(EffectMaterial& material) {
  static constexpr std::pair<std::string_view, std::string_view> kLayers[] = {
      {"_MultiplyTex", "_MULTIPLY"}, {"_AdditionTex", "_ADDITION"}, {"_RimRamp", "_RIM"}};
  for (const auto& [texture, keyword] : kLayers) SetKeyword(material, keyword, HasTexture(material, texture));

  const bool dissolve = material.HasProperty("_DissolveTex");
  SetKeyword(material, "_DISSOLVE", dissolve && HasTexture(material, "_DissolveTex"));
  // An absent thickness reads as 0 and leaves the keyword off. The dissolve texture property has
  // to exist, but this test does not ask for a texture in it.
  SetKeyword(material, "_DISSOLVETHICKNESS", dissolve && material.GetFloat("_DissolveThickness") > 0.0f);
  SetKeyword(material, "_USEMIPMAPBIAS", true);
}

void EffectShader::SetKeyword(EffectMaterial& material, std::string_view keyword, bool on) {
  if (on) {
    material.EnableKeyword(keyword);
  } else {
    // Turning a keyword off that was not on is harmless.
    material.DisableKeyword(keyword);
  }
}
