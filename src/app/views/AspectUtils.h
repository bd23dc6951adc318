#pragma once

// The camera size that keeps the design's width on screen whatever the aspect ratio: the game is
// laid out for 1920 x 1080 at 200 pixels per world unit.
class AspectUtils {
 public:
  static constexpr float DesignWidth = 1920.0f;
  static constexpr float DesignOrthographicSize = 5.4f;
  static constexpr float PixelsPerUnit = 200.0f;

  static float GetDefaultOrthographicSize();
  static float GetOrthographicSizeDiffFromDefault();
  // For a screen of that size.
  static float GetDefaultOrthographicSize(int screenWidth, int screenHeight);
};
