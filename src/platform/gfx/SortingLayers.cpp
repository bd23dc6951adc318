/*
 * Holds one list of layer names for the whole program, where a name's index is its draw position.
 * Set replaces the list and IndexOf searches it from the front, so a repeated name counts at its
 * first place.
 */
#include "platform/gfx/SortingLayers.h"

#include <algorithm>

namespace eng {

namespace {
// Built on first use, so it is ready even when called during static initialisation.
std::vector<std::string>& Layers() {
  static std::vector<std::string> layers{"Default"};
  return layers;
}
}  // namespace

void SortingLayers::Set(std::vector<std::string> names) {
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  Layers() = std::move(names);
}

const std::vector<std::string>& SortingLayers::Names() { return Layers(); }

int SortingLayers::IndexOf(std::string_view name) {
  const auto& layers = Layers();
  auto it = std::find(layers.begin(), layers.end(), name);
  // Always succeeds, because both the initial list and Set keep "Default" in it.
  if (it == layers.end()) it = std::find(layers.begin(), layers.end(), "Default");
  return static_cast<int>(it - layers.begin());
}

}  // namespace eng
