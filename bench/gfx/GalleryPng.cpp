// Renders the widget gallery offscreen: gallery_png OUT.png [WIDTH HEIGHT]
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/ui/Gallery.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT.png [WIDTH HEIGHT]\n", argv[0]);
    return 2;
  }
  // A size counts only when both numbers are given; a width alone leaves 1280x720.
  const int width = argc > 3 ? std::atoi(argv[2]) : 1280;
  const int height = argc > 3 ? std::atoi(argv[3]) : 720;
  try {
    // atoi gives 0 for text that is no number, so such a value, like a negative one, falls back to
    // its own default.
    eng::Gallery::RenderToPng(argv[1], width > 0 ? width : 1280, height > 0 ? height : 720);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gallery: %s\n", e.what());
    return 1;
  }
  std::printf("gallery written to %s\n", argv[1]);
  return 0;
}
