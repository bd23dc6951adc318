/*
 * Keeps a static list of the enabled renderers and sorts it for drawing. Each renderer remembers
 * its index in _registered, with -1 for absent, which OnEnable and OnDisable keep in step with the
 * list. SortedForWorld builds new keys on each call, so changes to layers, transforms or groups
 * need no notification.
 */
#include "platform/gfx/Renderer.h"

#include <algorithm>
#include <tuple>

#include "platform/gfx/SortingGroup.h"
#include "platform/gfx/SortingLayers.h"

namespace eng {

namespace {

std::vector<Renderer*>& Registry() {
  static std::vector<Renderer*> registry;
  return registry;
}

struct SortKey {
  int layer;
  int order;
  float z;  // farther first
  std::uint64_t unit;  // the group, or the renderer itself
  int innerLayer;
  int innerOrder;
  float innerZ;
  std::uint64_t serial;
  Renderer* renderer;
};

}  // namespace

std::uint64_t Renderer::NextSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}

Renderer::Renderer() : _serial(NextSerial()) {}

// Takes the pointer out of the list if it is still there, so the list holds no destroyed renderer.
Renderer::~Renderer() {
  if (_registered >= 0) OnDisable();
}

void Renderer::OnEnable() {
  if (_registered >= 0) return;
  auto& registry = Registry();
  _registered = static_cast<std::ptrdiff_t>(registry.size());
  registry.push_back(this);
}

void Renderer::OnDisable() {
  if (_registered < 0) return;
  auto& registry = Registry();
  Renderer* last = registry.back();
  // The last entry fills the gap: removing A from A, B, C leaves C, B. If this is the last entry
  // it overwrites itself, which is why _registered becomes -1 only at the end.
  registry[static_cast<std::size_t>(_registered)] = last;
  last->_registered = _registered;
  registry.pop_back();
  _registered = -1;
}

const std::vector<Renderer*>& Renderer::ActiveRenderers() { return Registry(); }

std::vector<Renderer*> Renderer::SortedForWorld() {
  std::vector<SortKey> keys;
  keys.reserve(Registry().size());
  for (Renderer* r : Registry()) {
    if (!r->DrawsInWorld()) continue;
    const int layer = SortingLayers::IndexOf(r->_sortingLayerName);
    const float z = r->GetTransform().Position().z;
    SortKey key{layer, r->_sortingOrder, z, r->_serial, 0, 0, 0.0f, r->_serial, r};
    {
      // The walk starts at the renderer's own object and stops at the nearest enabled group;
      // groups further up are ignored.
      for (const Transform* t = &r->GetTransform(); t != nullptr; t = t->Parent()) {
        const SortingGroup* group = t->GetGameObject().GetComponent<SortingGroup>();
        if (group != nullptr && group->IsActiveAndEnabled()) {
          // The renderer's own values move to the inner fields before the group's replace them,
          // and then order it within the group.
          key.innerLayer = key.layer;
          key.innerOrder = key.order;
          key.innerZ = key.z;
          key.layer = SortingLayers::IndexOf(group->SortingLayerName());
          key.order = group->SortingOrder();
          key.z = t->Position().z;
          // The shared unit keeps two groups with equal layer, order and z from interleaving.
          key.unit = group->Serial();
          break;
        }
      }
    }
    keys.push_back(key);
  }
  std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
    // z is swapped between the sides so that larger values come first: 10 before 2. The serial
    // settles remaining ties, since std::sort is not stable.
    return std::tie(a.layer, a.order, b.z, a.unit, a.innerLayer, a.innerOrder, b.innerZ, a.serial) <
           std::tie(b.layer, b.order, a.z, b.unit, b.innerLayer, b.innerOrder, a.innerZ, b.serial);
  });
  std::vector<Renderer*> sorted;
  sorted.reserve(keys.size());
  for (const SortKey& key : keys) sorted.push_back(key.renderer);
  return sorted;
}

}  // namespace eng
