#pragma once

#include "platform/core/AppInfo.h"

// Whether this is a development build: the battle screen's debugging aids appear only then.
class Debug {
 public:
  static bool IsDebugBuild() { return eng::IsDevelopmentBuild(); }
};
