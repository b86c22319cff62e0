/*
 * Runs coroutine sequences frame by frame on a scene fixture at 60 frames per second and records
 * the frame number at which each step ran. A test typically starts a sequence on an owner
 * component, runs some frames and compares marks with the expected frames. The first step runs
 * inside startSequence, and later ones run as frames pass. The other tests cover what ends a
 * sequence early: its handle, its owner, its node or an error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "platform/time/sequence.h"
#include "support/scene_fixture.h"

using platform::Component;
using platform::Node;
using platform::nextFrame;
using platform::Sequence;
using platform::SequenceHandle;
using platform::until;
using platform::wait;

namespace {

struct Owner : Component {};

class Sequences : public testing_support::SceneFixture {
 public:
  // These initialisers call root(), so the scene must already exist when the base class has been
  // constructed.
  Node& node = root().createChild("Owner");
  Owner& owner = node.add<Owner>();
  std::vector<uint64_t> marks;  // frame numbers at which steps ran

  void mark() { marks.push_back(time.frame); }

  // Leaves two marks, the start frame and the resume frame. Started on frame 5 with 0.05 s, which
  // is 3 frames, it gives {5, 8}; a lone first mark means it was stopped while waiting.
  Sequence waitThenMark(double seconds) {
    mark();
    co_await wait(seconds);
    mark();
  }
};

struct WaitCase {
  double seconds;
  uint64_t resumeFrame;
};

class WaitRounding : public Sequences, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitRounding, ResumesOnTheFirstFrameAtOrPastTheDeadline) {
  owner.startSequence(waitThenMark(GetParam().seconds));
  // Longer than the longest case, 75 frames, so a resume that came late or twice would show up in
  // marks.
  frames(80);
  EXPECT_EQ(marks, (std::vector<uint64_t>{0, GetParam().resumeFrame}));
}

// The expected frame is seconds times 60, rounded up, and at least 1: 0.02 s is 1.2 frames and
// gives 2. Values such as 0.05, 0.35 and 0.6 are whole frame counts that binary fractions can't
// hold exactly, so a time that summed to just under the deadline would resume one frame late.
INSTANTIATE_TEST_SUITE_P(Waits, WaitRounding,
                         ::testing::Values(WaitCase{0.0, 1}, WaitCase{0.001, 1},
                                           WaitCase{1.0 / 60, 1}, WaitCase{0.02, 2},
                                           WaitCase{0.05, 3}, WaitCase{0.35, 21},
                                           WaitCase{0.6, 36}, WaitCase{1.0, 60},
                                           WaitCase{1.25, 75}));

TEST_F(Sequences, AStartedSequenceRunsItsFirstStepAtOnce) {
  frames(5);
  auto h = owner.startSequence(waitThenMark(0.05));
  EXPECT_EQ(marks, (std::vector<uint64_t>{5}));
  EXPECT_TRUE(h.running());
  frames(3);
  EXPECT_EQ(marks, (std::vector<uint64_t>{5, 8}));
  EXPECT_FALSE(h.running());
}

TEST_F(Sequences, ASequenceStartedInsideAFrameCountsFromThatFrame) {
  // Starts the sequence from within an update, in the middle of frame 2. The wait is measured from
  // that frame, so 3 frames later is 5.
  struct Starter : Component {
    Sequences* t;
    bool once = false;
    void update(float) override {
      if (once || t->time.frame != 2) return;
      once = true;
      startSequence(t->waitThenMark(0.05));
    }
  };
  node.add<Starter>().t = this;
  frames(10);
  EXPECT_EQ(marks, (std::vector<uint64_t>{2, 5}));
}

TEST_F(Sequences, WaitsChainFromTheFrameThatResumed) {
  // A coroutine lambda reads its captures through the closure object, so seq must stay a named
  // local for as long as the sequence runs. Calling a temporary lambda here would leave the
  // coroutine with a dead closure after its first suspension.
  auto seq = [this]() -> Sequence {
    for (int i = 0; i < 3; ++i) {
      co_await wait(0.05);
      mark();
    }
  };
  owner.startSequence(seq());
  frames(20);
  EXPECT_EQ(marks, (std::vector<uint64_t>{3, 6, 9}));
}

TEST_F(Sequences, NextFrameResumesOnTheFollowingFrame) {
  auto seq = [this]() -> Sequence {
    co_await nextFrame();
    mark();
    co_await nextFrame();
    mark();
  };
  frames(4);
  owner.startSequence(seq());
  frames(4);
  EXPECT_EQ(marks, (std::vector<uint64_t>{5, 6}));
}

TEST_F(Sequences, UntilChecksAtOnceThenEveryInterval) {
  std::vector<uint64_t> checks;
  bool ready = false;
  auto seq = [&]() -> Sequence {
    // An interval of 0.1 s is 6 frames, and the first check happens at the start, on frame 0.
    co_await until(
        [&] {
          checks.push_back(time.frame);
          return ready;
        },
        0.1);
    mark();
  };
  owner.startSequence(seq());
  frames(18);
  // Set after the check on frame 18 has already failed, so the change goes unnoticed until the
  // next check, on frame 24.
  ready = true;
  frames(10);
  EXPECT_EQ(checks, (std::vector<uint64_t>{0, 6, 12, 18, 24}));
  EXPECT_EQ(marks, (std::vector<uint64_t>{24}));
}

TEST_F(Sequences, UntilThatAlreadyHoldsDoesNotSuspend) {
  auto seq = [&]() -> Sequence {
    co_await until([] { return true; }, 0.1);
    mark();
  };
  owner.startSequence(seq());
  // No frame has run yet, so the mark can only come from the first step inside startSequence.
  EXPECT_EQ(marks, (std::vector<uint64_t>{0}));
}

TEST_F(Sequences, StopByHandleAndEmptyHandle) {
  SequenceHandle empty;
  empty.stop();
  EXPECT_FALSE(empty.running());
  EXPECT_TRUE(empty.empty());

  auto h = owner.startSequence(waitThenMark(0.5));
  frames(10);
  h.stop();
  h.stop();  // a second stop is harmless
  // Runs on to frame 50, well past the deadline at frame 30, to show that the stopped sequence
  // does not resume.
  frames(40);
  EXPECT_EQ(marks, (std::vector<uint64_t>{0}));
  EXPECT_FALSE(h.running());
}

TEST_F(Sequences, DestroyingTheOwnerStopsItsSequences) {
  auto h = owner.startSequence(waitThenMark(0.1));
  node.destroy();
  frames(20);
  EXPECT_EQ(marks, (std::vector<uint64_t>{0}));
  EXPECT_FALSE(h.running());
  EXPECT_EQ(scene->scheduler().size(), 0u);
}

TEST_F(Sequences, DeactivatingTheNodeStopsButDisablingTheComponentDoesNot) {
  Node& parent = root().createChild("Parent");
  auto& child = parent.createChild("Child").add<Owner>();
  auto byParent = child.startSequence(waitThenMark(0.1));
  parent.setActive(false);
  // No frame runs in between: deactivating a parent stops the sequences of components below it at
  // once.
  EXPECT_FALSE(byParent.running());

  auto kept = owner.startSequence(waitThenMark(0.1));
  owner.setEnabled(false);
  frames(6);
  // The two zeros are the first steps of both sequences; 6 is the second mark of kept. It is no
  // longer running below because it finished, not because the component was disabled.
  EXPECT_EQ(marks, (std::vector<uint64_t>{0, 0, 6}));
  EXPECT_FALSE(kept.running());
}

TEST_F(Sequences, ASequenceMayStopItselfAndDeactivateItsOwnNode) {
  SequenceHandle self;
  auto seq = [&]() -> Sequence {
    // The first step runs before startSequence returns, when self is still empty. This wait puts
    // off self.stop() until the handle has been assigned.
    co_await wait(0.05);
    mark();
    self.stop();
    node.setActive(false);
    mark();  // stopping takes effect when the step suspends
    co_await wait(0.05);
    mark();
  };
  self = owner.startSequence(seq());
  frames(10);
  EXPECT_EQ(marks, (std::vector<uint64_t>{3, 3}));
  EXPECT_EQ(scene->scheduler().size(), 0u);
}

TEST_F(Sequences, AwaitedSubSequenceRunsInsideItsParent) {
  auto seq = [this]() -> Sequence {
    co_await waitThenMark(0.05);
    co_await waitThenMark(0.05);
    mark();
  };
  auto h = owner.startSequence(seq());
  frames(3);
  h.stop();  // stopping the parent drops the sub-sequence it waits on
  frames(10);
  // The first sub-sequence marks 0 and 3, and the second starts within the same frame and marks 3
  // again. The parent is stopped before the second one's deadline on frame 6, so neither its last
  // mark nor the parent's own is made.
  EXPECT_EQ(marks, (std::vector<uint64_t>{0, 3, 3}));
}

TEST_F(Sequences, AnErrorInASequenceSurfacesFromTheFrame) {
  auto seq = []() -> Sequence {
    co_await wait(0.05);
    throw std::runtime_error("boom");
  };
  owner.startSequence(seq());
  frames(2);
  // The wait ends on the third frame, so the exception leaves through the call that runs that
  // frame, not through startSequence.
  EXPECT_THROW(frame(), std::runtime_error);
}

TEST_F(Sequences, DelayedCallRunsOnceAtItsDeadline) {
  int calls = 0;
  owner.delay(0.25, [&] { ++calls; });
  // Ends one frame short of the deadline: 0.25 s is 15 frames, and this runs 14.
  advance(0.25 - 1.0 / 60);
  EXPECT_EQ(calls, 0);
  frame();
  frames(30);
  EXPECT_EQ(calls, 1);
}

TEST_F(Sequences, DestroyingANodeStopsOnlyWhatItsOwnComponentsAndItStarted) {
  // Owners side by side, each with a sequence and delayed calls, one of them started by the
  // node itself; destroying one leaves the others' entries running and reachable by handle.
  std::vector<Owner*> owners;
  std::vector<SequenceHandle> handles;
  int sent = 0;
  for (int i = 0; i < 4; ++i) {
    Node& n = root().createChild("Peer" + std::to_string(i));
    auto& o = n.add<Owner>();
    o.receive("Ping", [&sent](const std::any&) { ++sent; });
    owners.push_back(&o);
    handles.push_back(o.startSequence(waitThenMark(0.5)));
    n.sendDelayed("Ping", 0.5);
  }
  frame();
  owners[1]->node().destroy();
  frame();  // torn down at the end of this frame; the list drops it at the next step
  frame();
  for (size_t i = 0; i < handles.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(handles[i].running(), i != 1);
  }
  handles[2].stop();  // found again after the list dropped its finished entries
  EXPECT_FALSE(handles[2].running());
  EXPECT_TRUE(handles[3].running());
  frames(40);
  // Stopping the handle of peer 2 ended its sequence but not its delayed message, so peers 0, 2
  // and 3 receive theirs and only peer 1 does not.
  EXPECT_EQ(sent, 3);
  // The first four marks are the start steps on frame 0, so the count begins after them. The 0.5 s
  // wait ends on frame 30.
  EXPECT_EQ(std::count(marks.begin() + 4, marks.end(), 30u), 2);  // peers 0 and 3 ran on
  EXPECT_EQ(scene->scheduler().size(), 0u);
}

TEST_F(Sequences, AnOwnerStoppedAgainLaterStopsWhatItStartedSince) {
  auto first = owner.startSequence(waitThenMark(0.1));
  // Stops what the owner has running now and leaves no lasting block: the sequence started a frame
  // later runs until the next such call.
  scene->scheduler().stopOwnedBy(&owner);
  frame();
  auto second = owner.startSequence(waitThenMark(0.1));
  EXPECT_FALSE(first.running());
  EXPECT_TRUE(second.running());
  scene->scheduler().stopOwnedBy(&owner);
  EXPECT_FALSE(second.running());
  frames(20);
  EXPECT_EQ(marks.size(), 2u);  // only the first steps ran
}

}  // namespace
