#pragma once

#include "platform/audio/AudioBackend.h"

namespace eng {

// The process's sound output. Silent until Open finds a device or a test installs its own.
class Audio {
 public:
  static AudioBackend& Current();
  // Installs an output (not owned) for the process; nullptr restores the opened or silent one.
  static void SetCurrent(AudioBackend* backend);

  // Opens the SDL device as the process's output. Without a device the output stays silent, the
  // reason goes to the platform log, and the game runs on: returns whether a device opened.
  static bool Open();
  // Closes the device; the output becomes silent again.
  static void Close();
  // Whether a device is open (else nothing the process plays is heard).
  static bool IsOpen();
};

// Installs an output for one scope, restoring the previous one after.
class ScopedAudio {
 public:
  explicit ScopedAudio(AudioBackend& backend);
  ~ScopedAudio();
  ScopedAudio(const ScopedAudio&) = delete;
  ScopedAudio& operator=(const ScopedAudio&) = delete;

 private:
  AudioBackend* _previous;
};

}  // namespace eng
