// Cost of one frame of a busy scene: 1,000 nodes with updating components, a few hundred of
// them tweening, the scheduler resuming sequences.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/time/frame_time.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/time/sequence.h"
#include "platform/time/tween.h"

namespace {

using platform::Node;

struct Spinner : platform::Component {
  float angle = 0;
  void update(float dt) override {
    angle += 90 * dt;
    node().setLocalEuler({0, 0, angle});
  }
};

struct Blinker : platform::Component {
  void start() override { startSequence(blink()); }
  platform::Sequence blink() {
    for (;;) {
      co_await platform::wait(0.05);
      node().setVisible(!node().visible());
    }
  }
};

void BM_SceneFrame(benchmark::State& state) {
  const int tweening = static_cast<int>(state.range(0));
  platform::FrameTime time;
  platform::VirtualClock clock(time);
  platform::Scene scene("Bench", time);
  Node& root = scene.root();
  for (int reel = 0; reel < 10; ++reel) {
    Node& group = root.createChild("Group" + std::to_string(reel));
    for (int i = 0; i < 99; ++i) {
      Node& n = group.createChild("Cell" + std::to_string(i));
      if (i % 3 == 0) n.add<Spinner>();
      if (i % 10 == 0) n.add<Blinker>();
    }
  }
  // Tweens that restart when they end, so the count stays level across iterations.
  int started = 0;
  std::function<void(Node&)> keepMoving = [&](Node& n) {
    scene.tweens()
        .move(n, {n.localPosition().x, -n.localPosition().y + 1, 0}, 0.5f)
        .onComplete([&keepMoving, &n] { keepMoving(n); });
  };
  for (size_t g = 0; g < root.childCount() && started < tweening; ++g)
    for (size_t i = 0; i < root.child(g)->childCount() && started < tweening; ++i, ++started)
      keepMoving(*root.child(g)->child(i));

  for (auto _ : state) {
    clock.step();
    scene.step(time.delta);
  }
  state.counters["nodes"] = 1000;
  state.counters["tweens"] = static_cast<double>(scene.tweens().activeCount());
}

BENCHMARK(BM_SceneFrame)->Arg(0)->Arg(300)->Arg(600);

// A stream of short-lived nodes, as coins flying to the balance are: every frame `churn` new
// nodes with a move and a spin each, and as many destroyed, beside 600 long tweens.
void BM_SceneFrameNodeChurn(benchmark::State& state) {
  const int churn = static_cast<int>(state.range(0));
  platform::FrameTime time;
  platform::VirtualClock clock(time);
  platform::Scene scene("Bench", time);
  Node& root = scene.root();
  for (int i = 0; i < 600; ++i) {
    Node& n = root.createChild("Still" + std::to_string(i));
    scene.tweens().move(n, {1e6f, 0, 0}, 1e9f);
  }
  Node& layer = root.createChild("Coins");
  std::vector<Node*> live;
  for (auto _ : state) {
    for (Node* n : live) n->destroy();
    live.clear();
    for (int i = 0; i < churn; ++i) {
      Node& coin = layer.createChild("Coin");
      scene.tweens().move(coin, {100, 100, 0}, 1);
      scene.tweens().rotate(coin, {0, 0, 720}, 5, platform::RotateMode::FullAngle);
      live.push_back(&coin);
    }
    clock.step();
    scene.step(time.delta);
  }
  state.counters["tweens"] = static_cast<double>(scene.tweens().activeCount());
}

BENCHMARK(BM_SceneFrameNodeChurn)->Arg(20)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
