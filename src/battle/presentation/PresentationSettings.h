#pragma once

#include <memory>
#include <string>

namespace eng {
class VolumeProfile;
}  // namespace eng

// Scene settings of the battle presentation: the shadow put under every character and the
// post-processing profile whose vignette pulses when the own nexus is hit.
class PresentationSettings {
 public:
  static constexpr const char* DefaultShadow = "Character/Shadow";

  // The template of character shadows; empty: characters get none.
  std::string shadow = DefaultShadow;

  // The process's settings.
  static PresentationSettings& Instance();

  // The screen's profile; none without a screen.
  static std::shared_ptr<eng::VolumeProfile> VolumeProfile();

  // Serves the default shadow template from the running engine's resources: the placeholder
  // shadow ellipse on the sorting layer "Character", behind the figure.
  static void RegisterTemplates();
};
