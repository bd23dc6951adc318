/*
 * Plays an emote as one sequence of punch, hold and fade, about 1.7 seconds in all, while its
 * picture loads separately and lands whenever it is ready.
 */
#include "battle/presentation/hud/UIBattleEmote.h"

#include "foundation/utils/TweenUtils.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/GameObject.h"
#include "platform/gfx/Sprite.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

void UIBattleEmote::Show(int type) {
  // Only the latest emote's picture may land in the bubble.
  if (_request) _request->Cancel();
  _request.reset();
  if (ResourceLoader::Instance() != nullptr) {
    // The callback holds a handle to the image, so a picture arriving after the image is gone is
    // dropped.
    const eng::Handle<eng::Image> target = emoteImage;
    _request = ResourceLoader::LoadEmote(type, [target](std::shared_ptr<eng::Sprite> sprite) {
      if (eng::Image* image = target.Get()) image->SetSprite(std::move(sprite));
    });
  }

  GetGameObject().SetActive(true);
  // Otherwise the old sequence would go on to fade and deactivate the bubble under the new emote.
  if (_seqId != 0) eng::Tweens::Kill(_seqId);
  auto sequence = TweenUtils::Sequence<eng::Tweens>();
  _seqId = sequence.Id();
  eng::Transform& transform = GetTransform();
  // A punch cut short leaves the scale off its rest.
  transform.SetLocalScale({1.0f, 1.0f, 1.0f});
  sequence.Append(eng::Tweens::PunchScale(transform, {0.2f, 0.2f, 0.2f}, PunchSeconds, 10, 1.0f))
      .AppendInterval(HoldSeconds);
  if (eng::CanvasGroup* fade = group.Get()) {
    // The previous fade may have left the group transparent.
    fade->SetAlpha(1.0f);
    sequence.Append(eng::Tweens::Fade(*fade, 0.0f, FadeSeconds));
  }
  const eng::Handle<UIBattleEmote> self(*this);
  sequence.AppendCallback([self] {
        if (self) self->GetGameObject().SetActive(false);
      })
      .SetTarget(GetGameObject());
}
