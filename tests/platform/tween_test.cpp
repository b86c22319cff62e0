/*
 * Steps tweens by hand with chosen time steps and checks the values, callbacks and handles that
 * result. The first tests use a bare manager with a lone node. The TweenScene tests use a whole
 * scene, where a step runs the tweens and then tears down destroyed nodes, so they show how the
 * life of a tween follows its node. The last part covers polylines measured by length and the path
 * tweens that follow them.
 */
#include "platform/time/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/time/frame_time.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/time/spline_path.h"

namespace platform {
namespace {

// For results that pass through float arithmetic, such as a parent's transform. Where a tween must
// land exactly on its end, the tests use EXPECT_EQ instead.
void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class TweenTest : public ::testing::Test {
 protected:
  void steps(int n, float dt) {
    for (int i = 0; i < n; ++i) tweens.step(dt);
  }
  TweenManager tweens;
  Node node{"n"};
};

TEST_F(TweenTest, ValueTweensLandExactlyOnTheirEnd) {
  // Fifty float steps of 1/50 s sum to just under a second: the tween must still end on the
  // fiftieth.
  const float dt = 1.0f / 50;
  double d = 0;
  float f = 0;
  Vec2 v2;
  Vec3 v3;
  tweens.value<double>(0.1, 0.7, 1, [&](double v) { d = v; }).ease(Ease::InOutQuad);
  tweens.value<float>(0.3f, 2.9f, 1, [&](float v) { f = v; }).ease(Ease::InSine);
  tweens.value<Vec2>({0.1f, 0.2f}, {3.3f, -7.7f}, 1, [&](Vec2 v) { v2 = v; });
  tweens.value<Vec3>({}, {1.1f, 2.2f, 3.3f}, 1, [&](Vec3 v) { v3 = v; });
  steps(49, dt);
  EXPECT_EQ(tweens.activeCount(), 4u);
  EXPECT_NE(d, 0.7);
  tweens.step(dt);
  EXPECT_EQ(tweens.activeCount(), 0u);
  // Compared exactly on purpose. Computing start + (end - start) at full progress can be off in
  // the last bit, so the final step has to deliver the end value itself.
  EXPECT_EQ(d, 0.7);
  EXPECT_EQ(f, 2.9f);
  EXPECT_EQ(v2, (Vec2{3.3f, -7.7f}));
  EXPECT_EQ(v3, (Vec3{1.1f, 2.2f, 3.3f}));
}

TEST_F(TweenTest, EaseShapesTheValueAndDefaultsToOutQuad) {
  float linear = -1, byDefault = -1;
  tweens.value<float>(0, 10, 1, [&](float v) { linear = v; }).ease(Ease::Linear);
  tweens.value<float>(0, 10, 1, [&](float v) { byDefault = v; });
  tweens.step(0.5f);
  EXPECT_FLOAT_EQ(linear, 5);
  // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75, so 7.5 out of 10.
  EXPECT_FLOAT_EQ(byDefault, 7.5f);
}

TEST_F(TweenTest, CallbacksRunUpdateEachStepThenCompleteOnce) {
  std::vector<std::string> events;
  // Within a step the setter comes first, then onUpdate with the progress, and on the last step
  // onComplete after both. The progress text is cut to four characters, so 0.500000 is logged as
  // 0.50.
  tweens.value<float>(0, 1, 1, [&](float) { events.push_back("set"); })
      .onUpdate([&](float t) { events.push_back("update " + std::to_string(t).substr(0, 4)); })
      .onComplete([&] { events.push_back("complete"); });
  steps(2, 0.5f);
  steps(3, 0.5f);  // finished: nothing more
  const std::vector<std::string> want = {"set", "update 0.50", "set", "update 1.00", "complete"};
  EXPECT_EQ(events, want);
}

TEST_F(TweenTest, ZeroDurationAndOvershootFinishOnTheFirstStep) {
  for (float duration : {0.0f, 0.5f}) {
    SCOPED_TRACE(duration);
    float value = 0, progress = -1;
    int completes = 0;
    tweens.value<float>(0, 4, duration, [&](float v) { value = v; })
        .onUpdate([&](float t) { progress = t; })
        .onComplete([&] { ++completes; });
    // With zero duration and a zero step, elapsed over duration would be 0 / 0, so this case has
    // to count as finished without dividing. The other round steps 3 s into a tween of 0.5 s.
    tweens.step(duration == 0 ? 0.0f : 3.0f);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(progress, 1);  // clamped, not 6
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenTest, DelayHoldsTheStartAndCarriesTheRestOfTheStep) {
  auto t = tweens.move(node, {20, 0, 0}, 1).delay(0.5f).ease(Ease::Linear);
  tweens.step(0.25f);
  EXPECT_EQ(node.localPosition().x, 0);
  node.setLocalPosition({10, 0, 0});  // moved during the delay: the tween starts from here
  tweens.step(0.25f);
  // This step uses up the delay exactly and has no time left for the move, so the node is still at
  // its start.
  EXPECT_EQ(node.localPosition().x, 10);
  tweens.step(0.5f);
  // Half of the way from 10 to 20. A start taken when the tween was made, at 0, would give 10
  // here.
  EXPECT_FLOAT_EQ(node.localPosition().x, 15);
  EXPECT_TRUE(t.isActive());

  float v = 0;
  tweens.value<float>(0, 10, 1, [&](float x) { v = x; }).delay(0.25f).ease(Ease::Linear);
  tweens.step(0.5f);  // a quarter second past the delay
  EXPECT_FLOAT_EQ(v, 2.5f);
}

TEST_F(TweenTest, KillStopsOrCompletes) {
  // A plain kill freezes the value where it is, at 5, and skips onComplete. A completing kill
  // jumps to 10 and runs it once.
  struct Case {
    bool complete;
    float value;
    int completes;
  };
  for (const Case c : {Case{false, 5, 0}, Case{true, 10, 1}}) {
    SCOPED_TRACE(c.complete);
    float v = 0;
    int completes = 0;
    auto t = tweens.value<float>(0, 10, 1, [&](float x) { v = x; })
                 .ease(Ease::Linear)
                 .onComplete([&] { ++completes; });
    tweens.step(0.5f);
    t.kill(c.complete);
    t.kill(true);  // already dead: no-op
    steps(3, 0.5f);
    EXPECT_FLOAT_EQ(v, c.value);
    EXPECT_EQ(completes, c.completes);
    EXPECT_FALSE(t.isActive());
  }
}

TEST_F(TweenTest, HandlesStaySafeAfterTheTweenOrTheManagerIsGone) {
  int completes = 0;
  auto t = tweens.value<float>(0, 1, 0.5f, [](float) {}).onComplete([&] { ++completes; });
  tweens.step(1);
  EXPECT_FALSE(t.isActive());
  // The calls still chain on a finished tween but have no effect: the new onComplete would add 10,
  // and the count stays at 1.
  t.delay(1).ease(Ease::Linear).onComplete([&] { completes += 10; }).kill(true);
  EXPECT_EQ(completes, 1);

  Tween orphan;
  {
    TweenManager gone;
    // The handle outlives its manager, so it has to notice that the manager is gone rather than
    // reach into it.
    orphan = gone.value<float>(0, 1, 1, [](float) {});
    EXPECT_TRUE(orphan.isActive());
  }
  EXPECT_FALSE(orphan.isActive());
  orphan.delay(1).kill(true);
  EXPECT_FALSE(Tween{}.isActive());
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
  float second = 0;
  Tween victim = tweens.value<float>(0, 1, 10, [](float) {});
  tweens.value<float>(0, 1, 0.5f, [](float) {}).onComplete([&] {
    // Removes one tween and adds another while the manager is in the middle of a step, so its walk
    // over the tweens must survive both changes.
    victim.kill();
    tweens.value<float>(0, 8, 1, [&](float v) { second = v; }).ease(Ease::Linear);
  });
  tweens.step(0.5f);
  EXPECT_FALSE(victim.isActive());
  EXPECT_EQ(second, 0);  // made during the step: it waits for the next one
  // Only the new tween is left: the victim was killed and the one that called back has finished.
  EXPECT_EQ(tweens.activeCount(), 1u);
  tweens.step(0.5f);
  EXPECT_FLOAT_EQ(second, 4);
}

TEST_F(TweenTest, NodeTweensReachTheirEnds) {
  Node parent{"p"};
  Node& child = parent.createChild("c");
  parent.setLocalPosition({100, 0, 0});
  parent.setLocalScale({2, 2, 2});
  tweens.move(node, {1, 2, 3}, 1).ease(Ease::Linear);
  tweens.scale(node, {3, 3, 1}, 1).ease(Ease::Linear);
  tweens.fade(node, 0, 1).ease(Ease::Linear);
  // The target is in world space. With the parent at x = 100 and scaled by 2, it means a local
  // position of (120 - 100) / 2 = 10 and 10 / 2 = 5, as checked at the end.
  tweens.moveWorld(child, {120, 10, 0}, 1);
  tweens.step(0.5f);
  expectNear(node.localPosition(), {0.5f, 1, 1.5f});
  expectNear(node.localScale(), {2, 2, 1});
  EXPECT_FLOAT_EQ(node.opacity(), 0.5f);
  tweens.step(0.5f);
  EXPECT_EQ(node.localPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(node.localScale(), (Vec3{3, 3, 1}));
  EXPECT_EQ(node.opacity(), 0);
  expectNear(child.worldPosition(), {120, 10, 0});
  expectNear(child.localPosition(), {10, 5, 0});
}

TEST_F(TweenTest, RotateShortestOrFullAngle) {
  // half is the raw angle midway, not wrapped into 0 to 360. Shortest from 350 to 10 turns by +20
  // and so passes 360, yet the end must read 10 as requested, not 370. From 0 to -3600 the
  // shortest turn is none, so the angle stays 0 until the end value is written.
  struct Case {
    float from, to;
    RotateMode mode;
    float half;
  };
  const Case cases[] = {
      {350, 10, RotateMode::Shortest, 360},     // +20
      {350, 10, RotateMode::FullAngle, 180},    // -340
      {10, 350, RotateMode::Shortest, 0},       // -20
      {0, -3600, RotateMode::FullAngle, -1800}, // ten turns
      {0, -3600, RotateMode::Shortest, 0},      // no turn at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    node.setLocalEuler({0, 0, c.from});
    tweens.rotate(node, {0, 0, c.to}, 1, c.mode).ease(Ease::Linear);
    tweens.step(0.5f);
    EXPECT_FLOAT_EQ(node.localEuler().z, c.half);
    tweens.step(0.5f);
    EXPECT_EQ(node.localEuler().z, c.to);
  }
}

TEST_F(TweenTest, KillTweensOfOnlyTouchesThatNode) {
  struct Case {
    bool complete;
    float x;
    int completes;
  };
  for (const Case c : {Case{false, 5, 0}, Case{true, 10, 2}}) {
    SCOPED_TRACE(c.complete);
    Node other{"other"};
    // The round before has moved the node, so its position and opacity are put back first.
    node.setLocalPosition({});
    node.setOpacity(1);
    int completes = 0;
    tweens.move(node, {10, 0, 0}, 1).ease(Ease::Linear).onComplete([&] { ++completes; });
    tweens.fade(node, 0, 1).delay(5).onComplete([&] { ++completes; });  // not started yet
    auto kept = tweens.move(other, {10, 0, 0}, 1);
    tweens.step(0.5f);
    // A completing kill also finishes the fade that is still in its delay: opacity goes straight
    // to 0 and both callbacks run, hence 2.
    tweens.killTweensOf(&node, c.complete);
    EXPECT_EQ(node.localPosition().x, c.x);
    EXPECT_EQ(node.opacity(), c.complete ? 0 : 1);
    EXPECT_EQ(completes, c.completes);
    EXPECT_TRUE(kept.isActive());
    // kept still targets other, which dies at the end of this round. Clearing the manager here
    // also lets the next round start empty.
    tweens.killAll();
  }
}

TEST(TweenScene, DestroyedNodeTakesItsTweensAlong) {
  FrameTime time;
  Scene scene("s", time);
  Node& n = scene.root().createChild("n");
  Node& kid = n.createChild("kid");
  int completes = 0;
  auto a = scene.tweens().move(n, {10, 0, 0}, 1).onComplete([&] { ++completes; });
  auto b = scene.tweens().fade(kid, 0, 1).onComplete([&] { ++completes; });
  // A value tween whose setter writes to the node, bound so that it dies with it.
  auto c = scene.tweens()
               .value<float>(0, 1, 1, [&kid](float v) { kid.setLocalScale({v, v, 1}); })
               .bindTo(kid);
  scene.step(0.25f);
  n.destroy();
  scene.step(0.25f);  // torn down at the end of this frame
  // From here on n and kid refer to nodes that were torn down, so only the handles and the scene
  // may be used.
  EXPECT_EQ(scene.root().find("n"), nullptr);
  EXPECT_FALSE(a.isActive());
  EXPECT_FALSE(b.isActive());
  EXPECT_FALSE(c.isActive());
  EXPECT_EQ(scene.tweens().activeCount(), 0u);
  // Long enough to finish any of the three tweens had one survived. No onComplete has run, so
  // destroying a node drops its tweens without completing them.
  scene.step(1);
  EXPECT_EQ(completes, 0);
}

TEST(TweenScene, ARebindTweenDiesWithItsNewNodeOnly) {
  FrameTime time;
  Scene scene("s", time);
  Node& first = scene.root().createChild("first");
  Node& second = scene.root().createChild("second");
  float v = 0;
  // The second bindTo replaces the first, so the end of first must not touch the tween. Its 10 s
  // are far longer than the 2 s stepped here, so it can't end by itself.
  auto t = scene.tweens().value<float>(0, 1, 10, [&v](float x) { v = x; }).bindTo(first).bindTo(second);
  first.destroy();
  scene.step(0.5f);
  EXPECT_TRUE(t.isActive());
  second.destroy();
  scene.step(0.5f);
  EXPECT_FALSE(t.isActive());
  // Read after the frame that tore the node down; a later step must not change it.
  const float at = v;
  scene.step(1);
  EXPECT_EQ(v, at);
}

TEST(TweenScene, ANodeKilledOrDestroyedWhileItsTweensStep) {
  // The first tween of a node, while it steps, kills the node's tweens (the one being stepped
  // included) or destroys the node; the tweens after it in the same step must leave the node
  // alone, and the node's tweens end with it.
  for (const bool destroy : {false, true}) {
    SCOPED_TRACE(destroy);
    FrameTime time;
    Scene scene("s", time);
    Node& n = scene.root().createChild("n");
    Node& other = scene.root().createChild("other");
    // Made first, so it steps before the move of n. Binding it to n makes it one of the tweens
    // that its own callback kills.
    auto trigger = scene.tweens()
                       .value<float>(0, 1, 1,
                                     [&](float) {
                                       if (destroy) {
                                         n.destroy();
                                       } else {
                                         scene.tweens().killTweensOf(&n);
                                       }
                                     })
                       .bindTo(n);
    auto later = scene.tweens().move(n, {10, 0, 0}, 1).ease(Ease::Linear);
    auto kept = scene.tweens().move(other, {10, 0, 0}, 1).ease(Ease::Linear);
    scene.step(0.5f);
    EXPECT_FALSE(trigger.isActive());
    EXPECT_FALSE(later.isActive());
    EXPECT_TRUE(kept.isActive());
    EXPECT_EQ(other.localPosition().x, 5);
    // In the other round n has been torn down by now and must not be read.
    if (!destroy) {
      EXPECT_EQ(n.localPosition().x, 0);  // killed before its step came
    }
    EXPECT_EQ(scene.root().find("n") == nullptr, destroy);
    scene.step(0.5f);
    EXPECT_EQ(scene.tweens().activeCount(), 0u);
  }
}

TEST(TweenScene, CompletingTheTweensOfANodeMayStartItsNextOnes) {
  // A kill that completes runs onComplete, which chains a new tween on the same node: the new
  // one lives on, and still dies when the node does.
  FrameTime time;
  Scene scene("s", time);
  Node& n = scene.root().createChild("n");
  Tween next;
  // The callback adds a tween to n while killTweensOf is still working on that same node. The call
  // must not catch the new one, or a chain of tweens would end at its first link.
  scene.tweens().move(n, {10, 0, 0}, 1).onComplete([&] { next = scene.tweens().fade(n, 0, 1); });
  scene.tweens().killTweensOf(&n, true);
  // No step has run, so the kill itself wrote the end position.
  EXPECT_EQ(n.localPosition().x, 10);
  EXPECT_TRUE(next.isActive());
  scene.step(0.25f);
  EXPECT_LT(n.opacity(), 1);
  n.destroy();
  scene.step(0.25f);
  EXPECT_FALSE(next.isActive());
}

TEST(TweenScene, ManyNodesComeAndGoWithTheirTweens) {
  // Coins made and destroyed every frame, each with its own tweens, next to a long tween that
  // must keep running throughout.
  FrameTime time;
  VirtualClock clock(time);
  Scene scene("s", time);
  Node& still = scene.root().createChild("still");
  // Lasts 100 s, far longer than the 120 frames below, so it is still active at the end unless the
  // clearing of other tweens hits it by mistake.
  auto longOne = scene.tweens().move(still, {100, 0, 0}, 100);
  std::vector<Node*> live;
  for (int frame = 0; frame < 120; ++frame) {
    // The pointers are still valid here, because the coins made in the last round have not been
    // destroyed yet. They go at the end of the scene step below, so live has to be cleared in this
    // round.
    for (Node* n : live) n->destroy();
    live.clear();
    for (int i = 0; i < 20; ++i) {
      Node& coin = scene.root().createChild("coin");
      scene.tweens().move(coin, {1, 1, 0}, 5);
      scene.tweens().rotate(coin, {0, 0, 720}, 5, RotateMode::FullAngle);
      live.push_back(&coin);
    }
    // Sets the delta that the scene step reads, so the clock has to go first.
    clock.step();
    scene.step(time.delta);
  }
  EXPECT_TRUE(longOne.isActive());
  // The coins of the last round are still there, 20 of them with two tweens each. Their 5 s tweens
  // can't finish within the run, so all the earlier ones ended with their nodes.
  EXPECT_EQ(scene.tweens().activeCount(), 1u + 40u);
  EXPECT_EQ(scene.root().childCount(), 1u + 20u);
}

// --- paths ---

TEST(PolylinePath, WalksByArcLength) {
  // The two legs are 10 and 30 long. A fraction is taken of the whole 40, not per leg: 0.125 is 5
  // along the first, and 0.5 is 20, which is 10 into the second.
  const PolylinePath p({{0, 0, 0}, {10, 0, 0}, {10, 30, 0}});
  EXPECT_FLOAT_EQ(p.length(), 40);
  expectNear(p.at(0.125f), {5, 0, 0});
  expectNear(p.at(0.5f), {10, 10, 0});
  EXPECT_EQ(p.at(1), (Vec3{10, 30, 0}));
  EXPECT_EQ(p.at(0), (Vec3{0, 0, 0}));
  EXPECT_EQ(PolylinePath{}.at(0.5f), (Vec3{}));
}

TEST(PolylinePath, CatmullRomHasEveryWaypointAsAVertex) {
  const Vec3 start{0, 0, 0};
  const std::vector<Vec3> way = {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  for (int res : {1, 4, 9}) {
    SCOPED_TRACE(res);
    const auto p = PolylinePath::catmullRom(start, way, res);
    // Each waypoint adds res points after the start, so waypoint k sits at index (k + 1) * res.
    // With three waypoints and res 4 that is 13 points, with the waypoints at 4, 8 and 12.
    ASSERT_EQ(p.points().size(), way.size() * static_cast<size_t>(res) + 1);
    EXPECT_EQ(p.points()[0], start);
    for (size_t k = 0; k < way.size(); ++k)
      EXPECT_EQ(p.points()[(k + 1) * static_cast<size_t>(res)], way[k]);
  }
  // One sample per segment is the straight chords; more bend outwards through the corners.
  EXPECT_FLOAT_EQ(PolylinePath::catmullRom(start, way, 1).length(), 30);
  const auto curved = PolylinePath::catmullRom(start, way, 8);
  EXPECT_GT(curved.points()[12].x, 10);  // mid second segment, past the straight edge x = 10
  EXPECT_GT(curved.length(), 30);
  // A resolution of 0 is treated as 1, which gives the start and the three waypoints.
  EXPECT_EQ(PolylinePath::catmullRom(start, way, 0).points().size(), 4u);
}

TEST_F(TweenTest, PathPassesEveryWaypointAtEvenSpeed) {
  node.setLocalPosition({0, 0, 0});
  const std::vector<Vec3> way = {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  // Sampled with the same 16 points per segment as the tween, so both measure the same length.
  const auto ref = PolylinePath::catmullRom({0, 0, 0}, way, 16);
  // Passing time of each waypoint, as a fraction of the length.
  std::vector<float> at;
  float run = 0;
  for (size_t i = 1; i < ref.points().size(); ++i) {
    run += (ref.points()[i] - ref.points()[i - 1]).length();
    // Each sixteenth vertex is a waypoint; its share of the length is also its share of the time,
    // since the tween is linear and lasts 1 s.
    if (i % 16 == 0) at.push_back(run / ref.length());
  }
  tweens.path(node, way, 1, 16).ease(Ease::Linear);
  float done = 0;
  for (size_t k = 0; k < way.size(); ++k) {
    // Steps by the difference, so the tween stands at the passing time of waypoint k. The last
    // waypoint is checked after the loop, without tolerance.
    tweens.step(at[k] - done);
    done = at[k];
    if (k + 1 < way.size()) expectNear(node.localPosition(), way[k], 1e-3f);
  }
  EXPECT_EQ(node.localPosition(), way.back());

  node.setLocalPosition({0, 0, 0});
  tweens.path(node, way, 1, 16).ease(Ease::Linear);
  Vec3 last = node.localPosition();
  std::vector<float> stepLengths;
  for (int i = 0; i < 20; ++i) {
    tweens.step(0.05f);
    stepLengths.push_back((node.localPosition() - last).length());
    last = node.localPosition();
  }
  const float even = ref.length() / 20;
  // The distance between two positions is a straight line and cuts the bends a little shorter than
  // the path, hence the 3 percent.
  for (float s : stepLengths) EXPECT_NEAR(s, even, even * 0.03f);
}

TEST_F(TweenTest, PathStartsWhereTheNodeIsWhenItStarts) {
  const std::vector<Vec3> way = {{0, 10, 0}};
  tweens.path(node, way, 1, 4).delay(0.5f).ease(Ease::Linear);
  tweens.step(0.25f);
  node.setLocalPosition({0, -10, 0});
  tweens.step(0.25f);
  tweens.step(0.5f);
  // A start taken when the tween was made, at y = 0, would put the node at y = 5 instead.
  expectNear(node.localPosition(), {0, 0, 0});  // halfway along a straight 20 unit run
}

}  // namespace
}  // namespace platform
