/*
 * Composes world values from local ones by walking the parent links, and turns world values back
 * into local ones for the setters. Nothing is cached, so a change to a parent shows at the next
 * read and each read costs one step per ancestor. Changes of parent or sibling order go through
 * the engine's World, while the lookups here only read the links.
 */
#include "platform/engine/Transform.h"

#include <stdexcept>
#include <string>

#include "platform/engine/Scene.h"
#include "platform/engine/detail/EngineState.h"

namespace eng {
namespace {

// A zero scale has flattened the axis, so the original value cannot be recovered; 0 avoids an
// infinity or NaN.
float DivideSafe(float value, float by) { return by == 0.0f ? 0.0f : value / by; }

}  // namespace

Vector3 Transform::Position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }

void Transform::SetPosition(Vector3 position) {
  _localPosition = _parent ? _parent->InverseTransformPoint(position) : position;
}

Quaternion Transform::Rotation() const { return _parent ? _parent->Rotation() * _localRotation : _localRotation; }

void Transform::SetRotation(Quaternion rotation) {
  // World rotation is parent * local, so local is inverse(parent) * world; the order matters
  // because quaternion products do not commute.
  _localRotation = _parent ? Quaternion::Inverse(_parent->Rotation()) * rotation : rotation;
}

Vector3 Transform::LossyScale() const {
  return _parent ? Vector3::Scale(_parent->LossyScale(), _localScale) : _localScale;
}

Vector3 Transform::TransformPoint(Vector3 point) const {
  for (const Transform* each = this; each; each = each->_parent) {
    // Scale, then rotation, then translation, from this object outwards. With a scale of 2, no
    // rotation and a position of x = 1, the point x = 3 becomes 7 in the parent's space.
    point = each->_localRotation * Vector3::Scale(each->_localScale, point) + each->_localPosition;
  }
  return point;
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
  // The outermost ancestor is undone first, the reverse of TransformPoint. Each level then
  // subtracts, unrotates and divides: x = 7 at position 1 and scale 2 gives 3 again.
  if (_parent) point = _parent->InverseTransformPoint(point);
  const Vector3 unrotated = Quaternion::Inverse(_localRotation) * (point - _localPosition);
  return {DivideSafe(unrotated.x, _localScale.x), DivideSafe(unrotated.y, _localScale.y),
          DivideSafe(unrotated.z, _localScale.z)};
}

Vector3 Transform::InverseTransformDirection(Vector3 direction) const {
  return Quaternion::Inverse(Rotation()) * direction;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  detail::State().world.SetParent(*this, parent, worldPositionStays);
}

Transform& Transform::Root() {
  Transform* root = this;
  while (root->_parent) root = root->_parent;
  return *root;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* each = this; each; each = each->_parent) {
    if (each == &ancestor) return true;
  }
  return false;
}

Transform& Transform::GetChild(std::size_t index) const {
  if (index >= _children.size()) {
    throw std::out_of_range("child " + std::to_string(index) + " of \"" + Name() + "\", which has " +
                            std::to_string(_children.size()));
  }
  return *_children[index];
}

// Gives the live list, not a copy. A root has no parent to hold it, so its siblings are the roots
// of its object's scene.
std::vector<Transform*>& Transform::Siblings() const {
  return _parent ? _parent->_children : GetGameObject()._scene->_roots;
}

std::size_t Transform::GetSiblingIndex() const {
  const std::vector<Transform*>& siblings = Siblings();
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i] == this) return i;
  }
  return 0;
}

void Transform::SetSiblingIndex(std::size_t index) { detail::State().world.SetSiblingIndex(*this, index); }

// The list counts this transform too, so among three siblings the last index is 2.
void Transform::SetAsLastSibling() { SetSiblingIndex(Siblings().size() - 1); }

Transform* Transform::Find(std::string_view name) const {
  for (Transform* child : _children) {
    if (child->Name() == name) return child;
  }
  return nullptr;
}

Transform* Transform::FindRecursive(std::string_view name) const {
  return FindRecursive([name](const GameObject& object) { return object.Name() == name; });
}

// Tests the children of one level before going into any subtree. This object itself is not tested,
// and null means that no descendant matched.
Transform* Transform::FindRecursive(const std::function<bool(const GameObject&)>& match) const {
  for (Transform* child : _children) {
    if (match(child->GetGameObject())) return child;
  }
  for (Transform* child : _children) {
    if (Transform* found = child->FindRecursive(match)) return found;
  }
  return nullptr;
}

}  // namespace eng
