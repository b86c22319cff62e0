#include "app/game_app.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/driver.h"
#include "app/picture_cache_dir.h"
#include "app/screen_frames.h"
#include "app/script.h"
#include "platform/net/curl_transport.h"
#include "platform/storage/data_dir.h"
#include "platform/device/device_id.h"
#include "platform/engine.h"
#include "platform/net/fake_transport.h"
#include "platform/storage/file_settings_store.h"
#include "platform/time/frame_limiter.h"
#include "platform/time/frame_stats.h"
#include "platform/media/null_sound.h"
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

using platform::FrameStats;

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

platform::WindowOptions windowOptions(const Options& o) {
  platform::WindowOptions wo;
  wo.width = o.width;
  wo.height = o.height;
  wo.fullscreen = o.fullscreen;
  wo.headless = o.headless;
  if (o.renderer) wo.renderer = *o.renderer;
  return wo;
}

// The window (or, headless, the frame target), its renderer keeping the pictures it prepares
// on disk, so the next launch reads them instead of rasterising them again.
std::unique_ptr<platform::SdlApp> openScreen(const Options& o, std::string* error) {
  auto screen = platform::SdlApp::create(windowOptions(o), error);
  if (screen) screen->renderer().usePictureCache(pictureCacheDir(o.dataDir));
  return screen;
}

// Runs --do's commands, or the script's lines as they come.
int runScript(const Options& o, platform::Engine& engine, platform::ui::UiSystem& ui, Driver::ShotFn shot,
              std::istream& in, std::ostream& out, std::ostream& err) {
  Driver driver(engine, ui, std::move(shot), out);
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

// Headless, the screen is made at the first screenshot, or at once for --stats, which then
// draws every frame off screen as a window would.
int runHeadless(const Options& o, platform::Engine& engine, platform::ui::UiSystem& ui, platform::FrameStats* stats,
                std::istream& in, std::ostream& out, std::ostream& err) {
  std::unique_ptr<platform::SdlApp> screen;
  auto makeScreen = [&](std::string& error) {
    if (!screen) screen = openScreen(o, &error);
    return screen != nullptr;
  };
  platform::DrawList list;
  Driver::ShotFn shot = [&](const std::string& file, std::string& error) {
    if (!makeScreen(error)) return false;
    platform::ui::buildDrawList(*engine.scenes().current(), list, engine.services().text);
    // Unchanged, the frame target already holds this frame.
    screen->presentIfChanged(list);
    if (!screen->saveScreenshot(file)) {
      error = "could not write '" + file + "'";
      return false;
    }
    return true;
  };
  std::unique_ptr<ScreenFrames> frames;
  // The driver steps the frames; a frame's picture is taken as the next one begins (or the
  // run ends), so the simulation's share runs from the end of one picture to the next.
  FrameStats::Clock::time_point stepStart{};
  bool stepped = false;
  auto showStepped = [&] {
    if (frames && stepped) frames->show(msSince(stepStart));
  };
  if (stats) {
    std::string error;
    if (!makeScreen(error)) {
      err << "slots: cannot draw off screen: " << error << '\n';
      return 1;
    }
    frames = std::make_unique<ScreenFrames>(engine, *screen, stats);
  }
  const std::function<void(platform::Scene&)> route = engine.beforeStep;
  if (frames) {
    engine.beforeStep = [&](platform::Scene& s) {
      showStepped();
      stepStart = FrameStats::Clock::now();
      stepped = true;
      if (route) route(s);
    };
  }
  // The hook above refers to this function's locals.
  struct Restore {
    platform::Engine& engine;
    const std::function<void(platform::Scene&)>& route;
    ~Restore() { engine.beforeStep = route; }
  } restore{engine, route};
  const int code = runScript(o, engine, ui, shot, in, out, err);
  showStepped();
  if (stats) stats->report(err, platform::describe(screen->rendererChoice()));
  return code;
}

int runWindowed(const Options& o, platform::Engine& engine, platform::FrameStats* stats, std::ostream& err) {
  std::string error;
  auto window = openScreen(o, &error);
  if (!window) {
    err << "slots: cannot open a window: " << error << '\n';
    return 1;
  }
  platform::FrameLimiter limiter(60);
  ScreenFrames frames(engine, *window, stats);
  while (!window->quitRequested() && !engine.app().quitRequested()) {
    for (auto& e : window->pollEvents()) engine.input().push(std::move(e));
    const float dt = limiter.beginFrame();
    const auto start = FrameStats::Clock::now();
    engine.frame(dt);
    frames.show(msSince(start));
    limiter.endFrame();
  }
  if (stats) stats->report(err, platform::describe(window->rendererChoice()));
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

std::string rendererLine(const Options& o) {
  std::string error;
  const auto choice = platform::SdlApp::chooseRenderer(windowOptions(o), &error);
  return choice ? platform::describe(*choice) : "renderer: none (" + error + ")";
}

int runGame(const Options& o, std::istream& in, std::ostream& out, std::ostream& err) {
  const auto started = FrameStats::Clock::now();
  if (o.renderer) {
    const std::string error = platform::checkRendererName(*o.renderer, platform::renderDrivers());
    if (!error.empty()) {
      err << "slots: " << error << '\n';
      return 2;
    }
  }
  try {
    std::optional<FrameStats> stats;
    if (o.stats) stats.emplace(started);
    Game game(o, nullptr, err);
    FrameStats* s = stats ? &*stats : nullptr;
    const int code = o.headless ? runHeadless(o, game.engine(), game.ui(), s, in, out, err)
                                : runWindowed(o, game.engine(), s, err);
    // The last save is on disk before the window and the rest of the game are torn down.
    game.engine().settings().flush();
    return code;
  } catch (const std::exception& e) {
    err << "slots: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace app
