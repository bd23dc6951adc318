#pragma once

#include <nlohmann/json_fwd.hpp>

#include "foundation/ViewType.h"
#include "foundation/balance/SharedList.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

// Where the main camera stands for each view, how long a view transition takes, and how far the
// lobby and battle backgrounds follow the screen's shape.
class ViewSettings {
 public:
  struct CameraSetting {
    ViewType type = ViewType::None;
    eng::Vector3 position;
    eng::Quaternion rotation{0.0f, 0.0f, 0.0f, 0.0f};
  };

  // A view without an entry gets a zero position and an all-zero rotation.
  CameraSetting GetCameraSetting(ViewType type) const;

  float TransitionDuration() const { return _transitionDuration; }
  float LobbyBackgroundAdjustRate() const { return _lobbyBackgroundAdjustRate; }
  float BattleBackgroundAdjustRate() const { return _battleBackgroundAdjustRate; }
  const SharedList<CameraSetting>& Cameras() const { return _cameras; }

  friend void from_json(const nlohmann::json& json, ViewSettings& settings);

 private:
  float _transitionDuration = 0.5f;
  SharedList<CameraSetting> _cameras;
  float _lobbyBackgroundAdjustRate = 0.0f;
  float _battleBackgroundAdjustRate = 0.0f;
};

void from_json(const nlohmann::json& json, ViewSettings::CameraSetting& data);
