/*
 * Forwards scene registration, lookup and loading to the world in the engine state.
 */
#include "platform/engine/SceneManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/detail/EngineState.h"

namespace eng {

void SceneManager::Register(std::string name, Builder builder) {
  detail::State().world.RegisterScene(std::move(name), std::move(builder));
}

bool SceneManager::Has(std::string_view name) { return detail::State().world.HasScene(name); }

void SceneManager::LoadScene(std::string_view name) {
  // The frame state is read at the moment of the call, so the same request switches at once or is
  // put off depending on where it is made.
  detail::State().world.LoadScene(name, Engine::Instance().InFrame());
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  return detail::State().world.LoadSceneAsync(name);
}

Scene& SceneManager::GetActiveScene() { return detail::State().world.ActiveScene(); }

}  // namespace eng
