/*
 * Builds a scrolling column from two nested objects: a masked background image that carries the
 * scroll rect, and a content rect whose height follows the items stacked in it. Create returns the
 * content, so a caller that needs the view takes the content's parent. ItemRoot prepares item
 * roots with the preferred size that the layout reads.
 */
#include "screens/mail/ScrollColumn.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIBuilder.h"

eng::RectTransform& ScrollColumn::Create(eng::Transform& parent, const std::string& name, eng::Vector2 position,
                                         eng::Vector2 size, float spacing, eng::Color background) {
  eng::Image& view = eng::UIBuilder::CreateImage(name, parent, position, size, background);
  view.GetGameObject().AddComponent<eng::RectMask>();
  eng::RectTransform& content = eng::UIBuilder::CreateRect("Content", view.GetTransform());
  // Anchored along the view's top edge with a top pivot, so the content is as wide as the view and
  // grows downward.
  content.Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {}, {0.0f, 0.0f});
  auto& column = content.GetGameObject().AddComponent<eng::VerticalLayoutGroup>();
  column.SetSpacing(spacing);
  column.SetPadding({spacing, spacing, spacing, spacing});
  column.SetChildAlignment(eng::TextAnchor::UpperCenter);
  column.SetChildForceExpandWidth(false);
  column.SetChildForceExpandHeight(false);
  // The content starts with zero height; without the fitter there would be nothing to scroll.
  content.GetGameObject().AddComponent<eng::ContentSizeFitter>().SetVerticalFit(
      eng::ContentSizeFitter::FitMode::PreferredSize);
  auto& scroll = view.GetGameObject().AddComponent<eng::ScrollRect>();
  scroll.SetContent(&content);
  scroll.SetHorizontal(false);
  return content;
}

void ScrollColumn::ItemRoot(eng::GameObject& root, eng::Vector2 size) {
  root.AddComponent<eng::RectTransform>().SetSizeDelta(size);
  root.AddComponent<eng::CanvasGroup>();
  auto& layout = root.AddComponent<eng::LayoutElement>();
  layout.SetPreferredSize(eng::RectTransform::Axis::Horizontal, size.x);
  layout.SetPreferredSize(eng::RectTransform::Axis::Vertical, size.y);
}
