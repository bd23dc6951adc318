/*
 * Reuses effect instances, stacked by template name. Spawn takes an idle instance or builds one
 * and puts it under a new wrapper object, which is what the caller gets. Returning the wrapper
 * moves the instance back to its stack and destroys the wrapper, so a wrapper serves once. Idle
 * instances are held by handles, which read as empty once their object is destroyed.
 */
#include "battle/presentation/TemplatePool.h"

#include <stdexcept>

#include "battle/presentation/GameObjectEntity.h"
#include "foundation/events/EventBus.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"

eng::GameObject* TemplatePool::Spawn(const eng::Template* templ, std::optional<eng::Vector3> scale) {
  if (!templ) return nullptr;
  // Indexing creates the stack on first use; TakeBack later looks for it and keeps only instances
  // that have one.
  std::vector<eng::Handle<eng::GameObject>>& stack = _pools[templ->Name()];
  eng::GameObject* instance = nullptr;
  while (!instance && !stack.empty()) {
    // An idle instance someone destroyed is skipped.
    instance = stack.back().Get();
    stack.pop_back();
  }
  if (!instance) {
    instance = &eng::Object::Instantiate(*templ);
    // The name is the key by which TakeBack finds the stack, so an instance renamed while in use
    // may not be pooled again.
    instance->SetName(templ->Name());
    // Recorded before the rotation is reset to identity below, so TemplateRotation can still give
    // the template's own.
    _rotations.try_emplace(templ->Name(), instance->GetTransform().LocalRotation());
  }

  eng::GameObject& wrapper = eng::GameObject::Create(instance->Name());
  wrapper.SetTag(std::string(PooledFxTag));
  wrapper.GetTransform().SetLocalScale(eng::Vector3::one);

  instance->SetActive(true);
  eng::Transform& t = instance->GetTransform();
  t.SetParent(&wrapper.GetTransform(), false);
  t.SetLocalPosition(eng::Vector3::zero);
  t.SetLocalRotation(eng::Quaternion::identity);
  if (scale) t.SetLocalScale(*scale);
  return &wrapper;
}

eng::GameObject* TemplatePool::Spawn(std::string_view templateName, std::optional<eng::Vector3> scale) {
  if (templateName.empty()) return nullptr;
  const std::shared_ptr<eng::Template> templ = eng::Resources::Load<eng::Template>(templateName);
  return Spawn(templ.get(), scale);
}

// Does nothing without a pool or a wrapper, but throws for an object lacking the pool's tag, where
// the member overload destroys it instead.
void TemplatePool::Return(eng::GameObject* wrapper) {
  TemplatePool* pool = Instance();
  if (!pool || !wrapper) return;
  if (!wrapper->CompareTag(PooledFxTag)) throw std::invalid_argument(wrapper->Name() + " is not pooled fx.");
  pool->TakeBack(*wrapper);
}

eng::GameObject* TemplatePool::Spawn(const TemplateRef& fx, eng::Vector3 scale) {
  const std::shared_ptr<eng::Template> templ = fx.Load<eng::Template>();
  return Spawn(templ.get(), scale);
}

void TemplatePool::Return(eng::GameObject& instance) {
  if (instance.CompareTag(PooledFxTag)) {
    TakeBack(instance);
  } else {
    eng::Object::Destroy(instance);
  }
}

void TemplatePool::OnAwake() { UIFxPool::Install(*this, Lifetime()); }

void TemplatePool::TakeBack(eng::GameObject& wrapper) {
  eng::Transform& t = wrapper.GetTransform();
  if (t.ChildCount() > 0) {
    eng::GameObject& child = t.GetChild(0).GetGameObject();
    // Only the first child is considered. One without a stack stays under the wrapper.
    if (auto found = _pools.find(child.Name()); found != _pools.end()) {
      child.SetActive(false);
      child.GetTransform().SetParent(&GetTransform(), true);
      found->second.emplace_back(child);
    }
  }
  // The wrapper itself goes at the end of the frame; its entity must not outlive the return.
  if (GameObjectEntity* link = GameObjectEntity::Find(wrapper)) link->Unlink();
  eng::Object::Destroy(wrapper);
}

void TemplatePool::Clear() {
  // The emptied stacks stay in the map, so instances still in use can be returned afterwards.
  for (auto& [name, stack] : _pools) {
    for (eng::Handle<eng::GameObject>& idle : stack) eng::Object::Destroy(idle.Get());
    stack.clear();
  }
}

std::size_t TemplatePool::IdleCount(std::string_view name) const {
  const auto found = _pools.find(name);
  if (found == _pools.end()) return 0;
  std::size_t count = 0;
  // Destroyed instances keep their place until Spawn pops them, so the stack's size could be too
  // high: three handles with one dead count as 2.
  for (const eng::Handle<eng::GameObject>& idle : found->second) count += idle ? 1 : 0;
  return count;
}

eng::Quaternion TemplatePool::TemplateRotation(std::string_view name) const {
  const auto found = _rotations.find(name);
  return found == _rotations.end() ? eng::Quaternion::identity : found->second;
}

void TemplatePool::OnEnable() {
  // The handler captures this, so the subscription is held only from enable to disable.
  _viewChanged = EventBus::Instance().viewChanged.Subscribe([this](const ViewChangeEventData&) { Clear(); });
}

void TemplatePool::OnDisable() { _viewChanged.Reset(); }
