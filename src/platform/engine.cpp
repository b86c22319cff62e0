#include "platform/engine.h"

#include <iostream>
#include <stdexcept>

namespace platform {

namespace {
template <class T>
std::unique_ptr<T> required(std::unique_ptr<T> p, const char* what) {
  if (!p) throw std::invalid_argument(std::string("engine needs ") + what);
  return p;
}
}  // namespace

Engine::Engine(EngineParts parts)
    : settings_(required(std::move(parts.settings), "a settings store")),
      random_(parts.seed),
      cosmeticRandom_(cosmeticSeed(parts.seed)),
      soundBackend_(required(parts.soundBackend ? parts.soundBackend(time_) : nullptr,
                             "a sound backend")),
      sound_(std::make_unique<SoundService>(*soundBackend_, parts.soundDir)),
      resources_(parts.assetsDir),
      http_(std::make_unique<HttpClient>(required(std::move(parts.transport), "an HTTP transport"),
                                         parts.httpTimeout)),
      text_(parts.text ? std::move(parts.text) : std::make_unique<EstimatedTextMetrics>()),
      picker_(parts.pickerDir),
      settleNetwork_(parts.settleNetwork),
      settleLimit_(parts.settleLimit),
      scenes_(time_, nullptr) {
  resources_.addRoot(parts.generatedAssetsDir);
  ads_ = parts.ads ? parts.ads(scenes_) : nullptr;
  if (!ads_) ads_ = std::make_unique<NoAds>();
  services_ = std::make_unique<Services>(Services{*settings_, random_, cosmeticRandom_, *sound_,
                                                  resources_, *http_, input_, triggers_, *text_,
                                                  scenes_, time_, app_, picker_, calendar_, *ads_,
                                                  std::move(parts.deviceId),
                                                  std::move(parts.serverBase)});
  scenes_.setServices(services_.get());
}

Engine::~Engine() {
  // Components may still use services while they are torn down.
  scenes_.unload();
  // Actions of requests that finished (a paid jackpot claim) still find every service alive.
  http_->shutdown();
  // Quitting right after a spin must not lose it, and whoever reads the folder next sees it.
  settings_->flush();
}

uint64_t Engine::cosmeticSeed(uint64_t seed) {
  // One step of splitmix64: a seed next to another gives an unrelated stream.
  uint64_t z = seed + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void Engine::seed(uint64_t seed) {
  random_.seed(seed);
  cosmeticRandom_.seed(cosmeticSeed(seed));
}

void Engine::run(float dt) {
  http_->poll();
  for (const InputEvent& e : input_.events()) {
    if (e.kind != InputEvent::Kind::FileDrop) continue;
    // Nobody to tell on screen: the picker's failure goes to stderr.
    if (!picker_.choose(e.text)) std::cerr << "slots: dropped file not used: " << picker_.lastError() << '\n';
  }
  if (Scene* s = scenes_.current(); s && beforeStep) beforeStep(*s);
  scenes_.step(dt);
  input_.beginFrame();
}

void Engine::frame(float dt) {
  ++time_.frame;
  time_.now += dt;
  time_.delta = dt;
  run(dt);
}

void Engine::virtualFrame() {
  clock_.step();
  // A stalled transfer is left to its own time-out; the frame goes on after the limit.
  if (settleNetwork_) (void)http_->settle(settleLimit_);
  run(time_.delta);
}

void Engine::advance(double seconds) {
  for (uint64_t i = VirtualClock::framesFor(seconds); i > 0; --i) virtualFrame();
}

}  // namespace platform
