/*
 * Plays sound through a backend, with clips cached by name and voices held by sources. The service
 * keeps a plain pointer to each source so that master volume and mute reach them, and each source
 * points back to the service. Whichever is destroyed first unlinks itself from the other. Volumes
 * pass through finalVolume on their way to the backend.
 */
#include "platform/media/sound.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

float clampVolume(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// --- AudioSource ---

AudioSource::AudioSource(SoundService& service, SourceId id) : service_(&service), id_(id) {}

AudioSource::~AudioSource() {
  if (!service_) return;
  auto& sources = service_->sources_;
  sources.erase(std::remove(sources.begin(), sources.end(), this), sources.end());
  service_->backend_.destroySource(id_);
}

void AudioSource::setClip(ClipRef clip) {
  // Setting the same clip again leaves it playing without a break.
  if (clip == clip_) return;
  stop();
  clip_ = std::move(clip);
}

void AudioSource::play() {
  if (!service_ || !clip_) return;
  // Logged even when muted; the source then starts at volume 0.
  service_->played_.push_back(clip_->name);
  service_->backend_.play(id_, clip_, loop_, service_->finalVolume(volume_));
}

void AudioSource::stop() {
  if (service_) service_->backend_.stop(id_);
}

void AudioSource::setVolume(float volume) {
  volume_ = clampVolume(volume);
  applyVolume();
}

void AudioSource::applyVolume() {
  if (service_) service_->backend_.setVolume(id_, service_->finalVolume(volume_));
}

bool AudioSource::isPlaying() const { return service_ && service_->backend_.isPlaying(id_); }

// --- SoundService ---

SoundService::SoundService(SoundBackend& backend, std::filesystem::path folder)
    : backend_(backend), folder_(std::move(folder)) {}

SoundService::~SoundService() {
  // Sources held by components may be destroyed after the service; they go quiet instead.
  for (AudioSource* source : sources_) {
    backend_.destroySource(source->id_);
    source->service_ = nullptr;
  }
}

ClipRef SoundService::clip(std::string_view name) {
  // The empty entry goes in before loading, so a failed load leaves null behind and is not tried
  // again.
  auto [it, inserted] = clips_.try_emplace(std::string(name));
  if (inserted) {
    auto file = folder_ / name;
    // Appended rather than replaced, so a dot in the clip's name survives.
    file += ".wav";
    it->second = backend_.loadClip(file, it->first);
  }
  return it->second;
}

void SoundService::playOneShot(const ClipRef& clip, float volume) {
  if (!clip) return;
  played_.push_back(clip->name);
  // A muted one-shot would only hold a voice for nothing.
  if (!muted_) backend_.playOneShot(clip, finalVolume(volume));
}

std::unique_ptr<AudioSource> SoundService::createSource() {
  // The constructor is private, which rules out std::make_unique.
  std::unique_ptr<AudioSource> source(new AudioSource(*this, backend_.createSource()));
  sources_.push_back(source.get());
  return source;
}

void SoundService::setMuted(bool muted) {
  if (muted == muted_) return;
  muted_ = muted;
  for (AudioSource* source : sources_) source->applyVolume();
}

void SoundService::setVolume(float volume) {
  volume_ = clampVolume(volume);
  for (AudioSource* source : sources_) source->applyVolume();
}

std::vector<std::string> SoundService::takePlayed() { return std::exchange(played_, {}); }

float SoundService::finalVolume(float volume) const {
  // A source at 0.5 under a master volume of 0.5 reaches the backend as 0.25.
  return muted_ ? 0.0f : clampVolume(volume) * volume_;
}

}  // namespace platform
