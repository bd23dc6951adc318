/*
 * Answers one size question about an object by polling its active, enabled components that
 * implement ILayoutElement. The getters share the Query template and differ in the value they read
 * and in how they finish the answer. Nothing is cached, so each call walks the components again.
 */
#include "platform/ui/LayoutElement.h"

#include <algorithm>

namespace eng {

namespace {

template <class Read>
float Query(const GameObject& object, Read read, float fallback) {
  float best = -1.0f;
  bool handSet = false;
  for (Component* component : object.GetComponents<Component>()) {
    if (!component->IsActiveAndEnabled()) continue;
    const auto* element = dynamic_cast<const ILayoutElement*>(component);
    if (element == nullptr) continue;
    const float v = read(*element);
    // A negative value is no opinion, even from a LayoutElement, so an unset hand size leaves the
    // other answers standing.
    if (v < 0.0f) continue;
    if (dynamic_cast<const LayoutElement*>(component) != nullptr) {
      // The first hand-set value replaces even a larger one: 200 from a graphic and 50 by hand
      // give 50.
      if (!handSet) best = v;
      else best = std::max(best, v);
      handSet = true;
    } else if (!handSet) {
      best = std::max(best, v);
    }
  }
  return best < 0.0f ? fallback : best;
}

}  // namespace

float LayoutUtility::GetMinSize(const GameObject& object, RectTransform::Axis axis) {
  return Query(object, [axis](const ILayoutElement& e) { return e.MinSize(axis); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const GameObject& object, RectTransform::Axis axis) {
  const float preferred = Query(object, [axis](const ILayoutElement& e) { return e.PreferredSize(axis); }, 0.0f);
  // Layout groups clamp between minimum and preferred, so preferred must never be the smaller.
  return std::max(preferred, GetMinSize(object, axis));
}

float LayoutUtility::GetFlexibleSize(const GameObject& object, RectTransform::Axis axis) {
  return Query(object, [axis](const ILayoutElement& e) { return e.FlexibleSize(axis); }, 0.0f);
}

bool LayoutUtility::IsIgnored(const GameObject& object) {
  const LayoutElement* element = object.GetComponent<LayoutElement>();
  return element != nullptr && element->IsActiveAndEnabled() && element->IgnoreLayout();
}

}  // namespace eng
