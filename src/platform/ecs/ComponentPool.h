#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ecs/DynamicBuffer.h"

namespace ecs::detail {

// Entity index -> slot, in pages made on first use, so a pool of a few entities with high indexes
// stays small.
class SparseIndex {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  std::uint32_t Find(std::uint32_t index) const {
    std::uint32_t page = index >> kPageBits;
    if (page >= _pages.size() || !_pages[page]) {
      return kNone;
    }
    return (*_pages[page])[index & kPageMask];
  }
  void Set(std::uint32_t index, std::uint32_t slot);
  void Clear(std::uint32_t index);

 private:
  static constexpr std::uint32_t kPageBits = 10;
  static constexpr std::uint32_t kPageMask = (1u << kPageBits) - 1;
  using Page = std::array<std::uint32_t, std::size_t{1} << kPageBits>;

  std::vector<std::unique_ptr<Page>> _pages;
};

// The storage of one key in one world: a slot per entity that has it, kept in ascending creation
// serial. Appending for the newest entity keeps that order; a late add (to an older entity) only
// flags the pool, and a removal leaves a hole. Prepare puts the slots back in order before a query
// walks them, so adding and removing never changes the order anyone sees.
class PoolBase {
 public:
  static constexpr std::uint32_t kNone = SparseIndex::kNone;

  // `layoutChanges` is the world's count of layout changes, moved on with this pool's own.
  PoolBase(std::string_view kind, std::string_view name, std::uint64_t* layoutChanges)
      : _kind(kind), _name(name), _layoutChanges(layoutChanges) {}
  virtual ~PoolBase() = default;
  PoolBase(const PoolBase&) = delete;
  PoolBase& operator=(const PoolBase&) = delete;

  // "component", "buffer" or "managed reference", and the stored type: for messages.
  std::string_view Kind() const { return _kind; }
  std::string_view Name() const { return _name; }

  std::size_t Count() const { return _count; }
  bool Contains(std::uint32_t index) const { return _sparse.Find(index) != kNone; }
  std::uint32_t SlotOf(std::uint32_t index) const { return _sparse.Find(index); }

  // Drops the entity's value; false when it had none.
  bool Erase(std::uint32_t index);

  // Moves on whenever an entity joins or leaves or the slots are reordered: what a query worked out
  // from this pool (which entities, in which slots) holds while the version stays.
  std::uint64_t Layout() const { return _layout; }

  // The entities that joined or left, in order, so a query can follow them one by one instead of
  // working its matches out anew. Change n (from 0) is the pool's n-th; only the latest are kept.
  struct Change {
    std::uint32_t index;
    std::uint64_t serial;
  };
  std::uint64_t ChangeCount() const { return _changesBase + _changes.size(); }
  // The changes from number `from` on; null when some of them are no longer kept.
  const Change* ChangesFrom(std::uint64_t from) const {
    return from < _changesBase ? nullptr : _changes.data() + (from - _changesBase);
  }
  // Moves on when the slots are reordered: every slot a query noted may then hold another entity.
  std::uint64_t Reorders() const { return _reorders; }

  // A walk hands out references into the slots: a new slot could move them, so one is refused
  // while a walk runs. Removals only leave holes and stay allowed.
  void BeginWalk() { ++_walks; }
  void EndWalk() { --_walks; }

  // Write tracking, for a reader that keeps its own view of the values up to date: once asked for,
  // every Put or write through a walk notes the entity index until TakeWrites hands the list over.
  // A list grown past its bound is dropped and reported as lost, and the reader starts over.
  void TrackWrites() { _trackWrites = true; }
  bool TracksWrites() const { return _trackWrites; }
  void NoteWrite(std::uint32_t index) {
    if (!_trackWrites) return;
    if (_written.size() < kMaxWritten) {
      _written.push_back(index);
    } else {
      _writesLost = true;
    }
  }
  // Swaps the noted indexes into `out` (duplicates possible, in write order); false when some were
  // lost, and then `out` is empty.
  bool TakeWrites(std::vector<std::uint32_t>& out);

  // Sorts by serial and closes the holes; afterwards Indices() lists entity indexes in serial order.
  // While a walk holds references into the slots, nothing moves: the ordered indexes come back as a
  // separate list instead.
  const std::vector<std::uint32_t>& Prepare();
  const std::vector<std::uint32_t>& Indices() const { return _indices; }

