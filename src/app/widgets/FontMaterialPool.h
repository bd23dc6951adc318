#pragma once

#include <memory>
#include <vector>

#include "app/widgets/TextStyle.h"
#include "foundation/singletons/Singleton.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Text.h"

// The scene's outlined text materials, one per font and style.
class FontMaterialPool : public Singleton<FontMaterialPool> {
 public:
  struct Data {
    std::shared_ptr<const eng::Font> fontAsset;
    std::shared_ptr<const TextStyle> style;
    std::shared_ptr<const eng::TextMaterial> material;
  };

  // The material of that font and style; null when none is registered.
  std::shared_ptr<const eng::TextMaterial> FindMaterial(const std::shared_ptr<const eng::Font>& fontAsset,
                                                       const std::shared_ptr<const TextStyle>& style) const;
  // Replaces whatever that pair had.
  void Register(std::shared_ptr<const eng::Font> fontAsset, std::shared_ptr<const TextStyle> style,
                std::shared_ptr<const eng::TextMaterial> material);

  std::size_t Count() const { return _datas.size(); }

 private:
  std::vector<Data> _datas;
};
