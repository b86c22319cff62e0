/*
 * Checks a player that steps through a list of pictures on either a UI image or a sprite. Small
 * generated pictures are registered, an inactive player node is built and configured, and
 * switching it on starts playback. The watcher then notes each change of picture with its alpha
 * and frame number, from which order, pace, fading and the end of playback are checked.
 */
#include "shell/gif_image.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "platform/media/resources.h"
#include "platform/scene/scene.h"
#include "platform/ui/sprite_renderer.h"
#include "platform/ui/ui_image.h"
#include "support/engine_fixture.h"

namespace {

using platform::Node;

// What the player sees change: each new frame with its alpha and the virtual frame it came on.
struct Shown {
  std::string frame;
  float alpha;
  // Differences between these give how long a picture stayed, in frames of 1/60 s.
  uint64_t at;
};

class GifImageTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override { emptyScene(); }

  // Registers `count` frames "f0".."f<count-1>" under Test/Frames.
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      auto p = std::make_shared<platform::Picture>();
      p->name = "f" + std::to_string(i);
      p->width = p->height = 8;
      services().resources.registerGenerated("Test/Frames", p);
    }
  }

  Node& player(bool uiImage = true) {
    Node& n = scene().root().createChild("Gif");
    // Kept inactive so that playback cannot start before the test has set its fields.
    n.setActive(false);
    if (uiImage) n.add<platform::ui::UiImage>();
    else n.add<platform::ui::SpriteRenderer>();
    gif = &n.add<game::GifImage>();
    gif->gifPath = "Test/Frames";
    return n;
  }

  // Switches the player on and watches `frameCount` virtual frames.
  std::vector<Shown> watch(Node& n, int frameCount) {
    std::vector<Shown> out;
    platform::PictureRef last;
    n.setActive(true);
    // Looks once before the first frame and then after each one, so frameCount + 1 times in all.
    // With 0 it sees just the picture shown on switching on.
    for (int f = 0; f <= frameCount; ++f) {
      auto* image = n.get<platform::ui::UiImage>();
      auto* sprite = n.get<platform::ui::SpriteRenderer>();
      const platform::PictureRef now = image ? image->picture : sprite->picture;
      const float alpha = image ? image->color.a : sprite->color.a;
      // Only a change of picture is noted, so the same picture shown twice in a row appears once.
      if (now && now != last) out.push_back({now->name, alpha, services().time.frame});
      last = now;
      // A player that switches itself off ends the watch early.
      if (!n.activeSelf()) break;
      frame();
    }
    return out;
  }

  static std::vector<std::string> names(const std::vector<Shown>& shown) {
    std::vector<std::string> out;
    for (auto& s : shown) out.push_back(s.frame);
    return out;
  }
  // Both ends are included: range(4, 11) gives eight names.
  static std::vector<std::string> range(int a, int b) {
    std::vector<std::string> out;
    for (int i = a; i <= b; ++i) out.push_back("f" + std::to_string(i));
    return out;
  }

  game::GifImage* gif = nullptr;
};

TEST_F(GifImageTest, LoopsFromItsRestartFrameOrStopsOnTheLast) {
  struct Case {
    const char* label;
    bool loop;
    int from;
    std::vector<std::string> expected;
  };
  auto concat = [](std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  const Case cases[] = {
      {"loop from 4", true, 4, concat({range(0, 11), range(4, 11), range(4, 11)})},
      {"loop from 0", true, 0, concat({range(0, 11), range(0, 11), range(0, 3)})},
      {"no loop", false, 4, range(0, 11)},
  };
  frames(12);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Node& n = player();
    gif->loop = c.loop;
    gif->from = c.from;
    // Every frame stays 0.05 s: three virtual frames.
    auto shown = watch(n, 3 * static_cast<int>(c.expected.size()) - 1);
    // Looping from 4 gives 12 + 8 + 8 = 28 pictures. Watching 3 * 28 - 1 = 83 frames means 84
    // looks, three for each picture, so a 29th never comes into view.
    EXPECT_EQ(names(shown), c.expected);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i].at - shown[i - 1].at, 3u) << i;
    if (!c.loop) {
      // Half a second more shows that without looping the last picture stays in place.
      for (int f = 0; f < 30; ++f) frame();
      EXPECT_EQ(n.get<platform::ui::UiImage>()->picture->name, "f11");
    }
    n.destroy();
    frame();
  }
}

