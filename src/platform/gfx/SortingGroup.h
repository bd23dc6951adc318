#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace eng {

// Sorts every renderer below it as one unit, by this layer and order.
class SortingGroup : public Component {
 public:
  SortingGroup();
  std::uint64_t Serial() const { return _serial; }

  const std::string& SortingLayerName() const { return _sortingLayerName; }
  void SetSortingLayerName(std::string name) { _sortingLayerName = std::move(name); }
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

 private:
  std::string _sortingLayerName = "Default";
  int _sortingOrder = 0;
  std::uint64_t _serial;
};

}  // namespace eng
