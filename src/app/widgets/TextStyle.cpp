#include "app/widgets/TextStyle.h"

#include "app/widgets/FontMaterialPool.h"

void TextStyle::Apply(eng::Text* text) const {
  if (text == nullptr) return;
  const std::shared_ptr<const TextStyle> self = weak_from_this().lock();
  FontMaterialPool* pool = self ? FontMaterialPool::Instance() : nullptr;
  const std::shared_ptr<const eng::Font>& font = text->GetFont();
  if (auto shared = pool != nullptr ? pool->FindMaterial(font, self) : nullptr) {
    text->SetSharedMaterial(std::move(shared));
  } else {
    text->SetOutlineColor(eng::Color::FromColor32(outlineColor.ToColor32()));
    text->SetOutlineWidth(outlineWidth);
    if (pool != nullptr) {
      std::shared_ptr<const eng::TextMaterial> made = text->SharedMaterial();
      pool->Register(font, self, made);
      // Taken back as shared, so a later outline change on this text copies instead of restyling
      // every text of the pair.
      text->SetSharedMaterial(std::move(made));
    }
  }
  text->SetCharacterSpacing(characterSpacing);
}
