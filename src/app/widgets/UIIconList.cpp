/*
 * Rebuilds the list at each Bind, drawing on the items that Clear has just recycled.
 */
#include "app/widgets/UIIconList.h"

void UIIconList::Bind(const std::vector<std::shared_ptr<eng::Sprite>>& icons) {
  Clear();
  for (const auto& sprite : icons) {
    if (sprite) CreateItem().Bind(sprite);
  }
}
