#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/MusicStream.h"

struct Mix_Chunk;

namespace eng {

// Sound through SDL2_mixer. Effects are SDL_mixer chunks on its mixing channels, each tagged with
// the effect channel it belongs to; the music is our own MusicStream, mixed in SDL_mixer's music
// hook. Only one may be open per process (SDL_mixer has one device).
class SdlAudioBackend final : public AudioBackend {
 public:
  // Opens the default output of the driver that SDL_AUDIODRIVER names (or SDL's choice); throws
  // std::runtime_error with SDL's reason when no device opens.
  SdlAudioBackend();
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  void PlayMusic(ClipPtr clip, bool loop) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  void SetMusicPitch(float pitch) override;
  void SetMusicPosition(double seconds) override;
  double MusicPosition() const override;
  bool IsMusicPlaying() const override;
  const ClipPtr& MusicClip() const override;
  float MusicVolume() const override;
  float MusicPitch() const override;

  void PlayEffect(int channel, ClipPtr clip) override;
  void SetEffectVolume(int channel, float volume) override;
  float EffectVolume(int channel) const override;
  void StopEffects(int channel) override;

  int OutputRate() const { return _rate; }
  int OutputChannels() const { return _channels; }
  // Effect one-shots sounding now on the channel.
  int PlayingEffects(int channel) const;

 private:
  struct Chunk;
  static void MixMusic(void* self, std::uint8_t* stream, int length);
  Mix_Chunk* ChunkFor(const ClipPtr& clip);
  int FreeVoice();

  int _rate = 0;
  int _channels = 0;
  MusicStream _music;
  ClipPtr _musicClip;  // the main thread's copy, so MusicClip() can hand out a reference
  std::vector<float> _mixBuffer;  // mixer thread only
  std::unordered_map<const AudioClip*, std::unique_ptr<Chunk>> _chunks;
  std::vector<int> _voiceOwner;  // effect channel per SDL_mixer channel, -1 when never used
  std::array<float, kMaxEffectChannels> _effectVolumes{};
};

}  // namespace eng
