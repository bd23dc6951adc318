#pragma once

// Presentation: tints a character for a moment.
struct FlashComponent {
  struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
  };

  Color color;
  float duration = 0.0f;  // s
  float elapsed = 0.0f;
};
