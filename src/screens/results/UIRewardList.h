#pragma once

#include <vector>

#include "app/widgets/UIListT.h"
#include "foundation/core/GameResource.h"
#include "screens/results/UIRewardListItem.h"

// The granted resources of a reward, a mail or a product, one item each in order.
class UIRewardList : public UIListT<UIRewardListItem> {
 public:
  static constexpr std::string_view ItemTemplateName = "UI/UIRewardListItem";

  void Bind(const std::vector<Core::GameResource>& rewards);

  // A row of items under parent, made from the built-in item template.
  static UIRewardList& Create(eng::Transform& parent, eng::Vector2 position, eng::Vector2 size);
  static void RegisterItemTemplate();
  static std::shared_ptr<const eng::Template> ItemTemplate();
};
