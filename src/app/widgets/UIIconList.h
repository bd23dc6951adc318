#pragma once

#include <memory>
#include <vector>

#include "app/widgets/UIIconListItem.h"
#include "app/widgets/UIListT.h"

class UIIconList : public UIListT<UIIconListItem> {
 public:
  // One item per icon that is not empty, in order.
  void Bind(const std::vector<std::shared_ptr<eng::Sprite>>& icons);
};
