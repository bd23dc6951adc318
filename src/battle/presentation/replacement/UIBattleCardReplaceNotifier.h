#pragma once

#include <memory>

#include "foundation/presentation/CardColorPalette.h"
#include "platform/anim/Tween.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace eng {
class CanvasGroup;
class Gradient;
class Image;
}  // namespace eng

// The banner telling which card a player took out of the battle deck and which came in: fades in,
// stays two seconds, fades out.
class UIBattleCardReplaceNotifier : public eng::Component {
 public:
  static constexpr float FadeSeconds = 0.5f;
  static constexpr float HoldSeconds = 2.0f;

  eng::Handle<eng::Image> outCardImage;
  eng::Handle<eng::Image> inCardImage;
  eng::Handle<eng::Gradient> outCardBgImage;
  eng::Handle<eng::Gradient> inCardBgImage;
  std::shared_ptr<const CardColorPalette> colorPalette;

  void Show(int inCard, int outCard);

 private:
  eng::Sequence _sequence;
};
