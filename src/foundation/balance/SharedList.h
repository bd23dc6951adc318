#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// An immutable list shared between copies of a record: copying a record copies a pointer, never
// the elements. Absent (the default) reads as empty; equality is identity, as the records define
// it: the same list object, or both absent.
template <class T>
class SharedList {
 public:
  using value_type = T;
  using const_iterator = typename std::vector<T>::const_iterator;

  SharedList() = default;
  SharedList(std::vector<T> items) : _items(std::make_shared<const std::vector<T>>(std::move(items))) {}
  SharedList(std::initializer_list<T> items) : SharedList(std::vector<T>(items)) {}

  bool IsAbsent() const { return _items == nullptr; }
  std::size_t size() const { return _items ? _items->size() : 0; }
  bool empty() const { return size() == 0; }
  const_iterator begin() const { return Items().begin(); }
  const_iterator end() const { return Items().end(); }

  // Checked: an index outside the list is a clear error, never a stray read.
  const T& operator[](std::size_t index) const { return at(index); }
  const T& at(std::size_t index) const {
    if (index >= size()) {
      throw std::out_of_range("list index " + std::to_string(index) + " is outside a list of " +
                              std::to_string(size()));
    }
    return (*_items)[index];
  }
  const T& front() const { return at(0); }
  const T& back() const { return at(size() - 1); }

  const std::vector<T>& Items() const {
    static const std::vector<T> none;
    return _items ? *_items : none;
  }

  friend bool operator==(const SharedList& a, const SharedList& b) { return a._items == b._items; }

  // Agrees with the identity equality.
  std::size_t IdentityHash() const { return std::hash<const void*>{}(_items.get()); }

 private:
  std::shared_ptr<const std::vector<T>> _items;
};
