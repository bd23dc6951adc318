#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "app/widgets/UIList.h"
#include "app/widgets/UIListItem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"

// A list of items of one class made from a template. Items are never destroyed by the list:
// removed ones wait inactive on a stack and the next CreateItem reuses the last one removed.
template <class T>
class UIListT : public UIList {
  static_assert(std::is_base_of_v<UIListItem, T>, "list items derive from UIListItem");

 public:
  // Shown while the list has no items (optional).
  eng::Handle<eng::GameObject> emptyStateObj;
  // What items are made from; its root (or a descendant) carries the T.
  std::shared_ptr<const eng::Template> itemTemplate;
  // Announces the chosen item to every item of the list (optional).
  std::shared_ptr<UIListEvent> selectEvent;

  // In display order.
  std::vector<T*> Items() const {
    std::vector<T*> items;
    items.reserve(_items.size());
    for (const auto& item : _items) {
      if (T* live = item.Get()) items.push_back(live);
    }
    return items;
  }
  std::size_t Count() const { return _items.size(); }
  T* SelectedItem() const { return dynamic_cast<T*>(_selectedItem.Get()); }

  // An active item at the end of the list, recycled when one waits. The caller binds its data.
  // Fails with std::logic_error when there is nothing to make one from.
  T& CreateItem() {
    T* item = PopRecycled();
    if (item == nullptr) item = &Instantiate();
    item->GetGameObject().SetActive(true);
    if (eng::CanvasGroup* fade = item->FadeGroup()) fade->SetAlpha(1.0f);
    item->Initialize(this, selection == Selection::None ? nullptr : selectEvent);
    // Named by its place at creation; later removals and sorts do not rename it.
    item->GetGameObject().SetName(std::to_string(_items.size() + 1));
    _items.emplace_back(item);
    SetEmptyState(false);
    return *item;
  }

  void Clear() override {
    while (!_items.empty()) {
      eng::Handle<T> last = _items.back();
      _items.pop_back();
      if (T* item = last.Get()) Recycle(*item);
    }
    SetEmptyState(true);
  }

  // An item that is not in the list is left alone: recycling it would hand it out twice.
  void Remove(T& item) {
    auto found = std::find_if(_items.begin(), _items.end(), [&item](const auto& h) { return h.Get() == &item; });
    if (found == _items.end()) return;
    _items.erase(found);
    Recycle(item);
    if (_items.empty()) SetEmptyState(true);
  }

  template <class Predicate>
    requires std::is_invocable_r_v<bool, Predicate&, const T&>
  void Remove(Predicate match) {
    for (std::size_t i = _items.size(); i-- > 0;) {
      T* item = _items[i].Get();
      if (item != nullptr && match(*item)) Remove(*item);
    }
  }

  template <class Action>
  void Foreach(Action action) const {
    for (T* item : Items()) action(*item);
  }

  // Redraws every item, in order.
  void Refresh() const {
    for (T* item : Items()) item->Refresh();
  }

  // Orders the items by a less-than comparison (not stable) and the display with them.
  template <class Less>
  void Sort(Less less) {
    Prune();
    std::sort(_items.begin(), _items.end(), [&less](const eng::Handle<T>& a, const eng::Handle<T>& b) {
      return less(static_cast<const T&>(*a), static_cast<const T&>(*b));
    });
    for (std::size_t i = 0; i < _items.size(); ++i) _items[i]->GetTransform().SetSiblingIndex(i);
  }

  // The first item in order that matches; null when none does.
  template <class Predicate>
  T* Find(Predicate match) const {
    for (T* item : Items()) {
      if (match(static_cast<const T&>(*item))) return item;
    }
    return nullptr;
  }

  std::size_t RecycledCount() const { return _recycleItems.size(); }

 protected:
  // The empty state shows only after a Clear or the removal of the last item. A list that wakes
  // itself calls this first.
  void Awake() override { SetEmptyState(false); }

  void OnSelect(UIListItem& item) override {
    if (selectEvent) selectEvent->Raise(item);
  }

 private:
  T* PopRecycled() {
    while (!_recycleItems.empty()) {
      eng::Handle<T> top = _recycleItems.back();
      _recycleItems.pop_back();
      // One destroyed meanwhile is gone; the next serves.
      if (T* item = top.Get()) return item;
    }
    return nullptr;
  }

  T& Instantiate() {
    if (!itemTemplate) throw std::logic_error(Name() + ": the list has no item template");
    eng::GameObject& instance = eng::Object::Instantiate(*itemTemplate, &Content());
    T* item = instance.GetComponentInChildren<T>(true);
    if (item == nullptr) {
      eng::Object::Destroy(instance);
      throw std::logic_error(Name() + ": the item template '" + itemTemplate->Name() + "' makes no " + typeid(T).name());
    }
    return *item;
  }

  void Recycle(T& item) {
    item.Reset();
    item.GetGameObject().SetActive(false);
    _recycleItems.emplace_back(&item);
  }

  void Prune() {
    std::erase_if(_items, [](const eng::Handle<T>& h) { return !h; });
  }

  void SetEmptyState(bool shown) {
    if (eng::GameObject* empty = emptyStateObj.Get()) empty->SetActive(shown);
  }

  std::vector<eng::Handle<T>> _items;
  std::vector<eng::Handle<T>> _recycleItems;
};
