/*
 * Puts a sprite into the item's icon image, if it has one.
 */
#include "app/widgets/UIIconListItem.h"

#include <utility>

void UIIconListItem::Bind(std::shared_ptr<eng::Sprite> sprite) {
  if (eng::Image* image = icon.Get()) image->SetSprite(std::move(sprite));
  Refresh();
}
