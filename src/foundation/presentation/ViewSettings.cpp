/*
 * Reads the view settings from JSON and finds the camera placement of a view by searching the
 * camera list for its type.
 */
#include "foundation/presentation/ViewSettings.h"

#include "foundation/presentation/PresentationJson.h"
#include "foundation/utils/ContainerExtensions.h"

ViewSettings::CameraSetting ViewSettings::GetCameraSetting(ViewType type) const {
  return ContainerExtensions::FindValue(_cameras, [type](const CameraSetting& c) { return c.type == type; });
}

// An entry without "rotation" keeps the all-zero default, which is not the identity rotation (0,
// 0, 0, 1), so write it out even for an unrotated camera.
void from_json(const nlohmann::json& json, ViewSettings::CameraSetting& data) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "type", data.type);
  JsonMembers::Read(json, "position", data.position);
  JsonMembers::Read(json, "rotation", data.rotation);
}

// Without its member the transition duration stays 0.5, while both adjust rates stay 0.
void from_json(const nlohmann::json& json, ViewSettings& settings) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "transitionDuration", settings._transitionDuration);
  JsonMembers::Read(json, "cameras", settings._cameras);
  JsonMembers::Read(json, "lobbyBackgroundAdjustRate", settings._lobbyBackgroundAdjustRate);
  JsonMembers::Read(json, "battleBackgroundAdjustRate", settings._battleBackgroundAdjustRate);
}
