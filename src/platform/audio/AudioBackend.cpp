/*
 * Brings volumes and pitches into range and rejects bad channel numbers on behalf of the backends.
 */
#include "platform/audio/AudioBackend.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace eng {

float AudioBackend::ClampVolume(float volume) {
  // NaN reads as silence rather than spreading into the mix.
  return volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

float AudioBackend::ClampPitch(float pitch) {
  // NaN fails the comparison and gives kMinPitch; a pitch of 10 becomes 4.
  return pitch >= kMinPitch ? std::min(pitch, kMaxPitch) : kMinPitch;
}

void AudioBackend::CheckChannel(int channel) {
  if (channel < 0 || channel >= kMaxEffectChannels) {
    throw std::out_of_range("audio effect channel " + std::to_string(channel) + " is not in 0.." +
                            std::to_string(kMaxEffectChannels - 1));
  }
}

}  // namespace eng
