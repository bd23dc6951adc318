#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/Card.h"
#include "foundation/events/EventClasses.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/ui/GraphicRaycaster.h"
#include "screens/cards/UICardListItem.h"

namespace eng {
class Canvas;
class Template;
}  // namespace eng

// A pooled, sortable, selectable list of card tiles. Items are never destroyed: cleared ones wait
// inactive, their card reset, for the next fill. Selection is announced through event assets that
// several lists may share, so a selection in one list clears the others (Multi lists excepted).
class UICardList : public eng::Component {
 public:
  enum class SortOrder { None = 0, Ascend = 1, Descend = 2 };
  // Single: at most one selected. Multi: any number. Click: nothing stays selected, each
  // selection only raises the event.
  enum class Selection { Single = 0, Multi = 1, Click = 2 };
  using Validator = std::function<bool(UICardListItem&)>;
  using ItemAction = std::function<void(UICardListItem&)>;

  // Seconds of real time between two items of a spread first fill.
  static constexpr double LazyStep = 0.05;

  std::shared_ptr<const eng::Template> itemTemplate;
  // Set before the list wakes: it hears its own onSelected from then on.
  std::shared_ptr<UICardListEvent> onSelected;
  std::shared_ptr<UICardListEvent> onDeselected;
  bool deselectable = false;
  Selection selection = Selection::Single;
  // Optional: shown while the list has no item. The list then also leaves its parent's layout
  // (through its LayoutElement, when it has one), so the line takes the empty grid's place.
  eng::Handle<eng::GameObject> emptyStateObj;

  const std::shared_ptr<UICardListEvent>& SelectEvent() const { return onSelected; }
  const std::shared_ptr<UICardListEvent>& DeselectEvent() const { return onDeselected; }
  // Asked only when the player taps an item that is not selected yet.
  void SetSelectValidator(Validator validator) { _selectValidator = std::move(validator); }
  UICardListItem* SelectedItem() const;
  std::vector<UICardListItem*> SelectedItems() const;

  // Replaces every item with one per card (Core::Card::Null skipped), sorted when an order is
  // set. A lazy first fill of an active list makes one item at once and the rest one per
  // LazyStep; later fills reuse recycled items and bind at once.
  void Bind(std::vector<Core::Card> sources, bool lazy = false, ItemAction callback = nullptr);
  // One more item, unsorted; a null card shows the item's null state.
  UICardListItem& Add(const Core::Card& card);
  void Clear();

  UICardListItem* Find(const std::function<bool(const UICardListItem&)>& match) const;
  bool Select(int index);
  bool Select(const std::string& id);
  // The tap form: asks the validator, toggles when deselectable. False for an item not in the list
  // and for a refused one.
  bool Select(UICardListItem* item, bool byClick);
  bool Contains(const UICardListItem& item) const;
  bool IsSelected(const UICardListItem& item) const;
  void Foreach(const ItemAction& action) const;
  // The item under the pointer; null when none.
  UICardListItem* Raycast(const eng::PointerEventData& data) const;

  SortOrder GetSortOrder() const { return _sortOrder; }
  void SetSortOrder(SortOrder order);
  void Sort();
  // Orders two cards as the sort does: true when a goes before b.
  static bool Before(SortOrder order, const Core::Card& a, const Core::Card& b);

  std::vector<UICardListItem*> Items() const;
  std::size_t Count() const { return _items.size(); }
  std::size_t RecycledCount() const { return _recycleItems.size(); }
  bool IsBindingLazily() const { return _coLazy.IsRunning(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowEmptyState();
  eng::Routine CoLazy(std::vector<Core::Card> sources, ItemAction callback);
  UICardListItem& CreateItem();
  void BindItem(const Core::Card& card, const ItemAction& callback);
  void SelectInternal(UICardListItem& item);
  void DeselectInternal(UICardListItem& item);
  void DeselectAll();
  void OnSharedSelected(UICardListItem& item);

  std::vector<eng::Handle<UICardListItem>> _items;
  std::vector<eng::Handle<UICardListItem>> _recycleItems;
  std::vector<eng::Handle<UICardListItem>> _selectedItems;
  eng::Handle<eng::GraphicRaycaster> _raycaster;
  eng::Handle<eng::Canvas> _canvas;
  eng::Coroutine _coLazy;
  SortOrder _sortOrder = SortOrder::None;
  Validator _selectValidator;
  EventSubscription _sharedSelection;
};
