/*
 * Fills a list with card items, keeps them in order and tracks which are selected. A fill first
 * clears the list, which parks its items on the recycle stack, then takes them back from there and
 * instantiates the template only when the stack runs dry. A selection is stored before its event
 * is raised, because this list and its items both answer that event by asking IsSelected. The
 * collections hold handles, so an item destroyed elsewhere turns empty and is skipped or dropped.
 */
#include "screens/cards/UICardList.h"

#include <algorithm>
#include <stdexcept>

#include "app/widgets/UISound.h"
#include "foundation/balance/BalanceDataManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutElement.h"

namespace {

// Without balance data every card counts as tier 0, so sorting falls back to level alone.
int TierOf(int cardType) {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  return balance != nullptr ? balance->GetCard(cardType).tier : 0;
}

template <class T>
std::vector<T*> Live(const std::vector<eng::Handle<T>>& handles) {
  std::vector<T*> live;
  live.reserve(handles.size());
  for (const auto& handle : handles) {
    if (T* target = handle.Get()) live.push_back(target);
  }
  return live;
}

}  // namespace

void UICardList::Awake() {
  _raycaster = GetComponentInParent<eng::GraphicRaycaster>();
  _canvas = GetComponentInParent<eng::Canvas>();
  if (onSelected) _sharedSelection = onSelected->Subscribe<&UICardList::OnSharedSelected>(this);
}

void UICardList::OnDestroy() { _sharedSelection.Reset(); }

UICardListItem* UICardList::SelectedItem() const {
  for (const auto& selected : _selectedItems) {
    if (UICardListItem* item = selected.Get()) return item;
  }
  return nullptr;
}

std::vector<UICardListItem*> UICardList::SelectedItems() const { return Live(_selectedItems); }
std::vector<UICardListItem*> UICardList::Items() const { return Live(_items); }

// Tier decides first and level only breaks ties: ascending, tier 1 level 9 goes before tier 2
// level 1. Equal cards compare false both ways, as std::sort requires, and their relative order is
// then unspecified.
bool UICardList::Before(SortOrder order, const Core::Card& a, const Core::Card& b) {
  const int tierA = TierOf(a.type);
  const int tierB = TierOf(b.type);
  switch (order) {
    case SortOrder::Ascend:
      return tierA != tierB ? tierA < tierB : a.level < b.level;
    case SortOrder::Descend:
      return tierA != tierB ? tierA > tierB : a.level > b.level;
    case SortOrder::None:
      break;
  }
  return false;
}

void UICardList::Bind(std::vector<Core::Card> sources, bool lazy, ItemAction callback) {
  Clear();
  if (_sortOrder != SortOrder::None) {
    const SortOrder order = _sortOrder;
    std::sort(sources.begin(), sources.end(),
              [order](const Core::Card& a, const Core::Card& b) { return Before(order, a, b); });
  }
  // Spreading needs an empty recycle stack. Clear has just parked the live items there, so a list
  // that had some refills at once.
  if (IsActiveAndEnabled() && lazy && _recycleItems.empty()) {
    // The routine's first step makes the first item at once, so emptiness is known here.
    _coLazy = StartCoroutine(CoLazy(std::move(sources), std::move(callback)));
  } else {
    for (const Core::Card& card : sources) BindItem(card, callback);
  }
  ShowEmptyState();
}

void UICardList::ShowEmptyState() {
  eng::GameObject* line = emptyStateObj.Get();
  if (line == nullptr) return;
  const bool empty = _items.empty();
  line->SetActive(empty);
  if (auto* layout = GetComponent<eng::LayoutElement>()) layout->SetIgnoreLayout(empty);
}

eng::Routine UICardList::CoLazy(std::vector<Core::Card> sources, ItemAction callback) {
  bool first = true;
  for (const Core::Card& card : sources) {
    // Null cards are skipped before the wait, so they cost no delay: with cards A, null, B, item B
    // comes one LazyStep after A.
    if (card == Core::Card::Null) continue;
    if (!first) co_await eng::WaitForSecondsRealtime(LazyStep);
    first = false;
    BindItem(card, callback);
  }
}

void UICardList::BindItem(const Core::Card& card, const ItemAction& callback) {
  if (card == Core::Card::Null) return;
  UICardListItem& item = CreateItem();
  item.Bind(card, *this);
  if (callback) callback(item);
}

UICardListItem& UICardList::Add(const Core::Card& card) {
  UICardListItem& item = CreateItem();
  item.Bind(card, *this);
  ShowEmptyState();
  return item;
}

UICardListItem& UICardList::CreateItem() {
  UICardListItem* item = nullptr;
  // Handles whose item was destroyed while parked are discarded until a live one turns up.
  while (item == nullptr && !_recycleItems.empty()) {
    item = _recycleItems.back().Get();
    _recycleItems.pop_back();
  }
  if (item == nullptr) {
    if (!itemTemplate) throw std::logic_error(Name() + ": the card list has no item template");
    eng::GameObject& instance = eng::Object::Instantiate(*itemTemplate, &GetTransform());
    item = instance.GetComponentInChildren<UICardListItem>(true);
    if (item == nullptr) {
      eng::Object::Destroy(instance);
      throw std::logic_error(Name() + ": the item template '" + itemTemplate->Name() + "' makes no card item");
    }
  }
  // The display follows the list's order, whatever a sort did to the recycled ones.
  item->GetTransform().SetAsLastSibling();
  _items.emplace_back(item);
  item->GetGameObject().SetActive(true);
  return *item;
}

