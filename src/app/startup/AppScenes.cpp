/*
 * Keeps a list of named builder functions for each scene and runs it when that scene is built.
 * AddPart fills the lists beforehand; BuildTitleScene and BuildMainScene run them through
 * BuildParts and then add the scene's own start-up object. The lists are read at build time, so a
 * part added after a scene was built takes effect at its next build.
 */
#include "app/startup/AppScenes.h"

#include <exception>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/startup/AppBootstrap.h"
#include "app/startup/MainSceneBootstrap.h"
#include "app/startup/TitleScreen.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace {

struct NamedPart {
  std::string name;
  AppScenes::PartOrder order;
  AppScenes::Part part;
};
using PartList = std::vector<NamedPart>;

// Made on first use, so parts can be added at any point of start-up. The transparent std::less<>
// lets find take a string_view without building a string.
std::map<std::string, PartList, std::less<>>& Parts() {
  static std::map<std::string, PartList, std::less<>> parts;
  return parts;
}

void BuildParts(std::string_view scene) {
  const auto found = Parts().find(scene);
  if (found == Parts().end()) return;
  // One pass over the list for each order value. With A (Screens), B (App) and C (App) added in
  // that sequence, the first pass runs B and C, the second runs A.
  for (const AppScenes::PartOrder order : {AppScenes::PartOrder::App, AppScenes::PartOrder::Screens}) {
    for (const NamedPart& named : found->second) {
      if (named.order != order || !named.part) continue;
      try {
        named.part();
      } catch (const std::exception& e) {
        const std::string message = std::string(scene) + " scene: the part " + named.name + " failed: " + e.what();
        // A developer sees a broken part at once; a player keeps the rest of the scene.
        if (eng::IsDevelopmentBuild()) throw std::logic_error(message);
        eng::Log::Platform(eng::LogLevel::Error, message);
      }
    }
  }
}

}  // namespace

void AppScenes::Register() {
  eng::SceneManager::Register(std::string(AppBootstrap::TitleScene), &BuildTitleScene);
  eng::SceneManager::Register(std::string(AppBootstrap::MainScene), &BuildMainScene);
}

void AppScenes::AddPart(std::string_view scene, const std::string& name, Part part, PartOrder order) {
  PartList& list = Parts()[std::string(scene)];
  // A replacement keeps the place of the part it replaces: adding A, B and then A again still
  // leaves A ahead of B when their orders are equal.
  for (NamedPart& existing : list) {
    if (existing.name == name) {
      existing.part = std::move(part);
      existing.order = order;
      return;
    }
  }
  list.push_back({name, order, std::move(part)});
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