TEST_F(GifImageTest, BlurHideFadesTheLastTenFramesThenSwitchesOff) {
  struct Case {
    int frameCount;
    std::vector<float> alphas;  // of every frame shown, in order
  };
  // With 25 pictures the first 15 are opaque and the last ten go from 1.0 down to 0.1. With only 5
  // the whole list lies in the fading part, yet the first picture is still shown at full alpha
  // before 0.4 to 0.1 follow.
  std::vector<float> long25(15, 1.0f);
  for (int i = 10; i >= 1; --i) long25.push_back(i / 10.0f);
  const Case cases[] = {{25, long25}, {5, {1.0f, 0.4f, 0.3f, 0.2f, 0.1f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frameCount);
    // Starts from fresh resources; otherwise the pictures of the longer case would still be
    // registered for the shorter one.
    useAssets(SLOTS_SOURCE_DIR "/assets");
    SetUp();
    frames(c.frameCount);
    for (bool ui : {true, false}) {
      SCOPED_TRACE(ui ? "ui image" : "sprite");
      Node& n = player(ui);
      gif->blurHide = true;
      gif->loop = true;  // no effect with blurHide
      // One picture's time longer than the playback, so that the switching off is seen as well.
      auto shown = watch(n, 3 * c.frameCount + 3);
      EXPECT_EQ(names(shown), range(0, c.frameCount - 1));
      ASSERT_EQ(shown.size(), c.alphas.size());
      for (size_t i = 0; i < shown.size(); ++i) EXPECT_FLOAT_EQ(shown[i].alpha, c.alphas[i]) << i;
      EXPECT_FALSE(n.activeSelf());

      // Switched on again it plays from the first frame at full alpha.
      auto again = watch(n, 0);
      ASSERT_EQ(again.size(), 1u);
      EXPECT_EQ(again[0].frame, "f0");
      EXPECT_FLOAT_EQ(again[0].alpha, 1.0f);
      n.destroy();
      frame();
    }
  }
}

TEST_F(GifImageTest, NothingToPlayNeverStartsOrSpins) {
  Node& n = player();
  gif->gifPath = "Test/Nowhere";
  n.setActive(true);
  EXPECT_TRUE(gif->gif.empty());
  EXPECT_EQ(n.get<platform::ui::UiImage>()->picture, nullptr);

  // Frames all empty: the playback ends instead of looping without waiting.
  gif->gifPath.clear();
  // The path is empty, so this list is played as it stands. With no picture to wait on, a loop
  // over it would never give control back.
  gif->lstSprite = {nullptr, nullptr, nullptr};
  gif->Gif();
  frame();
  EXPECT_FALSE(gif->gif.running());
  EXPECT_EQ(n.get<platform::ui::UiImage>()->picture, nullptr);
}

TEST_F(GifImageTest, ARestartFrameBeyondTheListStaysOnTheLastFrame) {
  frames(3);
  Node& n = player();
  gif->from = 20;
  auto shown = watch(n, 30);
  EXPECT_EQ(names(shown), range(0, 2));
  // The playback is still alive although it has no frame to return to.
  EXPECT_TRUE(gif->gif.running());
}

TEST_F(GifImageTest, EmptyEntriesOfASceneListAreSkippedWithoutWaiting) {
  frames(3);
  Node& n = player();
  gif->gifPath.clear();
  // Loaded here only to obtain real pictures for the hand-made list.
  auto f = services().resources.loadAll("Test/Frames");
  gif->lstSprite = {f[0], nullptr, f[2]};
  gif->loop = false;
  auto shown = watch(n, 10);
  EXPECT_EQ(names(shown), (std::vector<std::string>{"f0", "f2"}));
  ASSERT_EQ(shown.size(), 2u);
  // Three frames is the time of f0 alone, so the empty entry between the two added no wait.
  EXPECT_EQ(shown[1].at - shown[0].at, 3u);
}

}  // namespace
