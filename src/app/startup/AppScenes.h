#pragma once

#include <functional>
#include <string>

// The app's two scenes: the title "bootstrap" and the main scene "main". The main scene is put
// together from the parts the app's views, HUD and lobby add, then its start-up component.
class AppScenes {
 public:
  using Part = std::function<void()>;

  // Registers both scene builders with the running engine.
  static void Register();
  // A builder of some of the main scene's objects, run in the order added; one of the same name
  // replaces it. A part that throws is reported and the scene goes on without it.
  static void AddMainScenePart(const std::string& name, Part part);
  static void ClearMainSceneParts();

  static void BuildTitleScene();
  static void BuildMainScene();
};
