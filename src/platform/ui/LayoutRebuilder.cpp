/*
 * Walks the subtree three times: sizes and placement along x, the same along y, then final local
 * positions. Each walk handles a parent before its children, because a child group divides the
 * size its parent has just given it.
 */
#include "platform/ui/LayoutRebuilder.h"

#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace eng {

namespace {

void Pass(const Transform& t, RectTransform::Axis axis) {
  const GameObject& go = t.GetGameObject();
  if (!go.ActiveInHierarchy()) return;
  // Fitters run before groups, so children are placed inside the fitted size.
  for (ContentSizeFitter* fitter : go.GetComponents<ContentSizeFitter>()) {
    if (fitter->Enabled()) fitter->Fit(axis);
  }
  for (LayoutGroup* group : go.GetComponents<LayoutGroup>()) {
    if (group->Enabled()) group->SetLayout(axis);
  }
  for (std::size_t i = 0; i < t.ChildCount(); ++i) Pass(t.GetChild(i), axis);
}

// Unlike Pass, this also visits inactive objects.
void Positions(const Transform& t) {
  const GameObject& go = t.GetGameObject();
  if (RectTransform* rect = go.GetComponent<RectTransform>()) rect->ApplyLayout();
  for (std::size_t i = 0; i < t.ChildCount(); ++i) Positions(t.GetChild(i));
}

}  // namespace

void LayoutRebuilder::Rebuild(RectTransform& root) {
  const Transform& t = root.GetTransform();
  Pass(t, RectTransform::Axis::Horizontal);
  Pass(t, RectTransform::Axis::Vertical);
  Positions(t);
}

}  // namespace eng
