/*
 * Owns the objects of the active and the kept scene and drives their components from Awake to
 * OnDestroy. SetActive, reparenting and the end of a build go through RefreshActive, which calls
 * Wake or Sleep down the tree. Roots made during a build are held inactive until the outermost
 * build ends. ScheduleDestroy only queues; EndOfFrame destroys, then switches scenes, then
 * compacts the update list. Hooks can call back in here, so the loops that run them go by index,
 * over copies or through handles, and state flags are set before the hook that might test them.
 */
#include "platform/engine/detail/World.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/engine/Transform.h"
#include "platform/engine/detail/EngineState.h"
#include "platform/engine/detail/Report.h"

namespace eng::detail {
namespace {

constexpr const char* kKeptSceneName = "DontDestroyOnLoad";

// Returns a callable, so the text is built only when asked for. It keeps a reference to the
// component and must not outlive it.
auto HookName(const char* hook, const Component& component) {
  return [hook, &component] {
    return std::string(hook) + " of " + TypeName(typeid(component)) + " on \"" + component.Name() + "\"";
  };
}

template <class Hook>
void CallHook(const char* name, Component& component, Hook hook) {
  Guarded(HookName(name, component), [&] { hook(component); });
}

// The last segment of a template's path names its instances.
std::string InstanceName(const std::string& templateName) {
  // "ui/Button" gives "Button"; a name without a slash is used whole.
  const auto slash = templateName.find_last_of('/');
  return slash == std::string::npos ? templateName : templateName.substr(slash + 1);
}

// Lists a parent before its children, the given object first.
void CollectSubtree(GameObject& object, std::vector<GameObject*>& into) {
  into.push_back(&object);
  const Transform& transform = object.GetTransform();
  for (std::size_t i = 0; i < transform.ChildCount(); ++i) CollectSubtree(transform.GetChild(i).GetGameObject(), into);
}

// An axis with a zero divisor gives 0 instead of infinity or NaN, which would spoil the stored
// scale.
Vector3 DivideSafe(Vector3 value, Vector3 by) {
  auto divide = [](float v, float d) { return d == 0.0f ? 0.0f : v / d; };
  return {divide(value.x, by.x), divide(value.y, by.y), divide(value.z, by.z)};
}

}  // namespace

World::World()
    : _activeScene(std::make_unique<Scene>(std::string())), _keptScene(std::make_unique<Scene>(kKeptSceneName)) {}

World::~World() = default;

void World::Shutdown() {
  // An OnDestroy may make objects anew: clear until both scenes stay empty.
  while (_activeScene->RootCount() > 0 || _keptScene->RootCount() > 0) {
    ClearScene(*_activeScene);
    ClearScene(*_keptScene);
  }
  _pendingLoads.clear();
  _pendingDestroy.clear();
  _pendingStart.clear();
  _heldRoots.clear();
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(GameObject::Key{}, std::move(name));
  GameObject& object = *owned;
  // The index in _objects, kept current so that Free can remove the object without a search.
  object._slot = _objects.size();
  _objects.push_back(std::move(owned));

  auto transform = std::make_unique<Transform>(Transform::Key{});
  transform->_gameObject = &object;
  object._transform = transform.get();
  // The Transform is always component 0 and is not entered in _behaviours; the loops that deliver
  // hooks therefore start at 1.
  object._components.push_back(std::move(transform));

  if (parent) {
    parent->_children.push_back(object._transform);
    object._transform->_parent = parent;
  } else {
    // Only roots carry a scene pointer; it stays unset on a child.
    object._scene = _activeScene.get();
    _activeScene->_roots.push_back(object._transform);
    if (_holdDepth > 0) {
      object._held = true;
      _heldRoots.emplace_back(&object);
    }
  }
  RefreshActive(object);
  return object;
}

void World::Attach(GameObject& object, std::unique_ptr<Component> owned) {
  Component& component = *owned;
  component._gameObject = &object;
  object._components.push_back(std::move(owned));
  component._slot = static_cast<std::ptrdiff_t>(_behaviours.size());
  _behaviours.push_back(&component);
  // On an inactive object nothing runs yet: Awake waits until RefreshActive first turns the object
  // active.
  if (object._activeInHierarchy) Wake(component);
}

void World::SetActive(GameObject& object, bool active) {
  if (object._activeSelf == active) return;
  object._activeSelf = active;
  RefreshActive(object);
}

void World::SetEnabled(Component& component, bool enabled) {
  if (component._enabled == enabled) return;
  component._enabled = enabled;
  // Without a place in the update list, or on an inactive object, only the flag changes;
  // RefreshActive delivers OnEnable later if the object turns active.
  if (component._slot < 0 || component.IsDestroyed() || !component._gameObject->_activeInHierarchy) return;
  if (enabled) {
    Wake(component);
  } else {
    Sleep(component);
  }
}

// Recomputes whether the object is active from its own flag, its parent and its hold, and passes a
// change on to components and children. An unchanged result ends the walk, since nothing below can
// differ either.
void World::RefreshActive(GameObject& object) {
  const Transform* parent = object._transform->_parent;
  const bool parentActive = parent ? parent->_gameObject->_activeInHierarchy : !object._held;
  const bool active = object._activeSelf && parentActive && !object.IsDestroyed();
  if (active == object._activeInHierarchy) return;
  object._activeInHierarchy = active;

  // Hooks may add components or switch this object again: go by index and stop when the state
  // this pass delivers is no longer the object's.
  for (std::size_t i = 1; i < object._components.size(); ++i) {
    if (object._activeInHierarchy != active) return;
    Component& component = *object._components[i];
    if (active) {
      Wake(component);
    } else {
      Sleep(component);
    }
  }
  if (object._activeInHierarchy != active) return;
  // A hook may move children around; each one moved was refreshed by that move.
  const std::vector<Transform*> children = object._transform->_children;
  for (Transform* child : children) {
    if (child->_parent == object._transform) RefreshActive(*child->_gameObject);
  }
}

// Awake runs once in a component's life, even if the component is disabled. OnEnable follows only
// if the conditions still hold, which are tested after Awake because that hook may disable the
// component or deactivate its object.
void World::Wake(Component& component) {
  if (component.IsDestroyed()) return;
  if (!component._awoken) {
    component._awoken = true;
    CallHook("Awake", component, [](Component& c) { c.Awake(); });
  }
  if (component._enabled && !component._enableDelivered && component._gameObject->_activeInHierarchy &&
      !component.IsDestroyed()) {
    // Set before the hook, so that a nested Wake does not deliver OnEnable twice.
    component._enableDelivered = true;
    if (!component._started) _pendingStart.emplace_back(&component);
    CallHook("OnEnable", component, [](Component& c) { c.OnEnable(); });
  }
}

void World::Sleep(Component& component) {
  // OnDisable answers a delivered OnEnable only; a component that never got one sleeps silently.
  if (!component._enableDelivered) return;
  component._enableDelivered = false;
  State().routines.StopAll(component);
  CallHook("OnDisable", component, [](Component& c) { c.OnDisable(); });
}

// Leaves the object in no sibling list and no scene, so the caller must link it again or free it.
void World::Detach(GameObject& object) {
  Transform& transform = *object._transform;
  std::vector<Transform*>& siblings = transform.Siblings();
  siblings.erase(std::find(siblings.begin(), siblings.end(), &transform));
  transform._parent = nullptr;
  object._scene = nullptr;
}

void World::SetParent(Transform& transform, Transform* parent, bool worldPositionStays) {
  // With a null parent, having a scene is what shows that the object is already a root.
  if (parent == transform._parent && (parent || transform._gameObject->_scene)) return;
  if (parent && (parent == &transform || parent->IsChildOf(transform))) {
    throw std::invalid_argument("cannot parent \"" + transform.Name() + "\" under itself or its own child");
  }
  GameObject& object = *transform._gameObject;
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
  // World values are read before Detach, as they depend on the old parent.
  if (worldPositionStays) {
    position = transform.Position();
    rotation = transform.Rotation();
    scale = transform.LossyScale();
  }
  // Detach clears the root's scene pointer, so the scene is looked up first; an object that
  // becomes a root stays in the scene it was in.
  Scene* scene = &object.GetScene();

  Detach(object);
  if (parent) {
    parent->_children.push_back(&transform);
    transform._parent = parent;
    // A child follows its parent's state instead of a hold. Under an active parent it wakes in the
    // RefreshActive below, even while a build is running.
    object._held = false;
  } else {
    scene->_roots.push_back(&transform);
    object._scene = scene;
  }

  if (worldPositionStays) {
    if (parent) {
      transform._localPosition = parent->InverseTransformPoint(position);
      transform._localRotation = Quaternion::Inverse(parent->Rotation()) * rotation;
      transform._localScale = DivideSafe(scale, parent->LossyScale());
    } else {
      transform._localPosition = position;
      transform._localRotation = rotation;
      transform._localScale = scale;
    }
  }
  RefreshActive(object);
}

// Moves one entry and keeps the order of the others; an index past the end means last. In A B C D,
// moving A to 2 rotates the first three into B C A D, and moving D to 1 gives A D B C.
void World::SetSiblingIndex(Transform& transform, std::size_t index) {
  std::vector<Transform*>& siblings = transform.Siblings();
  const auto current = std::find(siblings.begin(), siblings.end(), &transform);
  const auto target = siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size() - 1));
  if (current < target) {
    std::rotate(current, current + 1, target + 1);
  } else if (target < current) {
    std::rotate(target, current, current + 1);
  }
}

