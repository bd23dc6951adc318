/*
 * Keeps a list with at most one entry per font and style pair. Both are compared as pointers, so
 * two styles with equal values in separate objects get separate materials.
 */
#include "app/widgets/FontMaterialPool.h"

#include <algorithm>
#include <utility>

std::shared_ptr<const eng::TextMaterial> FontMaterialPool::FindMaterial(
    const std::shared_ptr<const eng::Font>& fontAsset, const std::shared_ptr<const TextStyle>& style) const {
  for (const Data& data : _datas) {
    if (data.style == style && data.fontAsset == fontAsset) return data.material;
  }
  return nullptr;
}

void FontMaterialPool::Register(std::shared_ptr<const eng::Font> fontAsset, std::shared_ptr<const TextStyle> style,
                                std::shared_ptr<const eng::TextMaterial> material) {
  // Erased first: the lookup stops at the first match, so an older entry would hide the new one.
  std::erase_if(_datas, [&](const Data& data) { return data.style == style && data.fontAsset == fontAsset; });
  _datas.push_back(Data{std::move(fontAsset), std::move(style), std::move(material)});
}
