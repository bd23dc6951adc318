#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

class GameObject;
class Transform;
namespace detail {
class World;
}  // namespace detail

// A loaded scene: a name and its root objects, in order. Made and replaced by SceneManager; the
// objects kept across loads live in a scene of their own, "DontDestroyOnLoad".
class Scene {
 public:
  explicit Scene(std::string name) : _name(std::move(name)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return _name; }
  std::size_t RootCount() const { return _roots.size(); }
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class detail::World;
  friend class Transform;

  std::string _name;
  std::vector<Transform*> _roots;
};

}  // namespace eng
