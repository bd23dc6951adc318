/*
 * Keeps the slot bookkeeping of a pool, while the derived pool holds the values and moves them
 * through ReleaseSlot and Reorder. Adding appends a slot and erasing leaves a hole, both cheap;
 * Prepare later sorts and compacts in one pass. Joins and leaves also go into a bounded change
 * list, and a running walk keeps slots from moving.
 */
#include "platform/ecs/ComponentPool.h"

#include <algorithm>
#include <string>

#include "platform/ecs/EcsError.h"

namespace ecs::detail {

// Index 2500 lands in page 2, place 452.
void SparseIndex::Set(std::uint32_t index, std::uint32_t slot) {
  std::uint32_t page = index >> kPageBits;
  if (page >= _pages.size()) {
    _pages.resize(page + 1);
  }
  if (!_pages[page]) {
    _pages[page] = std::make_unique<Page>();
    // A new page is zeroed, and 0 is a valid slot.
    _pages[page]->fill(kNone);
  }
  (*_pages[page])[index & kPageMask] = slot;
}

void SparseIndex::Clear(std::uint32_t index) {
  std::uint32_t page = index >> kPageBits;
  if (page < _pages.size() && _pages[page]) {
    (*_pages[page])[index & kPageMask] = kNone;
  }
}

bool PoolBase::Erase(std::uint32_t index) {
  std::uint32_t slot = _sparse.Find(index);
  if (slot == kNone) {
    return false;
  }
  LayoutMoved();
  NoteChange(index, _serials[slot]);
  _sparse.Clear(index);
  // The serial stays behind, so the last-serial comparison in AppendSlot still works after a hole.
  _indices[slot] = 0;
  --_count;
  ++_holes;
  ReleaseSlot(slot);
  return true;
}

void PoolBase::AppendSlot(std::uint32_t index, std::uint64_t serial) {
  // Thrown before anything changes, so the pool stays intact.
  if (_walks > 0) {
    throw EcsError("cannot add a " + std::string(_kind) + " " + std::string(_name) +
                   " while a walk visits them: record it in a command buffer");
  }
  LayoutMoved();
  // Holes are closed here rather than in Erase, which may be running inside a destructor.
  constexpr std::size_t kMinHoles = 64;
  // With 65 holes, 65 live entities trigger compaction but 100 do not.
  if (_holes > kMinHoles && _holes >= _count) {
    Prepare();
  }
  if (!_serials.empty() && serial < _serials.back()) {
    _unsorted = true;
  }
  _sparse.Set(index, static_cast<std::uint32_t>(_indices.size()));
  _indices.push_back(index);
  _serials.push_back(serial);
  ++_count;
  NoteChange(index, serial);
}

void PoolBase::NoteChange(std::uint32_t index, std::uint64_t serial) {
  if (_changes.size() >= kMaxChanges) {
    // Keeps the newer half: a query that has not looked for that long works its matches out anew.
    const std::size_t dropped = _changes.size() / 2;
    // Raising the base by the number dropped keeps change numbers stable.
    _changes.erase(_changes.begin(), _changes.begin() + static_cast<std::ptrdiff_t>(dropped));
    _changesBase += dropped;
  }
  _changes.push_back(Change{index, serial});
}

const std::vector<std::uint32_t>& PoolBase::Prepare() {
  if (!_unsorted && _holes == 0) {
    return _indices;
  }
  _order.clear();
  for (std::uint32_t slot = 0; slot < _indices.size(); ++slot) {
    if (_indices[slot] != 0) {
      _order.push_back(slot);
    }
  }
  if (_unsorted) {
    // Serials are unique, so this order is total and the same everywhere.
    std::sort(_order.begin(), _order.end(),
              [this](std::uint32_t a, std::uint32_t b) { return _serials[a] < _serials[b]; });
  }
  // The flags stay set, so each call during the walk refills this same list.
  if (_walks > 0) {
    _walkOrder.clear();
    for (std::uint32_t slot : _order) {
      _walkOrder.push_back(_indices[slot]);
    }
    return _walkOrder;
  }
  LayoutMoved();
  ++_reorders;
  // Indices {5, 0, 9, 7} with serials {1, 2, 8, 4} give order {0, 3, 2} and end as {5, 7, 9}.
  Reorder(_order);
  _scratchIndices.clear();
  _scratchSerials.clear();
  for (std::uint32_t slot : _order) {
    _sparse.Set(_indices[slot], static_cast<std::uint32_t>(_scratchIndices.size()));
    _scratchIndices.push_back(_indices[slot]);
    _scratchSerials.push_back(_serials[slot]);
  }
  _indices.swap(_scratchIndices);
  _serials.swap(_scratchSerials);
  _holes = 0;
  _unsorted = false;
  return _indices;
}

bool PoolBase::TakeWrites(std::vector<std::uint32_t>& out) {
  out.clear();
  if (_writesLost) {
    _written.clear();
    _writesLost = false;
    return false;
  }
  // The caller's old storage becomes the next list.
  out.swap(_written);
  return true;
}

}  // namespace ecs::detail
