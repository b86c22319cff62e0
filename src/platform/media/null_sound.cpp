/*
 * Imitates sound playback without a device by logging each start and comparing start times with
 * the shared frame clock. A source must come from createSource() before play() affects it; calls
 * with an unknown id are ignored. Nothing runs in the background: isPlaying() works out the answer
 * when asked.
 */
#include "platform/media/null_sound.h"

#include <utility>

#include "platform/media/wav_header.h"

namespace platform {

ClipRef NullSoundBackend::registerClip(std::string name, double seconds) {
  auto clip = std::make_shared<AudioClip>();
  // Copied here because the name is moved into the map key below.
  clip->name = name;
  clip->length = seconds;
  registered_[std::move(name)] = clip;
  return clip;
}

float NullSoundBackend::volumeOf(SourceId source) const {
  auto it = voices_.find(source);
  return it == voices_.end() ? 0.0f : it->second.volume;
}

ClipRef NullSoundBackend::loadClip(const std::filesystem::path& file, const std::string& name) {
  // Registered clips win over files. Clips read from disk are not cached, so each load makes a new
  // one.
  if (auto it = registered_.find(name); it != registered_.end()) return it->second;
  auto format = readWavFormat(file);
  if (!format) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->length = format->seconds();
  return clip;
}

void NullSoundBackend::playOneShot(const ClipRef& clip, float volume) {
  if (clip) played_.push_back({clip->name, volume, 0, false});
}

SourceId NullSoundBackend::createSource() {
  const SourceId id = nextId_++;
  voices_[id] = {};
  return id;
}

void NullSoundBackend::destroySource(SourceId source) { voices_.erase(source); }

void NullSoundBackend::play(SourceId source, const ClipRef& clip, bool loop, float volume) {
  auto it = voices_.find(source);
  if (it == voices_.end() || !clip) return;
  // Replaces the whole voice, so playing again restarts the clip from now.
  it->second = {clip, time_.now, volume, loop, true};
  played_.push_back({clip->name, volume, source, loop});
}

void NullSoundBackend::stop(SourceId source) {
  if (auto it = voices_.find(source); it != voices_.end()) it->second.playing = false;
}

void NullSoundBackend::setVolume(SourceId source, float volume) {
  if (auto it = voices_.find(source); it != voices_.end()) it->second.volume = volume;
}

bool NullSoundBackend::isPlaying(SourceId source) const {
  auto it = voices_.find(source);
  if (it == voices_.end() || !it->second.playing) return false;
  const Voice& voice = it->second;
  // A 2 s clip started at 10 plays until just before 12. The clip is non-null here, as only play()
  // sets playing and it rejects null.
  return voice.loop || time_.now - voice.start < voice.clip->length;
}

}  // namespace platform
