#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// A loaded sound. Shared: every component that plays it holds the same clip.
struct AudioClip {
  std::string name;
  double length = 0;  // seconds
  // The backend's own data (a decoded chunk, say), freed with the last reference.
  std::shared_ptr<void> handle;
};
using ClipRef = std::shared_ptr<const AudioClip>;

// A backend voice that plays one clip at a time. 0 is never a valid id.
using SourceId = uint32_t;

// What actually makes sound. Volumes reaching the backend are final: 0..1, master volume and
// mute already applied.
class SoundBackend {
 public:
  virtual ~SoundBackend() = default;

  // A WAV or OGG file as a clip called `name`; null when it is missing or unreadable, so the
  // game runs silent rather than fails.
  virtual ClipRef loadClip(const std::filesystem::path& file, const std::string& name) = 0;
  // Fire and forget: plays to its end on any free voice.
  virtual void playOneShot(const ClipRef& clip, float volume) = 0;

  virtual SourceId createSource() = 0;
  virtual void destroySource(SourceId source) = 0;
  // Starts `clip` from its beginning, replacing whatever the source was playing.
  virtual void play(SourceId source, const ClipRef& clip, bool loop, float volume) = 0;
  virtual void stop(SourceId source) = 0;
  virtual void setVolume(SourceId source, float volume) = 0;
  virtual bool isPlaying(SourceId source) const = 0;
};

class SoundService;

// A voice a component holds, for music and for sounds it must stop or loop. Made by
// SoundService::createSource; frees its backend voice when destroyed.
class AudioSource {
 public:
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  // A different clip stops what is playing; play() starts the new one.
  void setClip(ClipRef clip);
  const ClipRef& clip() const { return clip_; }
  // Restarts from the beginning; does nothing without a clip.
  void play();
  void stop();
  // Read when play() starts the clip.
  void setLoop(bool loop) { loop_ = loop; }
  bool loop() const { return loop_; }
  // 0..1, applied at once, also to a clip already playing.
  void setVolume(float volume);
  float volume() const { return volume_; }
  bool isPlaying() const;

 private:
  friend class SoundService;
  AudioSource(SoundService& service, SourceId id);
  void applyVolume();

  SoundService* service_;  // null once the service is gone; the source then stays silent
  SourceId id_;
  ClipRef clip_;
  bool loop_ = false;
  float volume_ = 1;
};

// What components use for sound: clips by name from the sound folder, one-shots, sources,
// master volume and mute, and a log of what played.
class SoundService {
 public:
  // `backend` must outlive the service.
  SoundService(SoundBackend& backend, std::filesystem::path folder);
  ~SoundService();
  SoundService(const SoundService&) = delete;
  SoundService& operator=(const SoundService&) = delete;

  // "reels/stop" is <folder>/reels/stop.wav. Loaded once; a missing clip stays null.
  ClipRef clip(std::string_view name);
  // A null clip is ignored: game code plays whatever clip it was given, set or not.
  void playOneShot(const ClipRef& clip, float volume = 1);
  std::unique_ptr<AudioSource> createSource();

  // Muted sounds still "play" (sources keep running and the log fills) but are silent.
  void setMuted(bool muted);
  bool muted() const { return muted_; }
  // Master volume 0..1, multiplied into every sound.
  void setVolume(float volume);
  float volume() const { return volume_; }

  // Names of the clips played, one-shots and sources alike, in order since the last call.
  std::vector<std::string> takePlayed();

  SoundBackend& backend() const { return backend_; }

 private:
  friend class AudioSource;
  float finalVolume(float volume) const;

  SoundBackend& backend_;
  std::filesystem::path folder_;
  std::unordered_map<std::string, ClipRef> clips_;
  std::vector<AudioSource*> sources_;
  std::vector<std::string> played_;
  float volume_ = 1;
  bool muted_ = false;
};

}  // namespace platform
