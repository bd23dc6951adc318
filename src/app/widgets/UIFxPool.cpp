/*
 * Hands out either the installed pool or a built-in one, decided anew at each call of Current. The
 * installed pointer and its lifetime token are set and cleared together.
 */
#include "app/widgets/UIFxPool.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"

namespace {

class InstantiatingFxPool final : public UIFxPool {
 public:
  eng::GameObject* Spawn(const TemplateRef& fx, eng::Vector3 scale) override {
    auto original = fx.Load<eng::Template>();
    // A template that does not load yields null, which callers must check for.
    if (!original) return nullptr;
    eng::GameObject& instance = eng::Object::Instantiate(*original);
    instance.GetTransform().SetLocalScale(scale);
    return &instance;
  }
  void Return(eng::GameObject& instance) override { eng::Object::Destroy(instance); }
};

InstantiatingFxPool g_standIn;
UIFxPool* g_installed = nullptr;
eng::LifetimeToken g_installedAlive;

}  // namespace

// The token is asked before the pointer is followed, since a pool can be destroyed without
// Uninstall having been called.
UIFxPool& UIFxPool::Current() { return g_installed != nullptr && g_installedAlive.IsAlive() ? *g_installed : g_standIn; }

void UIFxPool::Install(UIFxPool& pool, eng::LifetimeToken alive) {
  g_installed = &pool;
  g_installedAlive = std::move(alive);
}

void UIFxPool::Uninstall() {
  g_installed = nullptr;
  g_installedAlive = {};
}