// Asking twice queues once. The object stays alive and keeps getting its hooks until EndOfFrame.
void World::ScheduleDestroy(Object& object) {
  if (object._destroyed || object._destroyScheduled) return;
  if (dynamic_cast<Transform*>(&object)) {
    throw std::logic_error("a Transform cannot be destroyed on its own; destroy its object");
  }
  object._destroyScheduled = true;
  _pendingDestroy.emplace_back(&object);
}

void World::DontDestroyOnLoad(GameObject& object) {
  // Only roots belong to a scene, so the whole tree around the object moves over. Its activity
  // does not change, so no refresh is needed.
  GameObject& root = object.GetTransform().Root().GetGameObject();
  if (root._scene == _keptScene.get()) return;
  Detach(root);
  root._scene = _keptScene.get();
  _keptScene->_roots.push_back(root._transform);
}

// Destroys a subtree at once. Every object is marked before the first hook, so that Wake and
// RefreshActive cannot revive one; then each wave gets all its OnDisable calls before any
// OnDestroy, and memory is freed only when no hooks are left to run.
void World::DestroyNow(GameObject& object) {
  if (object._destroyed) return;
  std::vector<GameObject*> doomed;
  CollectSubtree(object, doomed);
  for (GameObject* each : doomed) each->_destroyed = true;

  // Hooks may hang new children on the dying objects: those die too.
  for (std::size_t done = 0; done < doomed.size();) {
    const std::size_t end = doomed.size();
    for (std::size_t i = done; i < end; ++i) {
      GameObject& each = *doomed[i];
      each._activeInHierarchy = false;
      for (std::size_t c = 1; c < each._components.size(); ++c) Sleep(*each._components[c]);
    }
    for (std::size_t i = done; i < end; ++i) {
      GameObject& each = *doomed[i];
      for (std::size_t c = 1; c < each._components.size(); ++c) {
        Component& component = *each._components[c];
        if (component._destroyed) continue;
        component._destroyed = true;
        // Stopped again because OnDisable, which runs after Sleep has stopped them, may have begun
        // new routines.
        State().routines.StopAll(component);
        if (component._awoken) CallHook("OnDestroy", component, [](Component& hooked) { hooked.OnDestroy(); });
      }
    }
    done = end;
    std::vector<GameObject*> now;
    CollectSubtree(object, now);
    for (GameObject* each : now) {
      if (!each->_destroyed) {
        each->_destroyed = true;
        doomed.push_back(each);
      }
    }
  }

  // Unlink every dying object whose parent lives on (the root, and any a hook moved away), then
  // free them all.
  for (GameObject* each : doomed) {
    Transform* parent = each->_transform->_parent;
    // A child of another dying object needs no unlinking, as the list that names it goes too.
    if (!parent || !parent->_gameObject->_destroyed || each == &object) Detach(*each);
  }
  for (GameObject* each : doomed) Free(*each);
}

