#pragma once

#include <memory>

#include "app/widgets/UIListItem.h"
#include "platform/gfx/Sprite.h"
#include "platform/ui/Image.h"

// A plain icon in a list.
class UIIconListItem : public UIListItem {
 public:
  eng::Handle<eng::Image> icon;

  void Bind(std::shared_ptr<eng::Sprite> sprite);
  // The icon is set by Bind; nothing else to redraw.
  void Refresh() override {}
};
