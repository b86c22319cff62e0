#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/time/frame_time.h"
#include "platform/media/sound.h"

namespace platform {

// A silent backend for headless runs and tests. It keeps a record of what played and times
// sources on the frame clock, so game code sees the same isPlaying() it would with a device.
class NullSoundBackend : public SoundBackend {
 public:
  struct Played {
    std::string clip;
    float volume = 0;
    SourceId source = 0;  // 0 for a one-shot
    bool loop = false;
  };

  explicit NullSoundBackend(const FrameTime& time) : time_(time) {}

  // A clip that loadClip returns for `name` without reading any file.
  ClipRef registerClip(std::string name, double seconds);

  const std::vector<Played>& played() const { return played_; }
  // Volume a live source is playing at now; 0 for an unknown source.
  float volumeOf(SourceId source) const;

  // Length from the WAV header; anything that is not a valid WAV gives null.
  ClipRef loadClip(const std::filesystem::path& file, const std::string& name) override;
  void playOneShot(const ClipRef& clip, float volume) override;
  SourceId createSource() override;
  void destroySource(SourceId source) override;
  void play(SourceId source, const ClipRef& clip, bool loop, float volume) override;
  void stop(SourceId source) override;
  void setVolume(SourceId source, float volume) override;
  bool isPlaying(SourceId source) const override;

 private:
  struct Voice {
    ClipRef clip;
    double start = 0;
    float volume = 0;
    bool loop = false;
    bool playing = false;
  };

  const FrameTime& time_;
  std::map<std::string, ClipRef> registered_;
  std::map<SourceId, Voice> voices_;
  std::vector<Played> played_;
  SourceId nextId_ = 1;
};

}  // namespace platform
