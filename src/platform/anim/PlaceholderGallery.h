#pragma once

#include <string>

#include "platform/gfx/Bitmap.h"

namespace eng {

class GameObject;

// A scene of the placeholder presentation for a person to look at: every role's character
// playing each clip (team rings alternating), cards of every tier and a spell card, the emote
// faces, and a row of effect presets. Needs a running engine with Graphics and a UISystem.
class PlaceholderGallery {
 public:
  static GameObject& Build();
  // Builds the gallery offscreen on its own engine and clock, runs two frames, and
  // returns the frame.
  static Bitmap Render(int width = 1280, int height = 720);
  // The same, written as a PNG; throws std::runtime_error when the file cannot be written.
  static void RenderToPng(const std::string& path, int width = 1280, int height = 720);
};

}  // namespace eng
