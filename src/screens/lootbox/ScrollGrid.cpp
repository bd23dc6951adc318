/*
 * Builds a scrolling list from an image that clips and a content rectangle inside it that grows
 * with its items. The caller gets the content, not the outer image, and adds items there; the
 * layout components place them.
 */
#include "screens/lootbox/ScrollGrid.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIBuilder.h"

eng::RectTransform& ScrollGrid::Create(eng::Transform& parent, const std::string& name, eng::Vector2 position,
                                       eng::Vector2 size, eng::Vector2 cell, int columns, float spacing,
                                       eng::Color background) {
  eng::Image& view = eng::UIBuilder::CreateImage(name, parent, position, size, background);
  view.GetGameObject().AddComponent<eng::RectMask>();
  eng::RectTransform& content = eng::UIBuilder::CreateRect("Content", view.GetTransform());
  // Stretched along the top edge with its pivot there, so added height extends downwards and the
  // first row stays at the top.
  content.Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {}, {0.0f, 0.0f});
  auto& grid = content.GetGameObject().AddComponent<eng::GridLayoutGroup>();
  grid.SetCellSize(cell);
  grid.SetSpacing({spacing, spacing});
  grid.SetPadding({spacing, spacing, spacing, spacing});
  // The column count is fixed, so further items add rows. The width has to hold them: six cells of
  // 200 with spacing 20 need 6 * 200 + 5 * 20 + 2 * 20 = 1340.
  grid.SetConstraint(eng::GridLayoutGroup::Constraint::FixedColumnCount);
  grid.SetConstraintCount(columns);
  grid.SetChildAlignment(eng::TextAnchor::UpperCenter);
  // Without this the content would keep its height of zero and there would be nothing to scroll.
  // Two rows of 260 with spacing 20 give 2 * 260 + 20 + 2 * 20 = 580.
  content.GetGameObject().AddComponent<eng::ContentSizeFitter>().SetVerticalFit(
      eng::ContentSizeFitter::FitMode::PreferredSize);
  auto& scroll = view.GetGameObject().AddComponent<eng::ScrollRect>();
  scroll.SetContent(&content);
  scroll.SetHorizontal(false);
  return content;
}
