#pragma once

#include <string_view>

namespace eng {
class Transform;
}  // namespace eng

class TransformExtensions {
 public:
  // The first descendant whose name equals childName ignoring case: the direct children first,
  // then each child's subtree in order. An empty name or "None" gives obj itself.
  static eng::Transform* FindChildRecursive(eng::Transform& obj, std::string_view childName);
};
