#include <cstdio>
#include <exception>

#include "platform/core/AppInfo.h"

int main(int /*argc*/, char** /*argv*/) {
  try {
    std::printf("cardlane %s\n", eng::AppVersion);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cardlane: %s\n", e.what());
    return 1;
  }
}
