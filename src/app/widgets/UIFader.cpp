/*
 * Drives the alpha of one cover image, killing the running tween before a new one starts so that
 * two fades do not fight over it.
 */
#include "app/widgets/UIFader.h"

#include "app/widgets/UIExtensionss.h"
#include "platform/anim/Tweens.h"

void UIFader::OnAwake() {
  if (eng::Image* cover = image.Get()) UIExtensionss::SetAlpha(*cover, 1.0f);
}

void UIFader::Fade(float to, float time) {
  eng::Image* cover = image.Get();
  if (cover == nullptr) return;
  _fade.Kill();
  _fade = eng::Tweens::Fade(*cover, to, time);
}
