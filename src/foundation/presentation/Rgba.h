#pragma once

// A colour of a palette: red, green, blue and alpha from 0 to 1.
struct Rgba {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  bool operator==(const Rgba&) const = default;
};
