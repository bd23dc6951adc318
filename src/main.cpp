#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "platform/core/AppInfo.h"
#include "platform/core/AppPaths.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Gallery.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: cardlane [--data-dir DIR] [--gallery [--seconds N] | --gallery-png PATH]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    bool gallery = false;
    std::string galleryPng;
    double seconds = 0.0;
    for (int i = 1; i < argc; ++i) {
      const std::string_view arg = argv[i];
      const bool hasValue = i + 1 < argc;
      if (arg == "--data-dir" && hasValue) {
        eng::AppPaths::SetDataFolder(argv[++i]);
      } else if (arg == "--gallery") {
        gallery = true;
      } else if (arg == "--gallery-png" && hasValue) {
        galleryPng = argv[++i];
      } else if (arg == "--seconds" && hasValue) {
        seconds = std::strtod(argv[++i], nullptr);
      } else {
        return Usage();
      }
    }

    std::printf("cardlane %s\n", eng::AppVersion);
    if (!galleryPng.empty()) {
      eng::Gallery::RenderToPng(galleryPng);
      return 0;
    }
    if (gallery) {
      eng::Gallery::ShowWindow(seconds);
      return 0;
    }
    // Headless until the title screen exists: the kernel starts, runs a frame and stops.
    eng::Engine engine;
    engine.Frame();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cardlane: %s\n", e.what());
    return 1;
  }
}
