#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ecs/EcsError.h"
#include "platform/ecs/TypeInfo.h"

namespace ecs {

class World;

namespace detail {

// One entity's element list. It lives apart from the pool, so moving pool slots around never moves
// the list; the pool drops it (and marks it detached) when the buffer or its entity goes away.
template <class T>
struct BufferBox {
  std::vector<T> items;
  bool attached = true;
};

}  // namespace detail

// A handle to an entity's buffer of T. It stays usable while other entities and components come and
// go; once its own buffer is removed (or the entity destroyed) every access throws instead of
// touching a list nobody owns. Element references and iterators follow std::vector's rules: growing
// this buffer may move its elements.
template <class T>
class DynamicBuffer {
 public:
  DynamicBuffer() = default;

  // Still the live buffer of its entity.
  bool IsAttached() const { return _box && _box->attached; }

  int Length() const { return static_cast<int>(Items().size()); }
  bool IsEmpty() const { return Items().empty(); }

  T& operator[](int i) { return Items()[Checked(i, Items().size())]; }
  const T& operator[](int i) const { return Items()[Checked(i, Items().size())]; }

  // Appends and returns the new element's index.
  int Add(const T& element) {
    Items().push_back(element);
    return Length() - 1;
  }
  void Insert(int i, const T& element) {
    auto& items = Items();
    items.insert(items.begin() + Checked(i, items.size() + 1), element);
  }
  void RemoveAt(int i) {
    auto& items = Items();
    items.erase(items.begin() + Checked(i, items.size()));
  }
  void Clear() { Items().clear(); }
  void Reserve(int capacity) { Items().reserve(static_cast<std::size_t>(capacity < 0 ? 0 : capacity)); }

  T* begin() { return Items().data(); }
  T* end() { return Items().data() + Items().size(); }
  const T* begin() const { return Items().data(); }
  const T* end() const { return Items().data() + Items().size(); }

 private:
  friend class World;
  explicit DynamicBuffer(std::shared_ptr<detail::BufferBox<T>> box) : _box(std::move(box)) {}

  std::vector<T>& Items() const {
    if (!IsAttached()) {
      throw EcsError("buffer of " + std::string(kTypeName<T>) + " is no longer attached to an entity");
    }
    return _box->items;
  }
  static std::size_t Checked(int i, std::size_t limit) {
    if (i < 0 || static_cast<std::size_t>(i) >= limit) {
      throw std::out_of_range("index " + std::to_string(i) + " is outside the buffer of " +
                              std::string(kTypeName<T>));
    }
    return static_cast<std::size_t>(i);
  }

  std::shared_ptr<detail::BufferBox<T>> _box;
};

}  // namespace ecs
