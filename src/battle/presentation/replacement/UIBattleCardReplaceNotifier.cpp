/*
 * Announces a card swap with a banner. Show loads both pictures, paints both backgrounds by card
 * tier and runs one sequence that fades in, holds, fades out and deactivates the object. The
 * sequence is kept in _sequence so that a later Show can stop it and start over. Two fades of 0.5
 * seconds around a hold of 2 make 3 seconds in total.
 */
#include "battle/presentation/replacement/UIBattleCardReplaceNotifier.h"

#include "app/resources/ResourceLoader.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/utils/TweenUtils.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/Image.h"

namespace {

eng::Color ToColor(const Rgba& c) { return {c.r, c.g, c.b, c.a}; }

void Paint(const eng::Handle<eng::Gradient>& bg, const CardColorPalette* palette, int card) {
  eng::Gradient* gradient = bg.Get();
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  if (gradient == nullptr || palette == nullptr || balance == nullptr) return;
  const std::optional<CardData> data = balance->FindCard(card);
  // A card the balance data does not know gets the colours the palette finds for tier 0.
  const CardColorPalette::Data colors = palette->Find(data ? data->tier : 0);
  gradient->SetColors(ToColor(colors.bgTop), ToColor(colors.bgBottom));
}

}  // namespace

void UIBattleCardReplaceNotifier::Show(int inCard, int outCard) {
  if (ResourceLoader::Instance() != nullptr) {
    if (eng::Image* image = inCardImage.Get()) ResourceLoader::LoadCardImage(inCard, *image, true);
    if (eng::Image* image = outCardImage.Get()) ResourceLoader::LoadCardImage(outCard, *image, true);
  }
  Paint(outCardBgImage, colorPalette.get(), outCard);
  Paint(inCardBgImage, colorPalette.get(), inCard);

  // Stopped before the restart, or the old sequence's last step would hide the new banner part way
  // through.
  _sequence.Kill();
  eng::CanvasGroup* group = GetComponent<eng::CanvasGroup>();
  if (group != nullptr) group->SetAlpha(0.0f);
  GetGameObject().SetActive(true);
  const eng::Handle<UIBattleCardReplaceNotifier> self(*this);
  _sequence = TweenUtils::Sequence<eng::Tweens>();
  // Without a canvas group both fades are left out and the banner just stands for the hold time.
  if (group != nullptr) _sequence.Append(eng::Tweens::Fade(*group, 1.0f, FadeSeconds));
  _sequence.AppendInterval(HoldSeconds);
  if (group != nullptr) _sequence.Append(eng::Tweens::Fade(*group, 0.0f, FadeSeconds));
  _sequence.AppendCallback([self] {
             if (self) self->GetGameObject().SetActive(false);
           })
      .SetTarget(GetGameObject());
}
