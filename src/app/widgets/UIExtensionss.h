#pragma once

#include "platform/ui/Graphic.h"

class UIExtensionss {
 public:
  // The same red, green and blue with another alpha.
  static void SetAlpha(eng::Graphic& graphic, float alpha) { graphic.SetColor(graphic.GetColor().WithAlpha(alpha)); }
};
