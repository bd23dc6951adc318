/*
 * Looks up a descendant by name, ignoring the case of ASCII letters; the engine's FindRecursive
 * does the walking and gets its test from here.
 */
#include "foundation/singletons/TransformExtensions.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal gets no end for b and would read past a
  // shorter one.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Upper(x) == Upper(y); });
}

}  // namespace

eng::Transform* TransformExtensions::FindChildRecursive(eng::Transform& obj, std::string_view childName) {
  if (childName.empty() || childName == "None") return &obj;
  return obj.FindRecursive([childName](const eng::GameObject& object) { return EqualsIgnoreCase(object.Name(), childName); });
}
