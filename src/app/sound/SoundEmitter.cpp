#include "app/sound/SoundEmitter.h"

#include "app/sound/SoundPlayer.h"
#include "foundation/presentation/SoundTable.h"

void SoundEmitter::OnEnable() {
  const SoundTable* table = SoundTable::Instance();
  if (!table) return;
  const ClipRef clip = table->FindSound(key);
  // No player is made for a key without a clip.
  if (!clip.IsNone()) SoundPlayer::Instance().Play(mixer, clip);
}
