/*
 * Takes over a clip's name and samples, and refuses a rate of zero or less because the length
 * methods divide by it.
 */
#include "platform/audio/AudioClip.h"

#include <stdexcept>

namespace eng {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _samples(std::move(samples)) {
  if (_sampleRate <= 0) {
    throw std::invalid_argument("audio clip \"" + _name + "\": sample rate must be positive");
  }
}

}  // namespace eng
