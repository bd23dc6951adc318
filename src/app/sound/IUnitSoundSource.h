#pragma once

#include "foundation/presentation/SoundTable.h"

// What a unit's view offers the sound player: its character's clips. The battle's unit view
// implements it next to the scene link it puts on the unit's entity, so the player hears the
// sound set the view holds.
class IUnitSoundSource {
 public:
  virtual ~IUnitSoundSource() = default;
  virtual CharacterSoundData SoundData() const = 0;

 protected:
  IUnitSoundSource() = default;
  IUnitSoundSource(const IUnitSoundSource&) = default;
  IUnitSoundSource& operator=(const IUnitSoundSource&) = default;
};
