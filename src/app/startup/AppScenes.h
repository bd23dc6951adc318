#pragma once

#include <functional>
#include <string>
#include <string_view>

// The app's two scenes: the title "bootstrap" and the main scene "main". Each is put together
// from the parts the app's other pieces add (overlays, views, HUD), then its start-up component:
// the title screen with its AppBootstrap, or the MainSceneBootstrap.
class AppScenes {
 public:
  using Part = std::function<void()>;
  // The app's own objects (overlays, views, HUD) come first, so that what the screens add finds
  // them, whatever the order the pieces were installed in.
  enum class PartOrder { App, Screens };

  // Registers both scene builders with the running engine.
  static void Register();
  // A builder of some of a scene's objects, run by order, then in the order added; one of the same
  // name replaces it. A part that throws fails the scene's build in a development build; otherwise it is
  // reported and the scene goes on without it.
  static void AddPart(std::string_view scene, const std::string& name, Part part, PartOrder order = PartOrder::Screens);
  static void ClearParts();

  static void BuildTitleScene();
  static void BuildMainScene();
};
