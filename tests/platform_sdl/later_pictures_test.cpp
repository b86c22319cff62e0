#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/resources.h"
#include "platform/sdl/later_pictures.h"
#include "picture_support.h"
#include "render_support.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

// A flat picture of one colour, w x h.
std::string flatSvg(int w, int h, const char* colour) {
  char text[256];
  std::snprintf(text, sizeof text,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\">"
                "<rect width=\"%d\" height=\"%d\" fill=\"%s\"/></svg>",
                w, h, w, h, colour);
  return text;
}

constexpr Rect kAt{100, 100, 64, 32};

PictureUse useOf(const PictureRef& p, bool later) {
  PictureUse u;
  u.picture = p;
  u.rect = kAt;
  u.later = later;
  return u;
}

DrawCommand drawn(const PictureRef& p) {
  DrawCommand d;
  d.kind = DrawCommand::Kind::Picture;
  d.picture = p;
  d.rect = kAt;
  return d;
}

// A scene with a still picture and a sequence of frames in a folder of their own: the first
// frame is kept ready from the start, the later ones wait for the sequence to show. Each
// frame has a colour of its own, so a frame drawn from another's texture shows.
class LaterPicturesTest : public RenderTest {
 protected:
  static constexpr const char* kColours[] = {"#ff0000", "#00ff00", "#0000ff", "#ffff00", "#00ffff", "#ff00ff"};
  static constexpr Pixel kPixels[] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                                      {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}};

  void SetUp() override {
    RenderTest::SetUp();
    still_ = pictureAt(dir_.write("art/still.svg", flatSvg(64, 32, "#808080")), 64, 32);
    for (size_t i = 0; i < std::size(kColours); ++i)
      frames_.push_back(pictureAt(dir_.write("seq/frame0" + std::to_string(i) + ".svg", flatSvg(64, 32, kColours[i])), 64, 32));
    DrawList first;
    first.preload.push_back(useOf(still_, false));
    for (size_t i = 0; i < frames_.size(); ++i) first.preload.push_back(useOf(frames_[i], i > 0));
    first.commands.push_back(drawn(still_));
    (void)render(first);
    heldAtStart_ = renderer().pictureBytes();
    madeAtStart_ = made();
  }

  // Renders a list drawing `p` and returns the colour at the middle of its place.
  Pixel show(const PictureRef& p) {
    DrawList list;
    list.commands.push_back(drawn(p));
    return render(list).pixelAt(int(kAt.x + kAt.w / 2), int(kAt.y + kAt.h / 2));
  }
  void showOnlyTheStill(uint64_t times) {
    for (uint64_t i = 0; i < times; ++i) (void)show(still_);
  }
  // Pictures rasterised or read on the frame thread, or before the first frame.
  int made() { return renderer().stats().svgRasterisations + renderer().stats().fileLoads; }

  TempDir dir_;
  PictureRef still_;
  std::vector<PictureRef> frames_;
  size_t heldAtStart_ = 0;
  int madeAtStart_ = 0;
};

// The later frames are not held until their sequence shows; once its first frame is drawn
// they are made off the frame thread, and every frame then shows its own picture.
TEST_F(LaterPicturesTest, LaterFramesAreMadeOnceTheirSequenceShows) {
  const size_t frameBytes = size_t(64) * 32 * 4;
  EXPECT_LT(heldAtStart_, 3 * frameBytes) << "the still and the first frame only";
  showOnlyTheStill(3);
  EXPECT_EQ(renderer().pictureBytes(), heldAtStart_) << "not made while the sequence does not show";
  for (size_t i = 0; i < frames_.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(near(show(frames_[i]), kPixels[i], 2));
  }
  EXPECT_EQ(made(), madeAtStart_) << "nothing made on the frame thread";
  EXPECT_GE(renderer().pictureBytes(), heldAtStart_ + (frames_.size() - 1) * frameBytes);
}

// A sequence that has not shown for a while gives its later frames back; the first frame and
// the rest of the scene stay. Shown again, it is made again, still off the frame thread.
TEST_F(LaterPicturesTest, ASequenceNotShownForAWhileIsDropped) {
  for (const PictureRef& f : frames_) (void)show(f);
  const size_t held = renderer().pictureBytes();
  ASSERT_GT(held, heldAtStart_);
  showOnlyTheStill(LaterPictures::kIdleFrames / 2);
  EXPECT_EQ(renderer().pictureBytes(), held) << "kept while it may come back";
  showOnlyTheStill(LaterPictures::kIdleFrames);
  EXPECT_EQ(renderer().pictureBytes(), heldAtStart_);
  // Back, from a later frame straight away: that frame is waited for, not made here.
  EXPECT_TRUE(near(show(frames_[4]), kPixels[4], 2));
  EXPECT_TRUE(near(show(frames_[2]), kPixels[2], 2));
  EXPECT_EQ(made(), madeAtStart_);
}