void World::Free(GameObject& object) {
  for (auto& component : object._components) {
    if (component->_slot >= 0) {
      // The entry is nulled, not erased, so that an update loop in progress keeps its indices;
      // CompactBehaviours closes the holes later.
      _behaviours[static_cast<std::size_t>(component->_slot)] = nullptr;
      ++_behaviourHoles;
      component->_slot = -1;
    }
    component->_destroyed = true;
    component->EndLife();
  }
  object.EndLife();
  const std::size_t slot = object._slot;
  // The last object takes the freed place: freeing slot 1 of 4 moves the object in slot 3 to slot
  // 1 and corrects its _slot. The local pointer delays the destructor until the list is whole
  // again.
  std::unique_ptr<GameObject> owned = std::move(_objects[slot]);
  if (slot + 1 != _objects.size()) {
    _objects[slot] = std::move(_objects.back());
    _objects[slot]->_slot = slot;
  }
  _objects.pop_back();
}

void World::DestroyNow(Component& component) {
  if (component._destroyed) return;
  GameObject& object = *component._gameObject;
  Sleep(component);
  // Set before OnDestroy, so that a nested call for the same component returns at once.
  component._destroyed = true;
  State().routines.StopAll(component);
  if (component._awoken) CallHook("OnDestroy", component, [](Component& hooked) { hooked.OnDestroy(); });
  if (component._slot >= 0) {
    _behaviours[static_cast<std::size_t>(component._slot)] = nullptr;
    ++_behaviourHoles;
    component._slot = -1;
  }
  component.EndLife();
  auto& components = object._components;
  // Searched by address only now, since the hooks may have added components and moved the vector's
  // storage.
  const auto found = std::find_if(components.begin(), components.end(),
                                  [&component](const auto& owned) { return owned.get() == &component; });
  if (found != components.end()) components.erase(found);
}

