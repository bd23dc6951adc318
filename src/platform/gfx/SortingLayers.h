#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The named sorting layers, drawn in list order. "Default" is always among them.
class SortingLayers {
 public:
  // Replaces the list; "Default" is put first when the list lacks it.
  static void Set(std::vector<std::string> names);
  static const std::vector<std::string>& Names();
  // The draw position of a layer; an unknown name draws as "Default".
  static int IndexOf(std::string_view name);
};

}  // namespace eng
