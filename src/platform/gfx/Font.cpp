/*
 * Builds the default font on the first call and returns that same shared instance afterwards; it
 * stores only paths, so no file is opened here.
 */
#include "platform/gfx/Font.h"

namespace eng {

const std::shared_ptr<const Font>& Font::Default() {
  static const std::shared_ptr<const Font> font = std::make_shared<const Font>(
      "Default", FontFaces{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                           "/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
                           "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf"});
  return font;
}

}  // namespace eng