// Dropping the selection raises no deselect event. Items move from the back, so A, B, C are parked
// as C, B, A, and CreateItem, which also takes from the back, hands out A first.
void UICardList::Clear() {
  _selectedItems.clear();
  while (!_items.empty()) {
    eng::Handle<UICardListItem> last = _items.back();
    _items.pop_back();
    UICardListItem* item = last.Get();
    if (item == nullptr) continue;
    item->Clear();
    item->GetGameObject().SetActive(false);
    _recycleItems.push_back(last);
  }
  // A spread fill still in progress must stop here, or it would keep adding the old cards to
  // whatever comes next.
  if (_coLazy.IsRunning()) StopCoroutine(_coLazy);
  _coLazy = {};
  ShowEmptyState();
}

UICardListItem* UICardList::Find(const std::function<bool(const UICardListItem&)>& match) const {
  for (UICardListItem* item : Items()) {
    if (match(*item)) return item;
  }
  return nullptr;
}

// Bypasses the validator and the click sound. An item already selected still gives true, though in
// Single and Multi no second event is raised.
bool UICardList::Select(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= _items.size()) return false;
  UICardListItem* item = _items[static_cast<std::size_t>(index)].Get();
  if (item == nullptr) return false;
  SelectInternal(*item);
  return true;
}

bool UICardList::Select(const std::string& id) {
  UICardListItem* item = Find([&id](const UICardListItem& candidate) { return candidate.Source()._id == id; });
  if (item == nullptr) return false;
  SelectInternal(*item);
  return true;
}

// The sound comes before the validator, so a refused tap is still heard. Tapping an item already
// selected returns true whether or not it gets deselected.
bool UICardList::Select(UICardListItem* item, bool byClick) {
  if (item == nullptr || !Contains(*item)) return false;
  if (byClick) UISound::Play(UISound::BasicClick);
  if (!IsSelected(*item)) {
    if (_selectValidator && !_selectValidator(*item)) return false;
    SelectInternal(*item);
  } else if (deselectable) {
    DeselectInternal(*item);
  }
  return true;
}

bool UICardList::Contains(const UICardListItem& item) const {
  return std::any_of(_items.begin(), _items.end(), [&item](const auto& h) { return h.Get() == &item; });
}

bool UICardList::IsSelected(const UICardListItem& item) const {
  return std::any_of(_selectedItems.begin(), _selectedItems.end(), [&item](const auto& h) { return h.Get() == &item; });
}

void UICardList::Foreach(const ItemAction& action) const {
  for (UICardListItem* item : Items()) action(*item);
}

// Click mode stores nothing, so each call raises the event again. In Single mode the old selection
// is announced as deselected before the new one is stored and announced.
void UICardList::SelectInternal(UICardListItem& item) {
  if (selection != Selection::Click) {
    if (IsSelected(item)) return;
    if (selection == Selection::Single) DeselectAll();
    _selectedItems.emplace_back(&item);
  }
  if (onSelected) onSelected->Raise(item);
}

void UICardList::DeselectInternal(UICardListItem& item) {
  auto found = std::find_if(_selectedItems.begin(), _selectedItems.end(), [&item](const auto& h) { return h.Get() == &item; });
  if (found == _selectedItems.end()) return;
  _selectedItems.erase(found);
  if (onDeselected) onDeselected->Raise(item);
}

void UICardList::DeselectAll() {
  // From the last to the first; an item destroyed meanwhile just leaves the list.
  while (!_selectedItems.empty()) {
    // The back is read afresh on each pass instead of holding an iterator, because
    // DeselectInternal erases from the vector and its event may run code that changes it too.
    eng::Handle<UICardListItem> last = _selectedItems.back();
    if (UICardListItem* item = last.Get()) {
      DeselectInternal(*item);
    } else {
      _selectedItems.pop_back();
    }
  }
}

void UICardList::OnSharedSelected(UICardListItem& item) {
  // This list's own selection was stored before the event, so IsSelected recognises it and keeps
  // it. An item from another list is not found here and clears this one.
  if (selection == Selection::Multi || IsSelected(item)) return;
  DeselectAll();
}

UICardListItem* UICardList::Raycast(const eng::PointerEventData& data) const {
  std::vector<eng::RaycastResult> hits;
  if (const eng::GraphicRaycaster* raycaster = _raycaster.Get()) {
    raycaster->Raycast(data, hits);
  } else if (const eng::Canvas* canvas = _canvas.Get()) {
    canvas->Raycast(data.position, hits);
  }
  // The first hit that is an item's own object wins; a hit on one of its child objects does not
  // count.
  for (const eng::RaycastResult& hit : hits) {
    for (UICardListItem* item : Items()) {
      if (hit.gameObject == &item->GetGameObject()) return item;
    }
  }
  return nullptr;
}

void UICardList::SetSortOrder(SortOrder order) {
  _sortOrder = order;
  Sort();
}

void UICardList::Sort() {
  if (_sortOrder == SortOrder::None) return;
  // The comparison below dereferences both handles, so dead ones have to go first.
  std::erase_if(_items, [](const auto& h) { return !h; });
  const SortOrder order = _sortOrder;
  std::sort(_items.begin(), _items.end(), [order](const auto& a, const auto& b) {
    return Before(order, a->Source(), b->Source());
  });
  for (std::size_t i = 0; i < _items.size(); ++i) _items[i]->GetTransform().SetSiblingIndex(i);
}
