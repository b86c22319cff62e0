#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "features/wheel_controller.h"
#include "platform/sdl/later_pictures.h"
#include "platform/sdl/sdl_app.h"
#include "platform/ui/draw_list_builder.h"
#include "support/slot_fixture.h"

namespace {

constexpr size_t kMiB = size_t(1) << 20;

// The shipped machine played through the real renderer off screen, every frame drawn, with
// what the renderer holds for pictures counted in bytes (on the software renderer a texture
// is plain memory).
class PicturesInPlay : public testing_support::WindowFixture {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WindowFixture::SetUp();
    platform::WindowOptions options;
    options.headless = true;
    std::string error;
    app_ = platform::SdlApp::create(options, &error);
    ASSERT_TRUE(app_) << error;
    m->money = 1e15;
    step();
  }
  void TearDown() override {
    app_.reset();
    WindowFixture::TearDown();
  }

  // One frame of play, drawn; the bytes held after it.
  size_t step() {
    frame();
    platform::ui::buildDrawList(scene(), list_, services().text);
    (void)app_->renderer().renderToImage(list_, 1280, 720);
    return app_->renderer().pictureBytes();
  }
  // The most held over `seconds` of play, `each` called before every frame.
  size_t play(double seconds, const std::function<void(int)>& each = [](int) {}) {
    size_t most = 0;
    const int frames = int(seconds * 60);
    for (int f = 0; f < frames; ++f) {
      each(f);
      most = std::max(most, step());
    }
    return most;
  }
  // Pictures rasterised or read on the frame thread or before a scene's first frame.
  int made() const {
    const auto& s = app_->renderer().stats();
    return s.svgRasterisations + s.fileLoads;
  }
  // Three cherries on the middle line at 2,000,000 a line: the big-win panel opens a second
  // later and counts up for a few seconds.
  void bigWin() {
    m->lanes = 1;
    m->betIndex = 5;
    m->SetBet();
    m->inRisk = false;
    evaluate(middleWin());
  }

  std::unique_ptr<platform::SdlApp> app_;
  platform::DrawList list_;
};

// Each phase of play holds what it shows and what may show soon, not every picture the
// machine has: the title frames of a big win and the jackpot, the cards of the double-up
// and the frames of characters are made when they start showing. Bounds are a little over
// what today's art needs; before, each phase held from 91 to 98 MiB.
TEST_F(PicturesInPlay, EachPhaseHoldsItsPicturesWithinItsBound) {
  struct Phase {
    const char* what;
    double seconds;
    std::function<void(int)> each;
    size_t boundMiB;
  };
  game::WheelController* wheel = game::WheelController::Instance;
  ASSERT_NE(wheel, nullptr);
  const Phase phases[] = {
      {"an idle machine", 2, [](int) {}, 33},
      {"spins", 8,
       [this](int f) {
         if (f % 150 != 0) return;
         m->isInput = true;
         m->Spin();
       },
       37},
      {"the big-win panel", 9, [this](int f) {
         if (f == 0) bigWin();
       },
       48},
      // The jackpot's title (forty frames of 720 x 240) and its burst as a spin lands, over
      // the last phase's win: the most any phase holds today. The card table waits until the
      // title has gone, and coins flying by do not make it.
      {"five wilds", 10,
       [this, landed = std::make_shared<bool>(false)](int f) {
         if (f == 0) {
           m->isInput = true;
           m->Spin();
         } else if (!*landed && !m->spinInFlight) {
           *landed = true;
           m->FiveWildsStep();
         }
       },
       68},
      {"the reward wheel", 8,
       [wheel](int f) {
         if (f == 0) wheel->OpenWheel();
         if (f == 120) wheel->Wheel();
       },
       56},
  };
  for (const Phase& p : phases) {
    SCOPED_TRACE(p.what);
    const size_t most = play(p.seconds, p.each);
    EXPECT_GT(most, 10 * kMiB) << "the shipped pictures are counted";
    EXPECT_LE(most, p.boundMiB * kMiB) << most / kMiB << " MiB";
    (void)play(3);  // whatever the phase opened closes
  }
}

// The big-win title's frames are made as the panel opens, each one ready by the frame that
// shows it, so the panel's frames rasterise nothing beyond what a line win already made
// (its symbols' frames); once the panel has closed they are given back.
TEST_F(PicturesInPlay, TheBigWinTitleIsMadeAheadOfItsFramesAndGivenBackAfter) {
  evaluate(middleWin());  // the same cherries at the first bet: a line win, no panel
  const size_t idle = play(5);
  const int madeByALineWin = made();
  bigWin();
  const size_t open = play(8);
  EXPECT_GT(open, idle + 4 * kMiB) << "the title's frames are held while it plays";
  EXPECT_EQ(made(), madeByALineWin) << "no frame of the panel made a picture of its own";
  (void)play(double(platform::LaterPictures::kIdleFrames) / 60 + 3);
  EXPECT_LE(app_->renderer().pictureBytes(), idle + kMiB);
}

}  // namespace
