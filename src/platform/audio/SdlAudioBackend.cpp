/*
 * Plays effects as SDL_mixer chunks and music through a hook that SDL_mixer calls on its audio
 * thread. An effect is converted once to the device's format, cached, and started on a free voice
 * that is tagged with its effect channel; volume changes and stops find their voices by that tag.
 * The main thread and the hook meet in MusicStream, which locks, while the tags, cache and effect
 * volumes are touched by the calling side only. Set-up and teardown follow a strict order, because
 * the hook uses this object's members.
 */
#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>

namespace eng {

namespace {

constexpr int kRequestedRate = 48000;
constexpr int kChunkFrames = 1024;
constexpr int kInitialVoices = 16;
constexpr int kMaxVoices = 256;

// Process-wide claim on the device. It is given back on each failed start in the constructor and
// at the end of the destructor, so another backend can be opened afterwards.
std::atomic<bool> deviceOpen{false};

// Maps 0..1 to SDL_mixer's 0..128, so 0.5 gives 64.
int ToMixVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

// Clamps first, because music mixed above full scale would wrap round to the opposite sign in 16
// bits. The range is symmetric: 1 gives 32767 and -1 gives -32767.
std::int16_t ToS16(float sample) {
  return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

// A clip in the device's format, for SDL_mixer's channels. The bytes stay owned here: the chunk
// only points at them.
struct SdlAudioBackend::Chunk {
  ClipPtr clip;
  std::vector<std::int16_t> pcm;
  Mix_Chunk* chunk = nullptr;

  // Runs before the members are destroyed, so SDL_mixer lets go of the chunk while the samples it
  // points at still exist.
  ~Chunk() {
    if (chunk != nullptr) {
      Mix_FreeChunk(chunk);
    }
  }
};

SdlAudioBackend::SdlAudioBackend() {
  // The exchange tests and claims in one step, so two threads cannot both find the device free.
  if (deviceOpen.exchange(true)) {
    throw std::runtime_error("audio: an SDL audio device is already open in this process");
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    deviceOpen = false;
    throw std::runtime_error(std::string("audio: SDL audio did not start: ") + SDL_GetError());
  }
  if (Mix_OpenAudio(kRequestedRate, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
    // The text is copied before SDL is shut down, as later calls may change the error.
    const std::string reason = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
    throw std::runtime_error("audio: no output device opened: " + reason);
  }
  Uint16 format = 0;
  // The device may open with another rate or channel count than requested, so the code below works
  // with the values read back.
  Mix_QuerySpec(&_rate, &format, &_channels);
  _effectVolumes.fill(1.0f);
  // Room for four requested chunks, so that MixMusic seldom has to allocate on the audio thread.
  _mixBuffer.resize(static_cast<std::size_t>(kChunkFrames) * 4 * _channels);
  _voiceOwner.assign(static_cast<std::size_t>(Mix_AllocateChannels(kInitialVoices)), -1);
  // Comes last: from here on the audio thread may call MixMusic, which needs the rate, the channel
  // count and the buffer.
  Mix_HookMusic(&SdlAudioBackend::MixMusic, this);
}

SdlAudioBackend::~SdlAudioBackend() {
  // The hook goes first so that the audio thread no longer reaches this object. Voices are then
  // halted and chunks freed while the mixer is still open, since Mix_FreeChunk belongs before
  // Mix_CloseAudio.
  Mix_HookMusic(nullptr, nullptr);
  Mix_HaltChannel(-1);
  _chunks.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceOpen = false;
}

void SdlAudioBackend::MixMusic(void* self, std::uint8_t* stream, int length) {
  auto& backend = *static_cast<SdlAudioBackend*>(self);
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  // The length arrives in bytes: 4096 bytes are 2048 samples, or 1024 stereo frames.
  const int samples = length / static_cast<int>(sizeof(std::int16_t));
  const int frames = samples / backend._channels;
  if (backend._mixBuffer.size() < static_cast<std::size_t>(samples)) {
    backend._mixBuffer.resize(static_cast<std::size_t>(samples));
  }
  // Render adds to what the buffer holds, so without this the previous block would sound again. It
  // also yields silence when no music plays.
  std::fill_n(backend._mixBuffer.begin(), samples, 0.0f);
  backend._music.Render(backend._mixBuffer.data(), frames, backend._channels, backend._rate);
  for (int i = 0; i < samples; ++i) {
    out[i] = ToS16(backend._mixBuffer[static_cast<std::size_t>(i)]);
  }
}

void SdlAudioBackend::PlayMusic(ClipPtr clip, bool loop) {
  _musicClip = clip;
  _music.Play(std::move(clip), loop);
}

void SdlAudioBackend::StopMusic() { _music.Stop(); }
void SdlAudioBackend::SetMusicVolume(float volume) { _music.SetVolume(ClampVolume(volume)); }
void SdlAudioBackend::SetMusicPitch(float pitch) { _music.SetPitch(ClampPitch(pitch)); }
void SdlAudioBackend::SetMusicPosition(double seconds) { _music.SetPosition(seconds); }
double SdlAudioBackend::MusicPosition() const { return _music.Position(); }
bool SdlAudioBackend::IsMusicPlaying() const { return _music.Playing(); }
const ClipPtr& SdlAudioBackend::MusicClip() const { return _musicClip; }
float SdlAudioBackend::MusicVolume() const { return _music.Volume(); }
float SdlAudioBackend::MusicPitch() const { return _music.Pitch(); }

// Converts a clip on its first use and returns the cached chunk afterwards. The entry holds the
// clip, which keeps its address from being reused by another clip while it serves as the key.
// Entries stay until the backend is destroyed. The clip must not be empty, as the index limits
// below subtract 1 from its size; PlayEffect sees to that.
Mix_Chunk* SdlAudioBackend::ChunkFor(const ClipPtr& clip) {
  auto found = _chunks.find(clip.get());
  if (found != _chunks.end()) {
    return found->second->chunk;
  }
  auto entry = std::make_unique<Chunk>();
  entry->clip = clip;
  // Linear resampling to the device rate; synthesized clips have no content near Nyquist.
  const std::vector<float>& source = clip->Samples();
  // Source samples per output frame. A 24000 Hz clip on a 48000 Hz device gives 0.5, so 3 samples
  // become 6 frames; the last one reads at 2.5, where both indexes are held at 2 and the final
  // sample repeats.
  const double step = static_cast<double>(clip->SampleRate()) / _rate;
  const auto frames = static_cast<std::size_t>(std::ceil(source.size() / step));
  entry->pcm.resize(frames * static_cast<std::size_t>(_channels));
  for (std::size_t f = 0; f < frames; ++f) {
    const double at = f * step;
    const auto index = std::min(static_cast<std::size_t>(at), source.size() - 1);
    const std::size_t next = std::min(index + 1, source.size() - 1);
    const float frac = static_cast<float>(at - static_cast<double>(index));
    const std::int16_t sample = ToS16(source[index] + (source[next] - source[index]) * frac);
    std::fill_n(entry->pcm.begin() + static_cast<std::ptrdiff_t>(f * _channels), _channels, sample);
  }
  // SDL_mixer keeps this pointer and makes no copy, so pcm must not be resized from here on.
  // Moving the entry into the map is harmless, since the Chunk itself stays where it is on the
  // heap.
  entry->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(entry->pcm.data()),
                                   static_cast<Uint32>(entry->pcm.size() * sizeof(std::int16_t)));
  if (entry->chunk == nullptr) {
    throw std::runtime_error("audio: clip \"" + clip->Name() + "\" could not be loaded: " + Mix_GetError());
  }
  Mix_Chunk* chunk = entry->chunk;
  _chunks.emplace(clip.get(), std::move(entry));
  return chunk;
}

int SdlAudioBackend::FreeVoice() {
  const int idle = Mix_GroupAvailable(-1);
  if (idle >= 0) {
    return idle;
  }
  // An argument of -1 only asks for the number of voices. When all are busy the pool doubles up to
  // its limit: 16 becomes 32, and the old count, 16, is the index of the first new voice. The
  // owner list has to grow with it.
  const int count = Mix_AllocateChannels(-1);
  if (count < kMaxVoices) {
    const int grown = Mix_AllocateChannels(std::min(count * 2, kMaxVoices));
    _voiceOwner.resize(static_cast<std::size_t>(grown), -1);
    return count;
  }
  // Every voice is busy: the oldest sound gives way.
  const int oldest = Mix_GroupOldest(-1);
  Mix_HaltChannel(oldest);
  return oldest;
}

void SdlAudioBackend::PlayEffect(int channel, ClipPtr clip) {
  CheckChannel(channel);
  if (!clip || clip->Frames() == 0) {
    return;
  }
  Mix_Chunk* chunk = ChunkFor(clip);
  const int voice = FreeVoice();
  // The volume goes on before the sound starts, so no part of it plays at the last owner's level.
  Mix_Volume(voice, ToMixVolume(_effectVolumes[static_cast<std::size_t>(channel)]));
  if (Mix_PlayChannel(voice, chunk, 0) < 0) {
    throw std::runtime_error("audio: clip \"" + clip->Name() + "\" did not play: " + Mix_GetError());
  }
  // The tag stays after the sound ends, until another effect takes the voice.
  _voiceOwner[static_cast<std::size_t>(voice)] = channel;
}

void SdlAudioBackend::SetEffectVolume(int channel, float volume) {
  CheckChannel(channel);
  _effectVolumes[static_cast<std::size_t>(channel)] = ClampVolume(volume);
  // Sounds already playing follow the new volume too. A voice that has gone quiet may be set as
  // well, which does no harm because PlayEffect sets the volume again.
  for (std::size_t voice = 0; voice < _voiceOwner.size(); ++voice) {
    if (_voiceOwner[voice] == channel) {
      Mix_Volume(static_cast<int>(voice), ToMixVolume(_effectVolumes[static_cast<std::size_t>(channel)]));
    }
  }
}

float SdlAudioBackend::EffectVolume(int channel) const {
  CheckChannel(channel);
  return _effectVolumes[static_cast<std::size_t>(channel)];
}

void SdlAudioBackend::StopEffects(int channel) {
  CheckChannel(channel);
  for (std::size_t voice = 0; voice < _voiceOwner.size(); ++voice) {
    if (_voiceOwner[voice] == channel) {
      Mix_HaltChannel(static_cast<int>(voice));
    }
  }
}

int SdlAudioBackend::PlayingEffects(int channel) const {
  CheckChannel(channel);
  int playing = 0;
  for (std::size_t voice = 0; voice < _voiceOwner.size(); ++voice) {
    // The tag alone is not enough, because it outlives the sound.
    if (_voiceOwner[voice] == channel && Mix_Playing(static_cast<int>(voice)) != 0) {
      ++playing;
    }
  }
  return playing;
}

}  // namespace eng