// Builds the object as a held root, so that the builder sees no hooks from it, and links it to the
// parent afterwards. Under an active parent the instance wakes in SetParent, otherwise when the
// outermost build ends.
GameObject& World::Instantiate(const Template& original, Transform* parent) {
  ++_holdDepth;
  // Held roots from this index on were made by this call; earlier ones belong to an enclosing
  // build.
  const std::size_t mark = _heldRoots.size();
  GameObject* root = nullptr;
  try {
    root = &CreateObject(InstanceName(original.Name()), nullptr);
    if (original._builder) original._builder(*root);
    if (parent) SetParent(root->GetTransform(), parent, false);
  } catch (...) {
    // Nothing the build made has woken: discard it without hooks.
    std::vector<Handle<GameObject>> made(_heldRoots.begin() + static_cast<std::ptrdiff_t>(mark), _heldRoots.end());
    _heldRoots.resize(mark);
    if (root && root->_transform->_parent) made.emplace_back(root);
    for (auto& handle : made) {
      // The root can be listed twice, and one root may have died with another, so those already
      // gone are passed over.
      if (GameObject* object = handle.Get(); object && !object->_destroyed) DestroyNow(*object);
    }
    EndHold();
    throw;
  }
  EndHold();
  return *root;
}

// Only the outermost build releases. A template instantiated inside a scene builder takes the
// depth from 2 to 1, and its roots wake together with the scene's.
void World::EndHold() {
  if (--_holdDepth == 0) ReleaseHeld();
}

void World::ReleaseHeld() {
  std::vector<Handle<GameObject>> roots;
  // Emptied first, because a waking object may instantiate templates, which fill and release the
  // list themselves.
  roots.swap(_heldRoots);
  for (auto& handle : roots) {
    GameObject* object = handle.Get();
    // A root given a parent during the build has lost its hold and was already refreshed by
    // SetParent.
    if (object && object->_held) {
      object->_held = false;
      RefreshActive(*object);
    }
  }
}

// Walks depth first, the active scene before the kept one, until visit returns false. An inactive
// object can be skipped with its whole subtree, as nothing below it is active. The lists are
// walked live, so visit must not add, move or destroy anything.
void World::VisitComponents(bool includeInactive, const std::function<bool(Component&)>& visit) const {
  std::function<bool(const GameObject&)> walk = [&](const GameObject& object) {
    if (!includeInactive && !object._activeInHierarchy) return true;
    for (const auto& component : object._components) {
      if (!visit(*component)) return false;
    }
    for (const Transform* child : object._transform->_children) {
      if (!walk(*child->_gameObject)) return false;
    }
    return true;
  };
  for (const Scene* scene : {_activeScene.get(), _keptScene.get()}) {
    for (const Transform* root : scene->_roots) {
      if (!walk(*root->_gameObject)) return;
    }
  }
}

void World::StartAndUpdate() {
  // Components enabled by a Start go into the other list and start next frame.
  _startBatch.swap(_pendingStart);
  for (auto& handle : _startBatch) {
    Component* component = handle.Get();
    // Disabling and enabling before the first frame queues a component twice, and _started stops
    // the second Start. One that is disabled now is dropped; Wake queues it again when it is
    // enabled.
    if (!component || component->_started || !component->_enableDelivered) continue;
    component->_started = true;
    CallHook("Start", *component, [](Component& c) { c.Start(); });
  }
  _startBatch.clear();

  // Hooks may append to the list, so it is read by index up to the old size, and new entries wait
  // for the next frame.
  const std::size_t count = _behaviours.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = _behaviours[i];
    if (component && component->_started && component->_enableDelivered) {
      CallHook("Update", *component, [](Component& c) { c.Update(); });
    }
  }
}

void World::LateUpdate() {
  const std::size_t count = _behaviours.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = _behaviours[i];
    if (component && component->_started && component->_enableDelivered) {
      CallHook("LateUpdate", *component, [](Component& c) { c.LateUpdate(); });
    }
  }
}

