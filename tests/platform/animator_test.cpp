/*
 * Drives an Animator built from a small button table and checks its state machine, the looks it
 * tweens onto a node, its pulse, its trigger log and its refusal of bad tables. The fixture gives
 * the node an uneven rest pose before adding the animator, so that offsets and factors relative to
 * rest can be told from absolute values. Triggers, play() and enabling change the state inside the
 * call itself, while tweened values need the scene to be stepped through run().
 */
#include "platform/scene/animator.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/time/frame_time.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/trigger_log.h"

namespace platform {
namespace {

// Hidden comes first and is therefore the initial state, as the table names no other. Glow appears
// in no transition of its own, so tests get there with play() or by naming it as the initial
// state.
AnimatorTable buttonTable() {
  AnimatorTable t;
  t.states = {
      {.name = "Hidden", .visible = false, .slide = Vec3{0, -20, 0}, .duration = 0.5f},
      {.name = "Shown", .slide = Vec3{}, .scale = 1, .duration = 0.5f},
      {.name = "Pressed", .scale = 0.5f, .duration = 0.5f},
      {.name = "Glow", .pulse = AnimatorPulse{.amount = 0.2f, .period = 1}},
  };
  // The reset row has kAny as its source, so it is taken from Pressed and even from Hidden, where
  // it leads back to the same state and still uses up the trigger.
  t.transitions = {
      {"Hidden", "show", "Shown"},
      {"Shown", "hide", "Hidden"},
      {"Shown", "press", "Pressed"},
      {"Pressed", "release", "Shown"},
      {std::string(Animator::kAny), "reset", "Hidden"},
  };
  return t;
}

class AnimatorTest : public ::testing::Test {
 protected:
  // The rest pose must be in place before the animator is added, since the initial look is applied
  // relative to it: Hidden's slide of -20 turns {5, 0, 0} into {5, -20, 0}.
  AnimatorTest() {
    node.setLocalPosition({5, 0, 0});
    node.setLocalScale({2, 2, 1});
    anim = &node.add<Animator>(buttonTable(), &log);
  }
  // Steps while t is below the given time, so run(0.5f) makes two steps, at t = 0 and 0.25. A time
  // that is no multiple of a quarter is rounded up to the next step.
  void run(float seconds) {
    // Quarter seconds are exact in float.
    for (float t = 0; t < seconds; t += 0.25f) scene.step(0.25f);
  }
  // Members are built in declaration order, and this one counts: the scene takes the time, and the
  // node is created from the scene's root.
  FrameTime time;
  Scene scene{"s", time};
  Node& node = scene.root().createChild("Panel").createChild("Button");
  TriggerLog log;
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, InitialStateLookIsAppliedAtOnce) {
  EXPECT_EQ(anim->currentState(), "Hidden");
  EXPECT_FALSE(node.visible());
  EXPECT_EQ(node.opacity(), 0);
  EXPECT_EQ(node.localPosition(), (Vec3{5, -20, 0}));
  EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimatorTest, TriggersFollowTransitionsFromTheirStateOrAny) {
  struct Case {
    const char* from;
    const char* trigger;
    const char* to;
    bool pending;
  };
  const Case cases[] = {
      {"Hidden", "show", "Shown", false},  {"Shown", "hide", "Hidden", false},
      {"Shown", "press", "Pressed", false}, {"Pressed", "reset", "Hidden", false},
      {"Hidden", "reset", "Hidden", false}, {"Hidden", "press", "Hidden", true},
      {"Glow", "unknown", "Glow", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " + " << c.trigger);
    anim->play(c.from, true);
    anim->setTrigger(c.trigger);
    EXPECT_EQ(anim->currentState(), c.to);
    EXPECT_EQ(anim->hasPendingTrigger(c.trigger), c.pending);
    // An untaken trigger stays pending and could fire in a later case that starts from a state
    // accepting it, so it is dropped here.
    anim->resetTrigger(c.trigger);
  }
}

TEST_F(AnimatorTest, PendingTriggersWaitForAStateThatTakesThem) {
  anim->setTrigger("press");
  anim->setTrigger("release");
  EXPECT_TRUE(anim->hasPendingTrigger("press"));
  anim->setTrigger("show");  // Shown takes press, Pressed then takes release
  // The whole chain runs inside the one call, from Hidden to Shown to Pressed and back to Shown.
  // The state alone would look the same without the detour; the two used-up triggers prove that it
  // happened.
  EXPECT_EQ(anim->currentState(), "Shown");
  EXPECT_FALSE(anim->hasPendingTrigger("press"));
  EXPECT_FALSE(anim->hasPendingTrigger("release"));

  anim->setTrigger("release");
  anim->resetTrigger("release");
  anim->setTrigger("press");
  EXPECT_EQ(anim->currentState(), "Pressed");  // release was dropped, so it stays
  anim->play("Shown");
  anim->setTrigger("hide");
  EXPECT_EQ(anim->currentState(), "Hidden");
}

// Glow has no row for press, so the trigger outlives that state and fires as soon as play() enters
// Shown.
TEST_F(AnimatorTest, PlayGoesAnywhereAndTakesPendingTriggers) {
  anim->setTrigger("press");
  anim->play("Glow");
  EXPECT_EQ(anim->currentState(), "Glow");
  anim->play("Shown");
  EXPECT_EQ(anim->currentState(), "Pressed");
  EXPECT_THROW(anim->play("Nowhere"), std::invalid_argument);
}

TEST_F(AnimatorTest, LooksAreTweenedOnTheNode) {
  anim->setTrigger("show");
  EXPECT_TRUE(node.visible());  // shown at once, then faded in
  EXPECT_EQ(node.opacity(), 0);
  EXPECT_TRUE(anim->isPlaying());
  run(0.25f);
  EXPECT_GT(node.opacity(), 0);
  EXPECT_LT(node.opacity(), 1);
  run(0.25f);
  // Two quarter steps add up to the state's duration of 0.5, and the tween has to land exactly on
  // its end value, not merely near it.
  EXPECT_EQ(node.opacity(), 1);
  EXPECT_EQ(node.localPosition(), (Vec3{5, 0, 0}));  // back at rest
  EXPECT_FALSE(anim->isPlaying());

  anim->setTrigger("press");
  run(0.5f);
  EXPECT_EQ(node.localScale(), (Vec3{1, 1, 0.5f}));  // half the rest scale

  anim->setTrigger("reset");
  run(0.25f);
  EXPECT_TRUE(node.visible());  // still fading out
  run(0.25f);
  EXPECT_FALSE(node.visible());
  EXPECT_EQ(node.opacity(), 0);
  EXPECT_EQ(node.localPosition(), (Vec3{5, -20, 0}));
}

TEST_F(AnimatorTest, PulseSwellsAndReturnsEachPeriod) {
  anim->play("Glow", true);  // scale factor 1 from the initial state
  run(0.5f);
  // With period 1 the swell peaks half way through, at the rest scale 2 times 1 + 0.2, which is
  // 2.4.
  EXPECT_FLOAT_EQ(node.localScale().x, 2 * 1.2f);
  run(0.5f);
  EXPECT_NEAR(node.localScale().x, 2, 1e-5);
  anim->play("Pressed", true);
  run(0.5f);
  EXPECT_EQ(node.localScale(), (Vec3{1, 1, 0.5f}));  // the pulse stopped with its state
}

TEST_F(AnimatorTest, DisabledAnimatorKeepsTriggersUntilEnabled) {
  anim->setEnabled(false);
  anim->setTrigger("show");
  EXPECT_EQ(anim->currentState(), "Hidden");
  EXPECT_TRUE(anim->hasPendingTrigger("show"));
  // Enabling takes the waiting trigger at once; no scene step is needed.
  anim->setEnabled(true);
  EXPECT_EQ(anim->currentState(), "Shown");
}

TEST_F(AnimatorTest, EveryTriggerIsLoggedWithItsNodePath) {
  Node& other = scene.root().createChild("Lamp");
  auto& lamp = other.add<Animator>(buttonTable());
  lamp.setLog(&log);
  anim->setTrigger("show");
  lamp.setTrigger("press");  // not taken, still logged
  anim->resetTrigger("show");
  const std::vector<TriggerRecord> want = {{"Panel/Button", "show"}, {"Lamp", "press"}};
  EXPECT_EQ(log.take(), want);
  EXPECT_TRUE(log.take().empty());
  anim->setLog(nullptr);
  anim->setTrigger("hide");
  // The lamp still has press pending, so show carries it through Shown to Pressed. One record
  // results, because a trigger is logged when it is set and not when it is taken.
  lamp.setTrigger("show");
  EXPECT_EQ(log.take(), (std::vector<TriggerRecord>{{"Lamp", "show"}}));
}

TEST(AnimatorTable, BadTablesAreRejected) {
  // Applies one change to a fresh copy of the valid table, so a rejection can be blamed on that
  // change alone.
  const auto with = [](auto change) {
    AnimatorTable t = buttonTable();
    change(t);
    return t;
  };
  const AnimatorTable bad[] = {
      AnimatorTable{},
      with([](AnimatorTable& t) { t.states.push_back({.name = "Shown"}); }),
      with([](AnimatorTable& t) { t.states.push_back({.name = "any"}); }),
      with([](AnimatorTable& t) { t.transitions.push_back({"Nowhere", "x", "Shown"}); }),
      with([](AnimatorTable& t) { t.transitions.push_back({"Shown", "x", "Nowhere"}); }),
      with([](AnimatorTable& t) { t.initial = "Nowhere"; }),
  };
  for (size_t i = 0; i < std::size(bad); ++i) {
    SCOPED_TRACE(i);
    // The throw must come from the constructor, before the animator belongs to a node.
    EXPECT_THROW(Animator{bad[i]}, std::invalid_argument);
  }
  EXPECT_EQ(Animator(with([](AnimatorTable& t) { t.initial = "Glow"; })).currentState(), "Glow");
}

}  // namespace
}  // namespace platform
