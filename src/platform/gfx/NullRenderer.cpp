/*
 * Makes a NullRenderer and gives the caller ownership as a Renderer2D.
 */
#include "platform/gfx/NullRenderer.h"

namespace eng {

std::unique_ptr<Renderer2D> CreateNullRenderer(int width, int height) {
  return std::make_unique<NullRenderer>(width, height);
}

}  // namespace eng