// A new scene forgets the sequences of the last one: their pictures, drawn there, are made as
// any picture without a preload is, and a later frame that cannot be made does not hold the
// frame up.
TEST_F(LaterPicturesTest, ANewSceneForgetsTheLastOnesSequences) {
  (void)show(frames_[0]);
  auto broken = pictureAt(dir_.write("seq2/frame01.svg", "not a picture"), 64, 32);
  auto start = pictureAt(dir_.write("seq2/frame00.svg", flatSvg(64, 32, "#ffffff")), 64, 32);
  DrawList next;
  next.preload = {useOf(start, false), useOf(broken, true)};
  next.commands.push_back(drawn(start));
  (void)render(next);
  EXPECT_LT(renderer().pictureBytes(), 2 * size_t(64) * 32 * 4) << "the last scene's frames are gone";
  const Pixel background = show(still_);  // not in this scene: made as it is drawn
  EXPECT_GT(made(), madeAtStart_);
  EXPECT_TRUE(near(background, {128, 128, 128, 255}, 2));
  DrawList bad;
  bad.commands.push_back(drawn(broken));
  (void)render(bad);  // returns, with nothing to draw
  EXPECT_TRUE(near(show(start), {255, 255, 255, 255}, 2));
}

// A sequence an image plays, told to the renderer with the list, is made ahead at the size it
// shows once that size holds: of its frames only the one shown first is made on the frame
// thread. Sizes passed while popping in make nothing ahead, and once the sequence stops
// showing its frames are given back.
TEST_F(LaterPicturesTest, ASequenceAnImagePlaysIsMadeAheadAtTheSizeItHolds) {
  std::vector<PictureRef> anim;
  for (size_t i = 0; i < std::size(kColours); ++i)
    anim.push_back(pictureAt(dir_.write("anim/frame0" + std::to_string(i) + ".svg", flatSvg(64, 32, kColours[i])), 64, 32));
  const auto sequence = std::make_shared<const std::vector<PictureRef>>(anim);
  auto showAt = [&](const PictureRef& p, Rect at) {
    DrawList list;
    list.commands.push_back(drawn(p));
    list.commands.back().rect = at;
    list.upcoming.push_back({0, sequence});
    return render(list).pixelAt(int(at.x + at.w / 2), int(at.y + at.h / 2));
  };
  const size_t before = renderer().pictureBytes();
  size_t popped = 0;
  for (float k : {0.5f, 0.8f, 1.1f}) {
    (void)showAt(anim[0], {300, 200, 96 * k, 48 * k});
    popped += size_t(std::lround(96 * k) + 1) * size_t(std::lround(48 * k) + 1) * 4;
  }
  EXPECT_LE(renderer().pictureBytes(), before + popped) << "nothing made ahead at a passing size";

  // Its files are read once the size holds, the lists after it draw its frames.
  const Rect at{300, 200, 96, 48};
  EXPECT_TRUE(near(showAt(anim[0], at), kPixels[0], 2));
  EXPECT_TRUE(near(showAt(anim[0], at), kPixels[0], 2));
  const int madeHere = made();
  for (size_t i = 1; i < anim.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(near(showAt(anim[i], at), kPixels[i], 2));
  }
  EXPECT_EQ(made(), madeHere) << "the later frames were made off the frame thread";
  const size_t playing = renderer().pictureBytes();
  EXPECT_GE(playing, before + (anim.size() - 1) * 96 * 48 * 4);

  showOnlyTheStill(LaterPictures::kIdleFrames + 2);
  EXPECT_LE(renderer().pictureBytes(), playing - (anim.size() - 1) * 96 * 48 * 4);
  // Back later, it is made again ahead.
  (void)showAt(anim[0], at);
  EXPECT_TRUE(near(showAt(anim[3], at), kPixels[3], 2));
  EXPECT_EQ(made(), madeHere);
}

// An image that plays the scene's later frames after a picture of its own tells the
// renderer of them before their folder has shown: they are made once, by their folder, as
// they are drawn, not a second time ahead at the same size.
TEST_F(LaterPicturesTest, ASequenceItsSceneMakesLaterIsNotMadeTwice) {
  const PictureRef lead = pictureAt(dir_.write("intro/lead.svg", flatSvg(64, 32, "#ffffff")), 64, 32);
  std::vector<PictureRef> played{lead};
  played.insert(played.end(), frames_.begin() + 1, frames_.end());
  const auto sequence = std::make_shared<const std::vector<PictureRef>>(played);
  const int before = renderer().stats().madeLater;
  for (size_t i = 0; i < played.size(); ++i) {
    SCOPED_TRACE(i);
    for (int k = 0; k < 2; ++k) {
      DrawList list;
      list.commands.push_back(drawn(played[i]));
      list.upcoming.push_back({0, sequence});
      const Pixel shown = render(list).pixelAt(int(kAt.x + kAt.w / 2), int(kAt.y + kAt.h / 2));
      if (i > 0) {
        EXPECT_TRUE(near(shown, kPixels[i], 2));
      }
    }
  }
  EXPECT_EQ(renderer().stats().madeLater - before, int(frames_.size() - 1));
}

