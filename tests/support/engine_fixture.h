#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/draw_list.h"
#include "platform/engine.h"
#include "platform/net/fake_transport.h"
#include "platform/media/null_sound.h"
#include "platform/storage/settings_store.h"
#include "temp_dir.h"

namespace testing_support {

// An engine made of doubles: settings in memory, a silent sound backend that records what
// played, a fake HTTP transport, the shipped assets, the virtual clock. The game server is
// kTestServerBase (answered by the fake transport) unless a test restarts with another base;
// the picker writes into a fresh temporary folder.
class EngineFixture : public ::testing::Test {
 public:
  static constexpr const char* kTestServerBase = "http://game.test/";

  TempDir pickerDir;

 private:
  // Declared before the engine, which is made from them.
  std::string serverBase_ = kTestServerBase;
  std::function<std::unique_ptr<platform::AdServices>(platform::SceneManager&)> ads_;
  std::function<std::unique_ptr<platform::TextMetrics>()> text_;

 public:
  platform::FakeTransport* transport = nullptr;        // owned by the engine
  platform::NullSoundBackend* soundBackend = nullptr;  // owned by the engine
  platform::MemorySettingsStore* settings = nullptr;   // owned by the engine
  std::unique_ptr<platform::Engine> engine = makeEngine();

  void TearDown() override { engine.reset(); }

  platform::Services& services() { return engine->services(); }
  platform::Scene& scene() { return *engine->scenes().current(); }
  void frame() { engine->virtualFrame(); }
  void advance(double seconds) { engine->advance(seconds); }

  // Starts over with an engine whose pictures come from `assetsDir`.
  void useAssets(const std::filesystem::path& assetsDir) {
    engine.reset();
    engine = makeEngine(assetsDir);
  }

  // Starts over with an engine whose game server is `serverBase` (empty: offline).
  void useServerBase(std::string serverBase) {
    engine.reset();
    serverBase_ = std::move(serverBase);
    engine = makeEngine();
  }

  // Starts over with an engine whose advertising services `ads` makes (none: advertising off,
  // as for every other test).
  void useAds(std::function<std::unique_ptr<platform::AdServices>(platform::SceneManager&)> ads) {
    engine.reset();
    ads_ = std::move(ads);
    engine = makeEngine();
  }

  // Starts over with an engine that measures text with what `text` makes (none: the estimate).
  void useTextMetrics(std::function<std::unique_ptr<platform::TextMetrics>()> text) {
    engine.reset();
    text_ = std::move(text);
    engine = makeEngine();
  }

  // Loads an empty scene whose contents the test builds.
  platform::Scene& emptyScene(const std::string& name = "Test") {
    engine->scenes().registerScene(name, [](platform::Scene&) {});
    engine->scenes().loadNow(name);
    return scene();
  }

 private:
  std::unique_ptr<platform::Engine> makeEngine(
      const std::filesystem::path& assetsDir = SLOTS_SOURCE_DIR "/assets") {
    platform::EngineParts parts;
    auto store = std::make_unique<platform::MemorySettingsStore>();
    settings = store.get();
    parts.settings = std::move(store);
    auto fake = std::make_unique<platform::FakeTransport>();
    transport = fake.get();
    parts.transport = std::move(fake);
    parts.soundBackend = [this](const platform::FrameTime& t) {
      auto b = std::make_unique<platform::NullSoundBackend>(t);
      soundBackend = b.get();
      return b;
    };
    parts.assetsDir = assetsDir;
    parts.soundDir = SLOTS_SOUND_DIR;
    parts.generatedAssetsDir = SLOTS_GENERATED_DIR;
    parts.deviceId = "test-device";
    parts.serverBase = serverBase_;
    parts.pickerDir = pickerDir.path();
    parts.seed = 1;
    parts.ads = ads_;
    if (text_) parts.text = text_();
    return std::make_unique<platform::Engine>(std::move(parts));
  }
};

}  // namespace testing_support
