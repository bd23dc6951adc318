#include <cstdio>
#include <exception>

#include "platform/core/AppInfo.h"
#include "platform/engine/Engine.h"

int main(int /*argc*/, char** /*argv*/) {
  try {
    // Headless until the title screen exists: the kernel starts, runs a frame and stops.
    eng::Engine engine;
    engine.Frame();
    std::printf("cardlane %s\n", eng::AppVersion);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cardlane: %s\n", e.what());
    return 1;
  }
}
