#pragma once

// Presentation: fades a dead hero's character out.
struct CharacterFadeComponent {
  float delay = 0.0f;  // s
  float to = 0.0f;     // alpha
  float from = 0.0f;
  float duration = 0.0f;  // s
  float elapsed = 0.0f;

  static const CharacterFadeComponent Default;
};

inline const CharacterFadeComponent CharacterFadeComponent::Default{2.0f, 0.0f, 1.0f, 0.2f, 0.0f};
