/*
 * Draws one stretched quad per call from a white mask whose alpha holds the fade. Colour and
 * strength come in as the tint, so only a new smoothness rebuilds the mask.
 */
#include "platform/gfx/Vignette.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Vignette::Draw(Renderer2D& output) const {
  if (intensity <= 0.0f) return;
  // The lower bound keeps the division by smooth finite.
  const float smooth = std::clamp(smoothness, 0.01f, 1.0f);
  if (!_mask || _maskSmoothness != smooth) {
    // One small mask, stretched over the screen: coverage rises from the inner radius to the corners.
    constexpr int kSize = 128;
    Bitmap image(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
        const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
        const float r = std::sqrt(dx * dx + dy * dy) / std::sqrt(2.0f);
        // With smooth at 0.4 the fade starts at r = 0.6, and r = 0.8 gives half coverage.
        float t = std::clamp((r - (1.0f - smooth)) / smooth, 0.0f, 1.0f);
        t = t * t * (3.0f - 2.0f * t);
        image.SetPixel(x, y, Color32(255, 255, 255, static_cast<std::uint8_t>(std::lround(t * 255.0f))));
      }
    }
    _mask = Texture::Create(std::move(image));
    _maskSmoothness = smooth;
  }
  // intensity takes the place of the colour's own alpha.
  const Color32 c = Color(color.r, color.g, color.b, std::clamp(intensity, 0.0f, 1.0f)).ToColor32();
  output.DrawRect(_mask.get(), 0.0f, 0.0f, static_cast<float>(output.Width()), static_cast<float>(output.Height()), c);
}

}  // namespace eng
