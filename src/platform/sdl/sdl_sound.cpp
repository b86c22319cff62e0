/*
 * Plays short sounds and long-lived sources on the mixer's channels, split by index: source
 * channels come first, one-shot channels follow. The constructor opens the device and reserves the
 * first source channels; if that fails, every source maps to -1 and playback calls do nothing. A
 * source id leads through sources_ to its channel, and channelTaken_ marks which of those are in
 * use. Clips carry their decoded chunk in handle, which stays null when silent.
 */
#include "platform/sdl/sdl_sound.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/ogg_length.h"
#include "platform/media/wav_header.h"

namespace platform {

namespace {

// Must stay above zero: createSource grows the reserve by doubling it.
constexpr int kFirstReserve = 8;

// Maps 0 to 1 onto the mixer's 0 to 128, so 0.5 becomes 64; values outside are clamped first.
int mixVolume(float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }

Mix_Chunk* chunkOf(const ClipRef& clip) {
  return clip ? static_cast<Mix_Chunk*>(clip->handle.get()) : nullptr;
}

}  // namespace

SdlSoundBackend::SdlSoundBackend(bool openDevice) {
  if (!openDevice) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SDL_Log("no audio, running silent: %s", SDL_GetError());
    return;
  }
  // Recorded apart from open_, so the destructor gives the subsystem back even when opening the
  // device fails below.
  audioInit_ = true;
  Mix_Init(MIX_INIT_OGG);
  // No format changes allowed: SDL converts to the device, and chunks stay in this format,
  // so their byte length gives their time.
  constexpr int kRate = 44100, kChannels = 2;
  if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, 1024, nullptr, 0) != 0) {
    SDL_Log("no audio device, running silent: %s", Mix_GetError());
    return;
  }
  open_ = true;
  bytesPerSecond_ = double(kRate) * kChannels * 2;
  reserve(kFirstReserve);
}

SdlSoundBackend::~SdlSoundBackend() {
  if (open_) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
  }
  if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// With 8 reserved, channels 0 to 7 serve sources and 8 to 23 one-shots; resizing channelTaken_
// keeps the flags of sources already made.
void SdlSoundBackend::reserve(int count) {
  reserved_ = count;
  Mix_AllocateChannels(reserved_ + kOneShotChannels);
  Mix_ReserveChannels(reserved_);
  channelTaken_.resize(size_t(reserved_), false);
}

ClipRef SdlSoundBackend::loadClip(const std::filesystem::path& file, const std::string& name) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  if (open_) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
      SDL_Log("sound %s: %s", file.c_str(), Mix_GetError());
      return nullptr;
    }
    // 44100 frames of 4 bytes make 176400 bytes a second, so a chunk of 352800 bytes lasts 2
    // seconds.
    clip->length = bytesPerSecond_ > 0 ? double(chunk->alen) / bytesPerSecond_ : 0;
    clip->handle = std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
    return clip;
  }
  // Silent: nothing decodes the file, so its length comes from its header.
  if (auto wav = readWavFormat(file)) {
    clip->length = wav->seconds();
  } else if (auto ogg = readOggVorbisLength(file)) {
    clip->length = *ogg;
  } else {
    return nullptr;
  }
  return clip;
}

void SdlSoundBackend::playOneShot(const ClipRef& clip, float volume) {
  Mix_Chunk* chunk = chunkOf(clip);
  if (!open_ || !chunk) return;
  // Picking the channel here lets its volume be set before the first sample plays.
  for (int ch = reserved_; ch < reserved_ + kOneShotChannels; ++ch) {
    if (Mix_Playing(ch)) continue;
    Mix_Volume(ch, mixVolume(volume));
    Mix_PlayChannel(ch, chunk, 0);
    return;
  }
  // Every one-shot channel busy: one more sound would not be heard in the din.
}

SourceId SdlSoundBackend::createSource() {
  const SourceId id = nextId_++;
  if (!open_) {
    sources_[id] = -1;
    return id;
  }
  auto free = std::find(channelTaken_.begin(), channelTaken_.end(), false);
  if (free == channelTaken_.end()) {
    // All 8 taken: the reserve becomes 16 and channel 8 is the first new one. The index is kept
    // because resizing invalidates the iterator.
    const size_t old = channelTaken_.size();
    reserve(reserved_ * 2);
    free = channelTaken_.begin() + std::ptrdiff_t(old);
  }
  *free = true;
  const int ch = int(free - channelTaken_.begin());
  // The channel may have been a one-shot channel still sounding before the reserve grew.
  Mix_HaltChannel(ch);
  sources_[id] = ch;
  return id;
}

void SdlSoundBackend::destroySource(SourceId source) {
  auto it = sources_.find(source);
  if (it == sources_.end()) return;
  if (it->second >= 0) {
    Mix_HaltChannel(it->second);
    channelTaken_[size_t(it->second)] = false;
  }
  sources_.erase(it);
}

int SdlSoundBackend::channelOf(SourceId source) const {
  auto it = sources_.find(source);
  return it == sources_.end() ? -1 : it->second;
}

void SdlSoundBackend::play(SourceId source, const ClipRef& clip, bool loop, float volume) {
  const int ch = channelOf(source);
  if (ch < 0) return;
  Mix_Chunk* chunk = chunkOf(clip);
  // A clip without a chunk silences the source rather than leaving its previous sound running.
  if (!chunk) {
    Mix_HaltChannel(ch);
    return;
  }
  Mix_Volume(ch, mixVolume(volume));
  // The mixer counts repeats after the first pass: -1 loops until halted, 0 plays once.
  Mix_PlayChannel(ch, chunk, loop ? -1 : 0);
}

void SdlSoundBackend::stop(SourceId source) {
  if (const int ch = channelOf(source); ch >= 0) Mix_HaltChannel(ch);
}

void SdlSoundBackend::setVolume(SourceId source, float volume) {
  if (const int ch = channelOf(source); ch >= 0) Mix_Volume(ch, mixVolume(volume));
}

bool SdlSoundBackend::isPlaying(SourceId source) const {
  const int ch = channelOf(source);
  return ch >= 0 && Mix_Playing(ch) != 0;
}

}  // namespace platform
