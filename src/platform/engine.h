#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/scene/trigger_log.h"
#include "platform/device/ads.h"
#include "platform/time/calendar.h"
#include "platform/ui/draw_list.h"
#include "platform/time/frame_time.h"
#include "platform/net/http.h"
#include "platform/device/image_picker.h"
#include "platform/ui/input.h"
#include "platform/random.h"
#include "platform/media/resources.h"
#include "platform/scene/scene_manager.h"
#include "platform/services.h"
#include "platform/storage/settings_store.h"
#include "platform/media/sound.h"

namespace platform {

// What a program (or a test fixture) hands the engine: the real parts or their doubles.
struct EngineParts {
  std::unique_ptr<SettingsStore> settings;
  // Made once the engine's frame clock exists, since a silent backend times clips on it.
  std::function<std::unique_ptr<SoundBackend>(const FrameTime&)> soundBackend;
  std::unique_ptr<HttpTransport> transport;
  std::unique_ptr<TextMetrics> text;
  std::filesystem::path assetsDir;
  // Pictures made at build time (frame sequences), searched after assetsDir; may be empty.
  std::filesystem::path generatedAssetsDir;
  std::filesystem::path soundDir;
  std::string deviceId;
  // Where the image picker writes the square it cropped (the data folder).
  std::filesystem::path pickerDir;
  // The game server's base address ending in "/", or empty to play offline.
  std::string serverBase;
  uint64_t seed = 0;
  std::chrono::milliseconds httpTimeout = std::chrono::seconds(10);
  // Headless runs on the virtual clock: each virtual frame first waits (up to
  // settleLimit of real time) for the HTTP workers to finish every submitted request, so the
  // network looks instantaneous and a script's timing never races a real server. The
  // windowed game leaves it off and never waits.
  bool settleNetwork = false;
  std::chrono::milliseconds settleLimit = std::chrono::seconds(5);
  // The advertising services, made once the scenes exist (they show in the scene on screen);
  // none: advertising is off for the run.
  std::function<std::unique_ptr<AdServices>(SceneManager&)> ads;
};

// Owns the services that outlive scenes and runs frames: HTTP results are published first,
// files dropped on the window go to the image picker, then the scene steps, then the frame's
// input is dropped.
class Engine {
 public:
  explicit Engine(EngineParts parts);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Services& services() { return *services_; }
  SceneManager& scenes() { return scenes_; }
  const FrameTime& time() const { return time_; }
  SettingsStore& settings() { return *settings_; }
  Random& random() { return random_; }
  Random& cosmeticRandom() { return cosmeticRandom_; }
  // Seeds the outcome engine with `seed` and the cosmetic one with a seed derived from it.
  void seed(uint64_t seed);
  static uint64_t cosmeticSeed(uint64_t seed);
  SoundService& sound() { return *sound_; }
  SoundBackend& soundBackend() { return *soundBackend_; }
  Resources& resources() { return resources_; }
  HttpClient& http() { return *http_; }
  Input& input() { return input_; }
  TriggerLog& triggers() { return triggers_; }
  AppControl& app() { return app_; }
  ImagePicker& picker() { return picker_; }
  Calendar& calendar() { return calendar_; }
  AdServices& ads() { return *ads_; }

  // One frame of the real loop, `dt` seconds after the last.
  void frame(float dt);
  // One exact 1/60-s frame of the virtual clock.
  void virtualFrame();
  // Runs whole virtual frames covering `seconds`.
  void advance(double seconds);

  // Called between publishing HTTP results and stepping the scene (the UI routes input here).
  std::function<void(Scene&)> beforeStep;

 private:
  void run(float dt);

  FrameTime time_;
  VirtualClock clock_{time_};
  std::unique_ptr<SettingsStore> settings_;
  Random random_;
  Random cosmeticRandom_;
  std::unique_ptr<SoundBackend> soundBackend_;
  std::unique_ptr<SoundService> sound_;
  Resources resources_;
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<TextMetrics> text_;
  Input input_;
  TriggerLog triggers_;
  AppControl app_;
  ImagePicker picker_;
  Calendar calendar_;
  bool settleNetwork_;
  std::chrono::milliseconds settleLimit_;
  SceneManager scenes_;
  std::unique_ptr<AdServices> ads_;
  std::unique_ptr<Services> services_;
};

}  // namespace platform