void World::NotifyPause(bool paused) {
  const std::size_t count = _behaviours.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = _behaviours[i];
    // Unlike the updates, this does not wait for Start.
    if (component && component->_enableDelivered) {
      CallHook("OnApplicationPause", *component, [paused](Component& c) { c.OnApplicationPause(paused); });
    }
  }
}

void World::EndOfFrame(std::int64_t frame) {
  // OnDestroy may destroy more: go until nothing is left.
  while (!_pendingDestroy.empty()) {
    std::vector<Handle<Object>> batch;
    batch.swap(_pendingDestroy);
    // Handles, because an earlier entry may have taken a later one with it, such as a parent and
    // its child.
    for (auto& handle : batch) {
      Object* object = handle.Get();
      if (!object) continue;
      if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        DestroyNow(*gameObject);
      } else {
        DestroyNow(static_cast<Component&>(*object));
      }
    }
  }

  while (!_pendingLoads.empty()) {
    PendingLoad& next = _pendingLoads.front();
    if (next.operation) {
      // An asynchronous load first seen in frame 10 only records that frame and shows 0.9; it can
      // switch from frame 11 on, once activation is allowed. Until then it also holds back the
      // loads queued behind it.
      if (next.loadedFrame < 0) {
        next.loadedFrame = frame;
        next.operation->SetProgress(0.9f);
      }
      if (next.loadedFrame == frame || !next.operation->AllowSceneActivation()) break;
    }
    // Taken out of the queue before the switch, whose hooks and builder may queue further loads.
    PendingLoad load = std::move(next);
    _pendingLoads.pop_front();
    SwitchScene(load.name);
    if (load.operation) {
      load.operation->SetProgress(1.0f);
      load.operation->Complete();
    }
  }

  CompactBehaviours();
}

void World::CompactBehaviours() {
  // Waits until at least half the entries are holes: of 10 entries, 4 holes are left alone and 5
  // are closed.
  if (_behaviourHoles == 0 || _behaviourHoles * 2 < _behaviours.size()) return;
  std::size_t next = 0;
  for (Component* component : _behaviours) {
    if (!component) continue;
    component->_slot = static_cast<std::ptrdiff_t>(next);
    // Writing in place works because next never passes the entry being read. The update order is
    // kept.
    _behaviours[next++] = component;
  }
  _behaviours.resize(next);
  _behaviourHoles = 0;
}

void World::RegisterScene(std::string name, SceneManager::Builder builder) {
  // Registering a name again replaces its builder.
  _sceneBuilders[std::move(name)] = std::move(builder);
}

bool World::HasScene(std::string_view name) const { return _sceneBuilders.find(name) != _sceneBuilders.end(); }

void World::LoadScene(std::string_view name, bool inFrame) {
  if (!HasScene(name)) throw std::invalid_argument("unknown scene \"" + std::string(name) + "\"");
  // Inside a frame or a build the current scene's objects are still in use, so the switch waits
  // for EndOfFrame; otherwise it happens before the call returns.
  if (inFrame || _holdDepth > 0) {
    _pendingLoads.push_back(PendingLoad{std::string(name), nullptr});
    return;
  }
  SwitchScene(std::string(name));
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name) {
  if (!HasScene(name)) throw std::invalid_argument("unknown scene \"" + std::string(name) + "\"");
  auto operation = std::make_shared<AsyncOperation>();
  _pendingLoads.push_back(PendingLoad{std::string(name), operation});
  return operation;
}

void World::ClearScene(Scene& scene) {
  // OnDestroy may make new roots in the scene it leaves: clear until it stays empty.
  while (!scene._roots.empty()) {
    // A snapshot by handle, since hooks change the root list, and a root moved under a dying
    // object dies with it.
    std::vector<Handle<GameObject>> roots;
    for (Transform* root : scene._roots) roots.emplace_back(root->_gameObject);
    for (auto& handle : roots) {
      if (GameObject* object = handle.Get()) DestroyNow(*object);
    }
  }
}

void World::SwitchScene(const std::string& name) {
  // A copy, so that registering the same name during the switch cannot replace the builder while
  // it runs.
  const SceneManager::Builder builder = _sceneBuilders.at(name);
  // The old objects go before their scene is replaced, since roots point to it. The kept scene is
  // not touched.
  ClearScene(*_activeScene);
  _activeScene = std::make_unique<Scene>(name);
  ++_holdDepth;
  Guarded([&name] { return "building scene \"" + name + "\""; }, [&builder] {
    if (builder) builder();
  });
  EndHold();
}

}  // namespace eng::detail
