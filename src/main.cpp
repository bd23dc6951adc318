/*
 * Reads the command line, prints the version and then goes one of three ways: render the gallery
 * to a PNG, show it in a window, or install the client screens and run the app. The exit code is 2
 * for bad arguments and 1 for a std::exception that gets this far.
 */
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "app/startup/AppStartup.h"
#include "platform/core/AppInfo.h"
#include "platform/core/AppPaths.h"
#include "platform/ui/Gallery.h"
#include "screens/ClientScreens.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: cardlane [--data-dir DIR] [--remote-config PATH] [--headless] [--seconds N]\n"
               "       cardlane [--gallery [--seconds N] | --gallery-png PATH]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    bool gallery = false;
    std::string galleryPng;
    AppOptions options;
    for (int i = 1; i < argc; ++i) {
      const std::string_view arg = argv[i];
      // A value option standing last fails its test below and ends in the usage text.
      const bool hasValue = i + 1 < argc;
      if (arg == "--data-dir" && hasValue) {
        // Takes effect at once, unlike the settings gathered in options for later.
        eng::AppPaths::SetDataFolder(argv[++i]);
      } else if (arg == "--remote-config" && hasValue) {
        options.remoteConfig = argv[++i];
      } else if (arg == "--headless") {
        options.headless = true;
      } else if (arg == "--gallery") {
        gallery = true;
      } else if (arg == "--gallery-png" && hasValue) {
        galleryPng = argv[++i];
      } else if (arg == "--seconds" && hasValue) {
        // Text that is not a number gives 0. The gallery window and the app both use this value.
        options.seconds = std::strtod(argv[++i], nullptr);
      } else {
        return Usage();
      }
    }

    std::printf("cardlane %s\n", eng::AppVersion);
    // Pushes the version line out now, since a redirected stdout is usually buffered until much
    // later.
    std::fflush(stdout);
    // The PNG wins when both gallery options are given.
    if (!galleryPng.empty()) {
      eng::Gallery::RenderToPng(galleryPng);
      return 0;
    }
    if (gallery) {
      eng::Gallery::ShowWindow(options.seconds);
      return 0;
    }
    // The layers above the app register their screens with it; the app cannot see them.
    ClientScreens::Install();
    return AppStartup::Run(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cardlane: %s\n", e.what());
    return 1;
  }
}
