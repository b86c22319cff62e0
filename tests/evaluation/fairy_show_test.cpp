/*
 * Flies the two characters of a loaded slot scene over its reels, frame by frame on the virtual
 * clock, and checks when a flight starts, where it passes and when it ends. openShow loads a scene
 * and fetches its controller; requests then come straight from a test or through a wild cell, the
 * reward wheel or the chest game, and run or land lets the time pass. Requests for either
 * character advance the same wildCount, so the number and order of calls decide who flies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "evaluation/fairy_controller.h"
#include "features/bonus_controller.h"
#include "features/wheel_controller.h"
#include "platform/scene/animator.h"
#include "platform/scene/node.h"
#include "platform/random.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/media/sound.h"
#include "platform/ui/camera.h"
#include "platform/ui/place.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "support/slot_fixture.h"

namespace {

using game::FairyController;
using platform::Node;
using platform::Vec2;

constexpr int kFairy = 0;
constexpr int kWizard = 1;
constexpr const char* kSound = "fairy_magic";

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The wild show of a real slot scene, on the virtual clock.
class FairyShow : public testing_support::SlotFixture {
 public:
  FairyController* f = nullptr;

  void SetUp() override { openShow("Game"); }

  // The controller goes with its scene, so f has to be fetched again after each open. Calling this
  // in the middle of a test also starts the count and both characters afresh.
  void openShow(const std::string& machine) {
    open(machine);
    f = FairyController::Instance;
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->animator.size(), 2u);
  }

  Node& body(int i) const { return f->animator[static_cast<size_t>(i)]->node(); }
  bool ready(int i) const { return i == kFairy ? f->wild1Ready : f->wild2Ready; }
  float speed(int i) const { return f->speed[static_cast<size_t>(i)]; }
  // The first point of a character's path container is its resting place, so this follows pointObj
  // when a test swaps the container.
  platform::Vec3 rest(int i) const { return f->pointObj[static_cast<size_t>(i)]->child(0)->worldPosition(); }
  bool atRest(int i) const { return (body(i).worldPosition() - rest(i)).length() < 1e-3f; }

  // Where a node's centre is drawn, in canvas pixels (y down).
  static Vec2 drawnAt(const Node& n) {
    const platform::Rect r = platform::ui::spaceOf(n).bounds();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  Vec2 cellAt(int reel, int row) {
    return platform::ui::Camera::viewOf(scene()).worldToCanvas(cell(reel, row)->node().worldPosition());
  }

  // Time passes only through frame(), so a span is turned into a number of frames and stepped one
  // by one.
  void run(double seconds) {
    for (uint64_t n = platform::VirtualClock::framesFor(seconds); n > 0; --n) frame();
  }
  // Runs until both characters are back at rest (a flight lasts at most its speed).
  void land() {
    // The longer flight covers both characters, whichever is in the air, and the extra 0.1 s keeps
    // the check clear of the landing frame.
    run(std::max(speed(kFairy), speed(kWizard)) + 0.1);
    ASSERT_TRUE(ready(kFairy) && ready(kWizard));
  }
  // Counts since the call before, so a test drops one result to clear what was played earlier.
  int soundsPlayed() {
    auto played = services().sound.takePlayed();
    return static_cast<int>(std::count(played.begin(), played.end(), kSound));
  }
};

TEST_F(FairyShow, TheFirstRequestAndEveryFifthAfterItFly) {
  // The count starts at -1, so the first request brings it to 0, the value on which a flight
  // starts.
  EXPECT_EQ(f->wildCount, -1);
  std::vector<int> flew;
  for (int request = 1; request <= 11; ++request) {
    f->WildShow(kFairy);
    // The count runs from 0 to 4 and wraps: request 5 gives 4, request 6 gives 0 again and flies.
    EXPECT_EQ(f->wildCount, (request - 1) % 5) << request;
    if (!ready(kFairy)) {
      flew.push_back(request);
      // Without landing first, the next turn could fall into this flight and be lost.
      land();
    }
  }
  EXPECT_EQ(flew, (std::vector<int>{1, 6, 11}));
}

TEST_F(FairyShow, ARequestOnItsTurnDuringAFlightIsLostAndTheNextTakesFiveMore) {
  f->WildShow(kFairy);
  ASSERT_FALSE(ready(kFairy));
  for (int request = 2; request <= 6; ++request) f->WildShow(kFairy);  // the sixth falls on a turn
  // The count moves on even during a flight: requests 2 to 6 take it through 1, 2, 3, 4 and back
  // to 0, so the turn is used up though nobody new took off.
  EXPECT_EQ(f->wildCount, 0);
  land();
  std::vector<int> flew;
  // These five bring the count to 1, 2, 3, 4 and 0, so only request 11 falls on a turn.
  for (int request = 7; request <= 11; ++request) {
    f->WildShow(kFairy);
    if (!ready(kFairy)) flew.push_back(request);
  }
  EXPECT_EQ(flew, std::vector<int>{11});
}

TEST_F(FairyShow, ACharacterInFlightIsNotReadyAndBothAreReadyAndAtRestAfter) {
  ASSERT_TRUE(atRest(kFairy) && atRest(kWizard));
  f->WildShow(kFairy);
  // These four only move the count to 4, so that the wizard's request is the one that lands on 0.
  for (int request = 2; request <= 5; ++request) f->WildShow(kFairy);
  f->WirzadMoveOut(true);  // the sixth request, for the wizard
  EXPECT_FALSE(ready(kFairy));
  EXPECT_FALSE(ready(kWizard));
  const platform::Json dumped = f->dumpState();
  EXPECT_EQ(dumped["wildCount"], 0);
  EXPECT_EQ(dumped["characters"][kFairy]["name"], "Fairy");
  EXPECT_EQ(dumped["characters"][kFairy]["ready"], false);
  EXPECT_EQ(dumped["characters"][kWizard]["ready"], false);

  run(1);
  EXPECT_FALSE(atRest(kFairy));
  EXPECT_FALSE(atRest(kWizard));
  // The shorter flight ends first; each character is ready the moment its own flight ends.
  ASSERT_LT(speed(kWizard), speed(kFairy));
  // One second has already run, so this stops 0.05 s before the wizard's flight ends, and the next
  // 0.1 s carries it 0.05 s past the end.
  run(speed(kWizard) - 1 - 0.05);
  EXPECT_FALSE(ready(kWizard));
  run(0.1);
  EXPECT_TRUE(ready(kWizard));
  EXPECT_TRUE(atRest(kWizard));
  EXPECT_FALSE(ready(kFairy));
  land();
  EXPECT_TRUE(atRest(kFairy));
  EXPECT_EQ(f->dumpState()["wild1Ready"], true);
  EXPECT_EQ(f->dumpState()["wild2Ready"], true);
}

TEST_F(FairyShow, TheSoundComesThreeSecondsIntoEveryFlightWhateverItsLength) {
  // At 1 s the character has landed long before the sound is due; at 11 s it is still in the air.
  for (float flight : {1.0f, 11.0f}) {
    SCOPED_TRACE(flight);
    openShow("Game");
    f->speed[kFairy] = flight;
    soundsPlayed();
    f->WildShow(kFairy);
    // Stops one frame short of 3 s, so the single frame after it must be the one that plays the
    // sound.
    run(3 - 1.0 / 60);
    EXPECT_EQ(soundsPlayed(), 0);
    frame();
    EXPECT_EQ(soundsPlayed(), 1);
  }
}

// Character 0 flies when a wild cell is animated, wherever it is: its path passes over every
// cell of the window. The wizard crosses the window too. Between flights both rest out of
// sight.
TEST_F(FairyShow, TheFairyPassesOverEveryCellAndBothRestOutOfSight) {
  for (const char* machine : {"Game", "Game2", "Game3"}) {
    SCOPED_TRACE(machine);
    openShow(machine);
    // The distance between neighbouring reels gives the scale for the limits below, whatever size
    // a machine draws its cells.
    const float cellPx = distance(cellAt(1, 0), cellAt(0, 0));
    ASSERT_GT(cellPx, 100);
    for (int i : {kFairy, kWizard}) {
      // Half the size on each side of the centre gives the edges: a body 150 wide centred at x =
      // -100 ends at -25, so it is wholly off the left of the 1280 by 720 canvas.
      const Vec2 half = platform::ui::rectOf(body(i)).size() * 0.5f;
      const Vec2 at = drawnAt(body(i));
      EXPECT_TRUE(at.x + half.x < 0 || at.x - half.x > 1280 || at.y + half.y < 0 || at.y - half.y > 720)
          << "character " << i << " rests in view at " << at.x << ", " << at.y;
    }
    f->WildShow(kFairy);
    for (int request = 2; request <= 5; ++request) f->WildShow(kFairy);
    f->WirzadMoveOut(true);
    std::vector<Vec2> fairy, wizard;
    // Both are sampled after every frame, because a cell is passed at some moment of the flight
    // and not at a known one.
    for (uint64_t n = platform::VirtualClock::framesFor(speed(kFairy)); n > 0; --n) {
      frame();
      fairy.push_back(drawnAt(body(kFairy)));
      wizard.push_back(drawnAt(body(kWizard)));
    }
    auto nearest = [](const std::vector<Vec2>& track, Vec2 p) {
      float best = 1e9f;
      for (Vec2 q : track) best = std::min(best, distance(q, p));
      return best;
    };
    // With cells 120 pixels apart, some sample of the fairy must come within 30 pixels of each of
    // the 15 centres.
    for (int reel = 0; reel < 5; ++reel)
      for (int row = 0; row < 3; ++row)
        EXPECT_LT(nearest(fairy, cellAt(reel, row)), cellPx / 4) << "reel " << reel << " row " << row;
    // The wizard only has to cross the window, so coming within one and a half cells of the middle
    // one is enough.
    EXPECT_LT(nearest(wizard, cellAt(2, 1)), 1.5f * cellPx);
  }
}

struct ShortPath {
  const char* what;
  int points;
};

TEST_F(FairyShow, AContainerWithFewerThanTwoPointsLeavesTheCharacterReadyToFlyAgain) {
  for (const ShortPath& c : {ShortPath{"no points", 0}, ShortPath{"only the resting point", 1}}) {
    SCOPED_TRACE(c.what);
    openShow("Game");
    Node* full = f->pointObj[kFairy];
    Node& shortPath = full->parent()->createChild("ShortPath");
    for (int k = 0; k < c.points; ++k)
      platform::ui::place(shortPath.createChild("Point" + std::to_string(k)), platform::ui::Anchor::Center, {0, 0}, {0, 0});
    f->pointObj[kFairy] = &shortPath;
    // Compared with the position itself and not through atRest, which would ask the swapped
    // container for its first point, and the empty one has none.
    const platform::Vec3 before = body(kFairy).worldPosition();
    soundsPlayed();

    f->WildShow(kFairy);
    // The request has used its turn even though there was no path to fly.
    EXPECT_EQ(f->wildCount, 0);
    EXPECT_TRUE(ready(kFairy));
    // Goes past the 3 s mark, where the sound of a real flight would have come.
    run(4);
    EXPECT_EQ(body(kFairy).worldPosition(), before);
    EXPECT_EQ(soundsPlayed(), 0);

    // Given its path back, it flies on its next turn.
    f->pointObj[kFairy] = full;
    // The count stands at 0, so these four take it to 4 and the request after them flies.
    for (int request = 2; request <= 5; ++request) f->WildShow(kFairy);
    EXPECT_TRUE(ready(kFairy));
    f->WildShow(kFairy);
    EXPECT_FALSE(ready(kFairy));
  }
}

TEST_F(FairyShow, AnAnimatedWildCellAsksForTheFairyAndOtherSymbolsDoNot) {
  cell(2, 1)->SetTileType(symbol("cherry"));
  cell(2, 1)->ShowChoice(5);
  // Still at its starting value, so the cherry did not even count as a request.
  EXPECT_EQ(f->wildCount, -1);
  cell(3, 0)->SetTileType(symbol("wild"));
  cell(3, 0)->ShowChoice(5);
  EXPECT_EQ(f->wildCount, 0);
  EXPECT_FALSE(ready(kFairy));
  EXPECT_TRUE(ready(kWizard));
}

TEST_F(FairyShow, TheRewardWheelsEndSendsTheWizardOut) {
  auto* wheel = game::WheelController::Instance;
  ASSERT_NE(wheel, nullptr);
  wheel->OpenWheel();
  frame();
  engine->random().script({3, 0.2, 0, 4, 3});  // sector 3, four turns, 3 s
  wheel->Wheel();
  const double money = m->money;
  double waited = 0;
  // The pay shows as a change of the balance; the 6 s limit keeps a wheel that never pays from
  // looping forever, and the check after the loop then fails.
  while (m->money == money && waited < 6) {
    frame();
    waited += 1.0 / 60;
  }
  ASSERT_NE(m->money, money);
  EXPECT_TRUE(ready(kWizard));
  // One frame short of the 2 s, so the wizard must still be waiting here and gone after the next
  // frame.
  run(2 - 1.0 / 60);
  EXPECT_TRUE(ready(kWizard));
  frame();
  // The 2 s after the pay are up: the panel closes and the wizard flies.
  EXPECT_FALSE(ready(kWizard));
  EXPECT_TRUE(ready(kFairy));
  run(1);
  EXPECT_FALSE(atRest(kWizard));
}

TEST_F(FairyShow, TheChestGamesEndSendsTheWizardOut) {
  openShow("Game3");
  auto* chests = game::BonusController::Instance;
  ASSERT_NE(chests, nullptr);
  // Brings up the chest game directly, without spinning for the symbols that open it.
  m->mainGame->get<platform::Animator>()->setTrigger("Hide");
  m->openBonus(chests->node());
  frame();
  engine->random().script({0.0});  // the first chest is empty: the game ends
  platform::ui::UiSystem ui;
  ASSERT_TRUE(ui.clickByName(scene(), "Chest0"));
  // Counted from the click on the empty chest: the wizard is still ready one frame before 3 s and
  // leaves on the next.
  run(3 - 1.0 / 60);
  EXPECT_TRUE(ready(kWizard));
  frame();
  EXPECT_FALSE(ready(kWizard));
  run(1);
  EXPECT_FALSE(atRest(kWizard));
}

struct MoveOutCase {
  const char* what;
  bool isOut;
  // The value of wildCount after the call; -1 means the call was not counted as a request at all.
  int32_t count;
  bool wizardFlies;
};

TEST_F(FairyShow, MoveOutSendsTheWizardOnlyWhenAskedAndOnlyIfThereIsOne) {
  const MoveOutCase cases[] = {
      {"asked to go out", true, 0, true},
      {"asked to stay", false, -1, false},
  };
  for (const MoveOutCase& c : cases) {
    SCOPED_TRACE(c.what);
    openShow("Game");
    FairyController::MoveOut(c.isOut);
    EXPECT_EQ(f->wildCount, c.count);
    EXPECT_EQ(!ready(kWizard), c.wizardFlies);
  }
  // With a single character the request still counts, but nobody flies.
  openShow("Game");
  f->animator.resize(1);
  FairyController::MoveOut(true);
  EXPECT_EQ(f->wildCount, 0);
  EXPECT_TRUE(ready(kWizard));
  EXPECT_TRUE(atRest(kWizard));
  // A scene without the show: the call is simply dropped.
  engine->scenes().loadNow("Lobby");
  frame();
  // f was taken from the scene just left, so the check asks Instance, which is null with no show
  // loaded.
  EXPECT_EQ(FairyController::Instance, nullptr);
  FairyController::MoveOut(true);
}

}  // namespace
