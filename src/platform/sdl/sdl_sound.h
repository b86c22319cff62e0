#pragma once

#include <map>
#include <vector>

#include "platform/media/sound.h"

namespace platform {

// Sound through SDL2_mixer: 44.1 kHz stereo. One-shots take any free unreserved channel;
// each source holds a reserved channel of its own. Without an audio device (or when asked
// not to open one) it runs silent: clips still load with their lengths, nothing plays and
// isPlaying is false. One backend per process, since the mixer's channels are global.
class SdlSoundBackend : public SoundBackend {
 public:
  explicit SdlSoundBackend(bool openDevice = true);
  ~SdlSoundBackend() override;
  SdlSoundBackend(const SdlSoundBackend&) = delete;
  SdlSoundBackend& operator=(const SdlSoundBackend&) = delete;

  bool hasDevice() const { return open_; }

  ClipRef loadClip(const std::filesystem::path& file, const std::string& name) override;
  void playOneShot(const ClipRef& clip, float volume) override;
  SourceId createSource() override;
  void destroySource(SourceId source) override;
  void play(SourceId source, const ClipRef& clip, bool loop, float volume) override;
  void stop(SourceId source) override;
  void setVolume(SourceId source, float volume) override;
  bool isPlaying(SourceId source) const override;

  static constexpr int kOneShotChannels = 16;

 private:
  int channelOf(SourceId source) const;  // -1 when unknown or silent
  void reserve(int count);

  bool audioInit_ = false;
  bool open_ = false;
  double bytesPerSecond_ = 0;
  int reserved_ = 0;
  std::vector<bool> channelTaken_;       // by index of reserved channel
  std::map<SourceId, int> sources_;      // source to channel; -1 when silent
  SourceId nextId_ = 1;
};

}  // namespace platform
