/*
 * Turns a click into a sound key chosen by the button's type and passes it to UISound.
 */
#include "app/widgets/UIButtonSound.h"

#include "app/widgets/UISound.h"

void UIButtonSound::OnPointerClick(eng::PointerEventData& /*data*/) {
  switch (type) {
    case Type::Basic:
      UISound::Play(UISound::BasicClick);
      return;
    case Type::Big:
      UISound::Play(UISound::BigMenuClick);
      return;
  }
  // Any other value plays nothing.
}
