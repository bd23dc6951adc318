/*
 * Holds the selection and the lookups that lists share. Found components are kept in handles, and
 * a handle that is empty makes the next call search again.
 */
#include "app/widgets/UIList.h"

#include "app/widgets/UIListItem.h"

void UIList::Select(UIListItem& item) {
  if (selection == Selection::None) return;
  // Stored before the announcement, so whoever hears it already reads the new choice from the
  // list.
  _selectedItem = &item;
  OnSelect(item);
}

eng::ScrollRect* UIList::FindScrollRect() {
  if (!_scrollRect) {
    eng::ScrollRect* found = GetComponent<eng::ScrollRect>();
    if (found == nullptr) found = GetComponentInChildren<eng::ScrollRect>(true);
    _scrollRect = found;
  }
  return _scrollRect.Get();
}

eng::Transform& UIList::Content() {
  if (eng::Transform* set = content.Get()) return *set;
  eng::ScrollRect* scroll = FindScrollRect();
  eng::RectTransform* scrolled = scroll != nullptr ? scroll->Content() : nullptr;
  eng::Transform& found = scrolled != nullptr ? scrolled->GetTransform() : GetTransform();
  // From here on the choice is fixed: a scroll view added later does not move the items while this
  // transform lives.
  content = &found;
  return found;
}

void UIList::ResetScroll() {
  // Found here too: a list whose content is set in the scene never looks for its scroll view.
  if (eng::ScrollRect* scroll = FindScrollRect()) scroll->SetVerticalNormalizedPosition(1.0f);
}

eng::RectTransform* UIList::Rect() {
  if (!_rect) _rect = GetComponent<eng::RectTransform>();
  return _rect.Get();
}
