#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Template.h"

namespace eng::detail {

// The scene graph and the component lifecycle: every object and component, the update list, the
// pending starts and destructions, object building, and the scenes.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Destroys every object of every scene, running their OnDisable and OnDestroy.
  void Shutdown();

  GameObject& CreateObject(std::string name, Transform* parent);
  void Attach(GameObject& object, std::unique_ptr<Component> component);
  void SetActive(GameObject& object, bool active);
  void SetEnabled(Component& component, bool enabled);
  void SetParent(Transform& transform, Transform* parent, bool worldPositionStays);
  void SetSiblingIndex(Transform& transform, std::size_t index);
  void ScheduleDestroy(Object& object);
  void DontDestroyOnLoad(GameObject& object);
  GameObject& Instantiate(const Template& original, Transform* parent);
  void VisitComponents(bool includeInactive, const std::function<bool(Component&)>& visit) const;

  // Frame steps.
  void StartAndUpdate();
  void LateUpdate();
  void NotifyPause(bool paused);
  // Deferred destruction, then scene loads, then list upkeep.
  void EndOfFrame(std::int64_t frame);

  void RegisterScene(std::string name, SceneManager::Builder builder);
  bool HasScene(std::string_view name) const;
  void LoadScene(std::string_view name, bool inFrame);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  Scene& ActiveScene() const { return *_activeScene; }

 private:
  struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> operation;  // empty for LoadScene
    std::int64_t loadedFrame = -1;
  };

  void RefreshActive(GameObject& object);
  void Wake(Component& component);
  void Sleep(Component& component);
  void Detach(GameObject& object);
  void DestroyNow(GameObject& object);
  void DestroyNow(Component& component);
  void Free(GameObject& object);
  void ReleaseHeld();
  void EndHold();
  void SwitchScene(const std::string& name);
  void ClearScene(Scene& scene);
  void CompactBehaviours();

  std::vector<std::unique_ptr<GameObject>> _objects;
  // Components with hooks, in the order they were added; null where one was destroyed.
  std::vector<Component*> _behaviours;
  std::size_t _behaviourHoles = 0;
  std::vector<Handle<Component>> _pendingStart;
  std::vector<Handle<Component>> _startBatch;
  std::vector<Handle<Object>> _pendingDestroy;
  // Roots made while building (a template or a scene): they wake together when the build ends.
  std::vector<Handle<GameObject>> _heldRoots;
  int _holdDepth = 0;

  std::unique_ptr<Scene> _activeScene;
  std::unique_ptr<Scene> _keptScene;
  std::map<std::string, SceneManager::Builder, std::less<>> _sceneBuilders;
  std::deque<PendingLoad> _pendingLoads;
};

}  // namespace eng::detail
