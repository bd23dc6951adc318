#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Scene.h"

namespace eng {

// Scenes by name, each built by a registered builder that creates its objects. Loading replaces
// the active scene's objects (all but those kept with DontDestroyOnLoad) with the new scene's.
// The new objects wake together once the builder returns.
class SceneManager {
 public:
  using Builder = std::function<void()>;

  // Registers (or replaces) the builder of a scene.
  static void Register(std::string name, Builder builder);
  static bool Has(std::string_view name);

  // Switches to the scene: at once outside a frame, at the end of the frame inside one (so the
  // caller's own object is not destroyed under it). An unknown name fails with
  // std::invalid_argument and changes nothing. A builder's exception is reported; what it built
  // stays.
  static void LoadScene(std::string_view name);
  // Loads over frames: progress 0.9 at the end of the first frame, then the switch at the end of
  // a frame in which activation is allowed (progress 1). Loads complete in the order asked.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

  static Scene& GetActiveScene();
};

}  // namespace eng
