#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "features/wheel_controller.h"
#include "platform/ui/button.h"
#include "render_support.h"
#include "rendered_slot_fixture.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"

namespace {

using platform::Image;

// Real scenes from the shipped data, drawn frame after frame into the headless output, which
// keeps its pixels and so is redrawn only where a frame changed.
class PartialDraw : public testing_support::RenderedSlotFixture {
 protected:
  // Draws the scene as it is now into the output, then checks the output against the same
  // list drawn whole into a fresh image, each channel within `tolerance`.
  void drawAndCompare(const std::string& when, int tolerance = 2) {
    platform::ui::buildDrawList(scene(), list_, services().text);
    app_->present(list_);
    const Image kept = app_->lastFrame();
    const Image whole = app_->renderer().renderToImage(list_, 1280, 720);
    ASSERT_EQ(kept.width, whole.width);
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < kept.height; ++y)
      for (int x = 0; x < kept.width; ++x)
        if (!platform::near(kept.pixelAt(x, y), whole.pixelAt(x, y), tolerance) && differing++ == 0) {
          firstX = x;
          firstY = y;
        }
    ASSERT_EQ(differing, 0) << when << ": first at " << firstX << "," << firstY << " kept "
                            << platform::str(kept.pixelAt(firstX, firstY)) << " whole "
                            << platform::str(whole.pixelAt(firstX, firstY));
  }

  int32_t symbolNamed(const std::string& name) const {
    const auto& pays = m->payTable->settingPays;
    for (size_t i = 0; i < pays.size(); ++i)
      if (pays[i].name == name) return static_cast<int32_t>(i);
    ADD_FAILURE() << "no symbol " << name;
    return 0;
  }

};

// Every frame of a spin, the coins flying, the five-wilds burst, a big win counting up and the
// reward wheel turning: what the output keeps after a partial draw is what a whole draw gives.
TEST_F(PartialDraw, EveryFrameShowsWhatDrawingItWholeShows) {
  game::SlotMachine& machine = *game::SlotMachine::Instance;
  machine.money = 1e12;
  struct Phase {
    const char* what;
    std::function<void()> start;
    int frames;
  };
  const Phase phases[] = {
      {"a spin to its end", [&] {
         machine.isInput = true;
         machine.Spin();
       },
       150},
      {"coins flying to the balance", [&] { machine.TweenMoney(machine.money + 1000); }, 60},
      {"the five-wilds burst", [&] { machine.FiveWildsStep(); }, 90},
      {"a big win counting up", [&] {
         // Three cherries on the middle line at 2,000,000 a line.
         machine.lanes = 1;
         machine.betIndex = 5;
         machine.SetBet();
         machine.inRisk = false;
         const int32_t a = symbolNamed("cherry"), b = symbolNamed("lemon"), c = symbolNamed("orange");
         setWindow({{{b, a, c}, {c, a, b}, {b, a, c}, {c, b, c}, {b, c, b}}});
         machine.FindMatch(0, 2);
       },
       200},
      {"the reward wheel opening and turning", [&] {
         auto& w = *game::WheelController::Instance;
         w.OpenWheel();
       },
       40},
  };
  drawAndCompare("the first frame");
  for (const Phase& p : phases) {
    p.start();
    for (int f = 0; f < p.frames; ++f) {
      frame();
      drawAndCompare(std::string(p.what) + ", frame " + std::to_string(f));
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_GT(app_->renderer().stats().partialDraws, 100) << "most frames were drawn in part";
}

// A frame that changes nothing draws nothing; one that changes a little redraws a little.
TEST_F(PartialDraw, AnIdleMachineRedrawsNothing) {
  for (int f = 0; f < 40; ++f) {
    frame();
    platform::ui::buildDrawList(scene(), list_, services().text);
    app_->present(list_);
  }
  const auto before = app_->renderer().stats();
  for (int f = 0; f < 10; ++f) app_->present(list_);
  const auto after = app_->renderer().stats();
  EXPECT_EQ(after.partialDraws, before.partialDraws + 10);
  EXPECT_EQ(after.damagedPixels, before.damagedPixels);
  EXPECT_TRUE(app_->renderer().lastDamage().empty());
}

// The reward wheel turning, again and again, its prize's coins flying under the panel: the
// panel's pictures that hold still (its veil, glow and title under the wheel) are drawn into
// one picture once and copied from it into every changed box, and every frame still shows
// what drawing it whole shows.
TEST_F(PartialDraw, TheWheelPanelsStillPartsAreComposedOnceAndShowTheSame) {
  game::SlotMachine::Instance->money = 1e12;
  auto& w = *game::WheelController::Instance;
  w.OpenWheel();
  int spins = 0;
  for (int f = 0; f < 600; ++f) {
    const std::string shown = w.animator->currentState();
    if (shown == "Hidden") {
      w.OpenWheel();
    } else if (shown == "Shown" && w.spinBut->interactable()) {
      w.Wheel();
      ++spins;
    }
    frame();
    // Drawn as one picture, a still run's pieces round once where drawn one by one each
    // rounds: a few levels apart at most (over the dark veil, at the title's edges).
    drawAndCompare("frame " + std::to_string(f), 6);
    if (HasFatalFailure()) return;
  }
  EXPECT_GE(spins, 2) << "turned again after a prize";
  const auto& stats = app_->renderer().stats();
  EXPECT_GT(stats.partialDraws, 450);
  // Composed once the panel has come to rest; not again at every frame of a turn or every
  // coin's box.
  EXPECT_GE(stats.mergedRuns, 1);
  EXPECT_LE(stats.mergedRuns, 3);
}

}  // namespace
