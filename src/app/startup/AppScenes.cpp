#include "app/startup/AppScenes.h"

#include <exception>
#include <map>
#include <utility>
#include <vector>

#include "app/startup/AppBootstrap.h"
#include "app/startup/MainSceneBootstrap.h"
#include "app/startup/TitleScreen.h"
#include "platform/core/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace {

using PartList = std::vector<std::pair<std::string, AppScenes::Part>>;

std::map<std::string, PartList, std::less<>>& Parts() {
  static std::map<std::string, PartList, std::less<>> parts;
  return parts;
}

void BuildParts(std::string_view scene) {
  const auto found = Parts().find(scene);
  if (found == Parts().end()) return;
  for (const auto& [name, part] : found->second) {
    try {
      if (part) part();
    } catch (const std::exception& e) {
      eng::Log::Platform(eng::LogLevel::Error,
                         std::string(scene) + " scene: the part " + name + " failed: " + e.what());
    }
  }
}

}  // namespace

void AppScenes::Register() {
  eng::SceneManager::Register(std::string(AppBootstrap::TitleScene), &BuildTitleScene);
  eng::SceneManager::Register(std::string(AppBootstrap::MainScene), &BuildMainScene);
}

void AppScenes::AddPart(std::string_view scene, const std::string& name, Part part) {
  PartList& list = Parts()[std::string(scene)];
  for (auto& [existing, builder] : list) {
    if (existing == name) {
      builder = std::move(part);
      return;
    }
  }
  list.emplace_back(name, std::move(part));
}

void AppScenes::ClearParts() { Parts().clear(); }

void AppScenes::BuildTitleScene() {
  BuildParts(AppBootstrap::TitleScene);
  TitleScreen::Build();
}

void AppScenes::BuildMainScene() {
  BuildParts(AppBootstrap::MainScene);
  // Last, so that the views and widgets it sets up are all there when it wakes.
  eng::GameObject::Create("MainSceneBootstrap").AddComponent<MainSceneBootstrap>();
}
