#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace eng {

// An object's place: local position, rotation and scale relative to its parent, and its place
// among its siblings. World values are composed through the parents on each read.
class Transform : public Component {
 public:
  class Key {
    friend class detail::World;
    Key() = default;
  };
  explicit Transform(Key) {}

  Vector3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(Vector3 position) { _localPosition = position; }
  Quaternion LocalRotation() const { return _localRotation; }
  void SetLocalRotation(Quaternion rotation) { _localRotation = rotation; }
  Vector3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vector3 scale) { _localScale = scale; }
  Vector3 LocalEulerAngles() const { return _localRotation.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { _localRotation = Quaternion::Euler(degrees); }

  Vector3 Position() const;
  void SetPosition(Vector3 position);
  Quaternion Rotation() const;
  void SetRotation(Quaternion rotation);
  Vector3 EulerAngles() const { return Rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  // The world scale, ignoring the skew that rotated non-uniform parents add.
  Vector3 LossyScale() const;

  // Local point to world, and back. A zero scale on an axis maps that axis back to 0.
  Vector3 TransformPoint(Vector3 point) const;
  Vector3 InverseTransformPoint(Vector3 point) const;
  // Rotation only.
  Vector3 TransformDirection(Vector3 direction) const { return Rotation() * direction; }
  Vector3 InverseTransformDirection(Vector3 direction) const;

  Transform* Parent() const { return _parent; }
  // Moves under parent (null: a root of its scene), as the last child. With worldPositionStays
  // the world position, rotation and scale are kept; otherwise the local ones. Parenting under
  // itself or its own descendant fails with std::invalid_argument.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& Root();
  bool IsChildOf(const Transform& ancestor) const;

  std::size_t ChildCount() const { return _children.size(); }
  // std::out_of_range past the last child.
  Transform& GetChild(std::size_t index) const;
  // The place among the parent's children, or among the scene's roots.
  std::size_t GetSiblingIndex() const;
  // Clamped to the last place.
  void SetSiblingIndex(std::size_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // A direct child by exact name.
  Transform* Find(std::string_view name) const;
  // The first descendant by exact name: the direct children first, then each child's subtree in
  // order, so a shallower match among earlier children wins.
  Transform* FindRecursive(std::string_view name) const;
  Transform* FindRecursive(const std::function<bool(const GameObject&)>& match) const;

 private:
  friend class detail::World;

  std::vector<Transform*>& Siblings() const;

  Vector3 _localPosition{};
  Quaternion _localRotation = Quaternion::identity;
  Vector3 _localScale = Vector3::one;
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
};

inline Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

}  // namespace eng