 protected:
  // A new slot at the end for `index`; the caller appends the value.
  void AppendSlot(std::uint32_t index, std::uint64_t serial);
  // Empties a slot that Erase already unlinked. Runs last, so a destructor that calls back into the
  // world finds the pool consistent.
  virtual void ReleaseSlot(std::uint32_t slot) = 0;
  // New slot i takes the value of old slot order[i].
  virtual void Reorder(const std::vector<std::uint32_t>& order) = 0;

 private:
  std::string_view _kind;
  std::string_view _name;
  SparseIndex _sparse;
  std::vector<std::uint32_t> _indices;  // per slot; 0 marks a hole (index 0 is never an entity)
  std::vector<std::uint64_t> _serials;  // per slot
  std::vector<std::uint32_t> _order;    // scratch of Prepare
  std::vector<std::uint32_t> _scratchIndices;
  std::vector<std::uint64_t> _scratchSerials;
  std::size_t _count = 0;
  std::size_t _holes = 0;
  bool _unsorted = false;
  void LayoutMoved() {
    ++_layout;
    ++*_layoutChanges;
  }
  void NoteChange(std::uint32_t index, std::uint64_t serial);

  static constexpr std::size_t kMaxChanges = 1024;
  std::vector<Change> _changes;
  std::uint64_t _changesBase = 0;
  std::uint64_t _reorders = 0;

  std::uint64_t _layout = 0;
  std::uint64_t* _layoutChanges;
  int _walks = 0;
  static constexpr std::size_t kMaxWritten = 1 << 16;
  std::vector<std::uint32_t> _written;
  std::vector<std::uint32_t> _walkOrder;  // Prepare's answer while a walk runs
  bool _trackWrites = false;
  bool _writesLost = false;
};

// A type-erased reference to an object outside the world (a scene object, a shared presentation
// record): either owning or watching.
struct ManagedRef {
  std::shared_ptr<void> strong;
  std::weak_ptr<void> weak;
};

template <class T>
struct IsSmartPointer : std::false_type {};
template <class T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsSmartPointer<std::weak_ptr<T>> : std::true_type {};

// What happens to a value leaving its slot, beyond its destructor.
template <class Stored>
void OnRelease(Stored&) {}
template <class T>
void OnRelease(std::shared_ptr<BufferBox<T>>& box) {
  if (box) {
    box->attached = false;
  }
}

template <class Stored>
class Pool final : public PoolBase {
 public:
  using PoolBase::PoolBase;

  // Stores `value` for the entity, replacing what it held.
  void Put(std::uint32_t index, std::uint64_t serial, Stored value) {
    std::uint32_t slot = SlotOf(index);
    if (slot == kNone) {
      AppendSlot(index, serial);
      if constexpr (!kEmpty) {
        _data.push_back(std::move(value));
      }
      NoteWrite(index);
      return;
    }
    if constexpr (!kEmpty) {
      Stored old = std::exchange(_data[slot], std::move(value));
      OnRelease(old);
    }
    NoteWrite(index);
  }

  Stored& At(std::uint32_t slot) { return _data[slot]; }
  const Stored& At(std::uint32_t slot) const { return _data[slot]; }
  Stored* Data() {
    if constexpr (kEmpty) {
      return nullptr;
    } else {
      return _data.data();
    }
  }

 private:
  static constexpr bool kEmpty = std::is_empty_v<Stored>;

  void ReleaseSlot(std::uint32_t slot) override {
    if constexpr (!kEmpty && !std::is_trivially_destructible_v<Stored>) {
      Stored old = std::exchange(_data[slot], Stored{});
      OnRelease(old);
    }
  }

  void Reorder(const std::vector<std::uint32_t>& order) override {
    if constexpr (!kEmpty) {
      _scratch.clear();
      _scratch.reserve(order.size());
      for (std::uint32_t slot : order) {
        _scratch.push_back(std::move(_data[slot]));
      }
      _data.swap(_scratch);
      _scratch.clear();
    }
  }

  struct Nothing {};
  using Storage = std::conditional_t<kEmpty, Nothing, std::vector<Stored>>;
  [[no_unique_address]] Storage _data;
  [[no_unique_address]] Storage _scratch;
};

}  // namespace ecs::detail
