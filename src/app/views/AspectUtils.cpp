#include "app/views/AspectUtils.h"

#include "platform/gfx/Screen.h"

float AspectUtils::GetDefaultOrthographicSize(int screenWidth, int screenHeight) {
  // A degenerate output (minimised window) keeps the design size rather than dividing by zero.
  if (screenWidth <= 0 || screenHeight <= 0) return DesignOrthographicSize;
  const float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
  return DesignWidth / aspect / PixelsPerUnit;
}

float AspectUtils::GetDefaultOrthographicSize() {
  return GetDefaultOrthographicSize(eng::Screen::Width(), eng::Screen::Height());
}

float AspectUtils::GetOrthographicSizeDiffFromDefault() {
  return GetDefaultOrthographicSize() - DesignOrthographicSize;
}
