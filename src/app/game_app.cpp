#include "app/game_app.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/driver.h"
#include "app/script.h"
#include "platform/curl_transport.h"
#include "platform/data_dir.h"
#include "platform/device_id.h"
#include "platform/engine.h"
#include "platform/fake_transport.h"
#include "platform/file_settings_store.h"
#include "platform/frame_limiter.h"
#include "platform/null_sound.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_text_metrics.h"
#include "platform/ui/draw_list_builder.h"
#include "platform/ui/ui_system.h"
#include "scenes/scenes.h"
#include "shell/ads/house_ads.h"
#include "server/game_server.h"
#include "server/local_server.h"
#include "server/server_config.h"

namespace app {

namespace {

std::filesystem::path fromEnv(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::filesystem::path(v) : std::filesystem::path(fallback);
}

// What an --offline run answers every request with: nothing leaves the machine.
std::unique_ptr<platform::HttpTransport> offlineTransport() {
  return std::make_unique<platform::FakeTransport>([](const platform::HttpRequestSpec&) {
    return platform::HttpResult{0, "", "offline"};
  });
}

std::filesystem::path assetsDir() { return fromEnv("SLOTS_ASSETS", SLOTS_ASSETS_DIR); }

// The game server of this process, serving the shipped machines from the data folder; null
// (with the reason in `error`) when it cannot start.
std::unique_ptr<server::GameServer> startEmbeddedServer(const std::filesystem::path& dataDir,
                                                        std::string& error) {
  std::vector<std::string> games = server::gameIdsFromMachineFiles(assetsDir() / "machines", error);
  if (!error.empty()) return nullptr;
  return server::startLocalServer(dataDir, std::move(games), error);
}

// `serverBase` empty: offline, every request fails without leaving the machine.
std::unique_ptr<platform::Engine> makeEngine(const Options& o, const std::filesystem::path& dataDir,
                                             std::unique_ptr<platform::SettingsStore> settings,
                                             std::string serverBase) {
  platform::EngineParts parts;
  parts.settings = settings ? std::move(settings) : std::make_unique<platform::FileSettingsStore>(dataDir);
  if (o.headless) {
    parts.soundBackend = [](const platform::FrameTime& t) {
      return std::make_unique<platform::NullSoundBackend>(t);
    };
  } else {
    parts.soundBackend = [](const platform::FrameTime&) {
      return std::make_unique<platform::SdlSoundBackend>();
    };
  }
  parts.transport = serverBase.empty() ? offlineTransport() : std::make_unique<platform::CurlTransport>();
  parts.serverBase = std::move(serverBase);
  parts.pickerDir = dataDir;
  // On the virtual clock the network must look instantaneous, or a script's waits race it.
  parts.settleNetwork = o.headless;
  parts.text = std::make_unique<platform::SdlTextMetrics>();
  parts.assetsDir = assetsDir();
  parts.soundDir = fromEnv("SLOTS_SOUNDS", SLOTS_SOUND_DIR);
  parts.generatedAssetsDir = fromEnv("SLOTS_GENERATED", SLOTS_GENERATED_DIR);
  parts.deviceId = platform::deviceIdentifier(dataDir);
  parts.seed = o.seed ? *o.seed : std::random_device{}();
  // The house's own promotions; --no-ads leaves the engine's default, which shows nothing.
  if (!o.noAds)
    parts.ads = [](platform::SceneManager& scenes) { return std::make_unique<game::HouseAds>(scenes); };
  return std::make_unique<platform::Engine>(std::move(parts));
}

int runHeadless(const Options& o, platform::Engine& engine, platform::ui::UiSystem& ui,
                std::istream& in, std::ostream& out, std::ostream& err) {
  std::unique_ptr<platform::SdlApp> screen;  // made at the first screenshot
  platform::DrawList list;
  Driver::ShotFn shot = [&](const std::string& file, std::string& error) {
    if (!screen) {
      platform::WindowOptions wo;
      wo.headless = true;
      screen = platform::SdlApp::create(wo, &error);
      if (!screen) return false;
    }
    platform::ui::buildDrawList(*engine.scenes().current(), list, engine.services().text);
    screen->present(list);
    if (!screen->saveScreenshot(file)) {
      error = "could not write '" + file + "'";
      return false;
    }
    return true;
  };
  Driver driver(engine, ui, shot, out);
  auto fail = [&](int line, const std::string& error) {
    err << "slots: line " << line << ": " << error << '\n';
    return 1;
  };
  std::string error;
  if (o.doCommands) {
    int n = 0;
    for (const std::string& cmd : splitCommandList(*o.doCommands)) {
      if (!driver.runLine(cmd, ++n, error)) return fail(n, error);
      if (driver.finished()) return 0;
    }
    return 0;
  }
  if (o.scriptFile) {
    std::ifstream file;
    std::istream* src = &in;
    if (*o.scriptFile != "-") {
      file.open(*o.scriptFile);
      if (!file) {
        err << "slots: cannot read script '" << *o.scriptFile << "'\n";
        return 1;
      }
      src = &file;
    }
    std::string line;
    for (int n = 1; std::getline(*src, line); ++n) {
      if (!driver.runLine(line, n, error)) return fail(n, error);
      if (driver.finished()) return 0;
    }
  }
  return 0;
}

int runWindowed(const Options& o, platform::Engine& engine, std::ostream& err) {
  platform::WindowOptions wo;
  wo.width = o.width;
  wo.height = o.height;
  wo.fullscreen = o.fullscreen;
  std::string error;
  auto window = platform::SdlApp::create(wo, &error);
  if (!window) {
    err << "slots: cannot open a window: " << error << '\n';
    return 1;
  }
  platform::FrameLimiter limiter(60);
  platform::DrawList list;
  while (!window->quitRequested() && !engine.app().quitRequested()) {
    for (auto& e : window->pollEvents()) engine.input().push(std::move(e));
    const float dt = limiter.beginFrame();
    engine.frame(dt);
    if (platform::Scene* s = engine.scenes().current()) {
      platform::ui::buildDrawList(*s, list, engine.services().text);
      window->present(list);
    }
    limiter.endFrame();
  }
  return 0;
}

}  // namespace

Game::Game(const Options& o, std::unique_ptr<platform::SettingsStore> settings, std::ostream& err) {
  const std::filesystem::path dataDir = o.dataDir ? std::filesystem::path(*o.dataDir) : platform::defaultDataDir();
  std::string serverBase;
  if (o.server) {
    serverBase = *o.server;
  } else if (!o.offline) {
    std::string error;
    server_ = startEmbeddedServer(dataDir, error);
    if (server_) {
      serverBase = server_->baseUrl();
      if (!serverBase.ends_with('/')) serverBase += '/';
    } else {
      err << "slots: playing offline: " << (error.empty() ? "the game server did not start" : error)
          << '\n';
    }
  }
  engine_ = makeEngine(o, dataDir, std::move(settings), std::move(serverBase));
  game::registerScenes(engine_->scenes());
  engine_->beforeStep = [this](platform::Scene& s) { ui_.handle(s, engine_->input()); };
  engine_->scenes().onLoaded = [this](platform::Scene&) { ui_.reset(); };
  const std::string first = o.scene ? *o.scene : "Lobby";
  if (!engine_->scenes().loadNow(first)) throw std::runtime_error("no scene named '" + first + "'");
}

// Members go in reverse: the UI, then the engine (its last requests finish), then the server.
Game::~Game() = default;

int runGame(const Options& o, std::istream& in, std::ostream& out, std::ostream& err) {
  try {
    Game game(o, nullptr, err);
    return o.headless ? runHeadless(o, game.engine(), game.ui(), in, out, err)
                      : runWindowed(o, game.engine(), err);
  } catch (const std::exception& e) {
    err << "slots: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace app