// Large pictures of a folder that its worker finished at once are turned into textures one
// a list, each copy being a good part of a frame on the frame thread: a panel made ahead (a
// veil, a glow, a wheel) does not hold up a list by bringing all of them together.
TEST_F(LaterPicturesTest, LargePicturesFinishedTogetherAreTakenOneAList) {
  constexpr Rect kLarge{0, 0, 640, 400};
  std::vector<PictureRef> large;
  for (size_t i = 0; i < 5; ++i)
    large.push_back(pictureAt(dir_.write("panel/part0" + std::to_string(i) + ".svg", flatSvg(640, 400, kColours[i])), 640, 400));
  DrawList first;
  for (size_t i = 0; i < large.size(); ++i) {
    PictureUse u = useOf(large[i], i > 0);
    u.rect = kLarge;
    first.preload.push_back(u);
  }
  first.commands.push_back(drawn(large[0]));
  first.commands.back().rect = kLarge;
  (void)render(first);
  const int madeFirst = made();
  const int before = renderer().stats().madeLater;
  // Drawing the folder's first picture starts its worker; the later ones come as it finishes.
  DrawList starts = first;
  starts.preload.clear();
  int lastMade = before;
  for (int list = 0; list < 200 && lastMade - before < int(large.size()) - 1; ++list) {
    (void)render(starts);
    const int made = renderer().stats().madeLater;
    EXPECT_LE(made - lastMade, 1) << "list " << list;
    lastMade = made;
    // Time for the worker to finish them all, so that a list could take several.
    std::this_thread::sleep_for(std::chrono::milliseconds(list == 0 ? 300 : 10));
  }
  EXPECT_EQ(lastMade - before, int(large.size()) - 1);
  DrawList last = starts;
  last.commands.back().picture = large[4];
  EXPECT_TRUE(near(render(last).pixelAt(320, 200), kPixels[4], 2));
  EXPECT_EQ(made(), madeFirst) << "nothing made on the frame thread";
}

// A panel prepared ahead is made while its scene says it may show soon, not because one of its
// pictures is drawn elsewhere (a coin flying by that the panel also shows): that would hold
// the whole panel, and the list would wait for its workers.
TEST_F(LaterPicturesTest, APanelIsMadeWhenItMayShowNotWhenAPictureOfItsIsDrawn) {
  constexpr Rect kLarge{0, 0, 640, 400};
  bool soon = false;
  auto hint = std::make_shared<ShowsSoon>();
  hint->test = [&soon] { return soon; };
  const PictureRef coin = pictureAt(dir_.write("ui/coin.svg", flatSvg(64, 32, "#ffff00")), 64, 32);
  std::vector<PictureRef> panel{coin};
  for (size_t i = 0; i < 3; ++i)
    panel.push_back(pictureAt(dir_.write("ui/part" + std::to_string(i) + ".svg", flatSvg(640, 400, kColours[i])), 640, 400));
  DrawList first;
  first.commands.push_back(drawn(still_));
  for (size_t i = 0; i < panel.size(); ++i) {
    PictureUse u = useOf(panel[i], true);
    if (i > 0) u.rect = kLarge;
    u.soon = hint;
    first.preload.push_back(u);
  }
  (void)render(first);
  const size_t held = renderer().pictureBytes();
  const size_t panelBytes = 3 * size_t(640) * 400 * 4;
  for (int list = 0; list < 3; ++list) EXPECT_TRUE(near(show(coin), kPixels[3], 2));
  EXPECT_LT(renderer().pictureBytes(), held + panelBytes / 3) << "the coin, not the panel";

  soon = true;
  const int madeBefore = made();
  for (int list = 0; list < 10; ++list) showOnlyTheStill(1);
  for (size_t i = 1; i < panel.size(); ++i) {
    DrawList shows;
    shows.commands.push_back(drawn(panel[i]));
    shows.commands.back().rect = kLarge;
    EXPECT_TRUE(near(render(shows).pixelAt(320, 200), kPixels[i - 1], 2)) << i;
  }
  EXPECT_EQ(made(), madeBefore) << "the panel was made ahead";
  EXPECT_GE(renderer().pictureBytes(), held + panelBytes);
}

}  // namespace
}  // namespace platform
