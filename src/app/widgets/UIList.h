#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

class UIListItem;

// Base of every list: where its items go, its scroll view and the item the player chose last.
class UIList : public eng::Component {
 public:
  enum class Selection { Single = 0, None = 1 };

  Selection selection = Selection::Single;
  // The transform that holds the items; found on first use when unset (see Content).
  eng::Handle<eng::Transform> content;

  virtual void Clear() = 0;

  // Stores the item as selected and announces it; nothing in a list without selection.
  void Select(UIListItem& item);
  UIListItem* SelectedItemBase() const { return _selectedItem.Get(); }

  // `content` when set; otherwise the content of a scroll view on this object or, else, of the
  // first one among its children; otherwise the list's own transform. Remembered in `content`.
  eng::Transform& Content();
  // Scrolls the list's scroll view, if it has one, to the top.
  void ResetScroll();
  // The list's own rectangle; null when it has none.
  eng::RectTransform* Rect();

 protected:
  virtual void OnSelect(UIListItem& item) = 0;

  eng::Handle<UIListItem> _selectedItem;

 private:
  eng::ScrollRect* FindScrollRect();

  eng::Handle<eng::RectTransform> _rect;
  eng::Handle<eng::ScrollRect> _scrollRect;
};
