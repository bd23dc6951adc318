#include "app/startup/AppScenes.h"

#include <exception>
#include <utility>
#include <vector>

#include "app/startup/AppBootstrap.h"
#include "app/startup/MainSceneBootstrap.h"
#include "app/startup/TitleScreen.h"
#include "platform/core/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace {

std::vector<std::pair<std::string, AppScenes::Part>>& Parts() {
  static std::vector<std::pair<std::string, AppScenes::Part>> parts;
  return parts;
}

}  // namespace

void AppScenes::Register() {
  eng::SceneManager::Register(std::string(AppBootstrap::TitleScene), &BuildTitleScene);
  eng::SceneManager::Register(std::string(AppBootstrap::MainScene), &BuildMainScene);
}

void AppScenes::AddMainScenePart(const std::string& name, Part part) {
  for (auto& [existing, builder] : Parts()) {
    if (existing == name) {
      builder = std::move(part);
      return;
    }
  }
  Parts().emplace_back(name, std::move(part));
}

void AppScenes::ClearMainSceneParts() { Parts().clear(); }

void AppScenes::BuildTitleScene() { TitleScreen::Build(); }

void AppScenes::BuildMainScene() {
  for (const auto& [name, part] : Parts()) {
    try {
      if (part) part();
    } catch (const std::exception& e) {
      eng::Log::Platform(eng::LogLevel::Error, "main scene: the part " + name + " failed: " + e.what());
    }
  }
  // Last, so that the views and widgets it sets up are all there when it wakes.
  eng::GameObject::Create("MainSceneBootstrap").AddComponent<MainSceneBootstrap>();
}
