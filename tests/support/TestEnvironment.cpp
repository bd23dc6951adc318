#include <cstdlib>

namespace {

// Tests never open a window or a sound device, and read data from the source tree. A variable
// already set by the caller wins.
struct TestEnvironment {
  TestEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("CARDLANE_DATA_ROOT", CARDLANE_SOURCE_DIR "/data", 0);
  }
};

const TestEnvironment environment;

}  // namespace
