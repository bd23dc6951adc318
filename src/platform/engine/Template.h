#pragma once

#include <functional>
#include <string>

namespace eng {

class GameObject;
namespace detail {
class World;
}  // namespace detail

// A stored object template: a builder that fills a fresh root object with children and
// components. Object::Instantiate makes instances; Resources holds templates by name
// ("Popup/UIMessagePopup").
class Template {
 public:
  using Builder = std::function<void(GameObject& root)>;

  Template(std::string name, Builder builder) : _name(std::move(name)), _builder(std::move(builder)) {}

  // The full name; instances' roots are named after its last path segment.
  const std::string& Name() const { return _name; }

  // Registers a template in Resources under its name.
  static void Register(std::string name, Builder builder);

 private:
  friend class detail::World;

  std::string _name;
  Builder _builder;
};

}  // namespace eng
