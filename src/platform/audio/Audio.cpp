/*
 * Chooses the process's sound output from two slots: an owned one, either silent or an SDL device,
 * and an optional installed one that takes precedence. Open and Close replace only the owned
 * output, so an installed one stays current throughout.
 */
#include "platform/audio/Audio.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/audio/RecordingAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/Log.h"

namespace eng {

namespace {

std::unique_ptr<AudioBackend> Silent() {
  auto silent = std::make_unique<RecordingAudioBackend>();
  silent->SetRecording(false);  // a long run must not grow a log nobody reads
  return silent;
}

struct Outputs {
  // Never null: it starts silent, and Open and Close put a new backend in its place. Current can
  // therefore return a reference without a check.
  std::unique_ptr<AudioBackend> opened = Silent();
  AudioBackend* installed = nullptr;
};

Outputs& State() {
  static Outputs outputs;
  return outputs;
}

}  // namespace

AudioBackend& Audio::Current() {
  Outputs& state = State();
  return state.installed != nullptr ? *state.installed : *state.opened;
}

void Audio::SetCurrent(AudioBackend* backend) { State().installed = backend; }

bool Audio::Open() {
  Outputs& state = State();
  if (IsOpen()) {
    return true;
  }
  try {
    // If the constructor throws, the assignment does not happen and the silent output stays in
    // use.
    state.opened = std::make_unique<SdlAudioBackend>();
    return true;
  } catch (const std::exception& error) {
    Log::Platform(LogLevel::Warning, std::string(error.what()) + "; playing without sound");
    return false;
  }
}

// Destroys the previous owned output, so a reference to it from Current must not be kept across
// this call.
void Audio::Close() { State().opened = Silent(); }

// Looks at the owned output only; an installed one does not count as open.
bool Audio::IsOpen() { return dynamic_cast<SdlAudioBackend*>(State().opened.get()) != nullptr; }

// Saves the installed pointer itself, not Current, so a null comes back as null. Scopes must end
// in reverse order of their start.
ScopedAudio::ScopedAudio(AudioBackend& backend) : _previous(State().installed) { Audio::SetCurrent(&backend); }

ScopedAudio::~ScopedAudio() { Audio::SetCurrent(_previous); }

}  // namespace eng
