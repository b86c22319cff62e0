#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/sdl/sdl_app.h"
#include "platform/ui/draw_list_builder.h"
#include "support/slot_fixture.h"
#include "support/temp_dir.h"

namespace {

using platform::Image;

// A real scene from the shipped data, drawn by renderers that keep their pictures in one
// cache folder, as launches of the game one after another do.
class PictureCache : public testing_support::SlotFixture {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SlotFixture::SetUp();
  }

  struct Launch {
    Image frame;
    platform::SdlRenderer::Stats stats;
  };
  // A fresh renderer drawing `list` as its first frame.
  Launch launch(const platform::DrawList& list) {
    platform::WindowOptions options;
    options.headless = true;
    std::string error;
    auto app = platform::SdlApp::create(options, &error);
    EXPECT_TRUE(app) << error;
    if (!app) return {};
    app->renderer().usePictureCache(cache.path());
    Image shown = app->renderer().renderToImage(list, 1280, 720);
    return {std::move(shown), app->renderer().stats()};
  }

  TempDir cache;
};

// A second launch reads every picture its first frame prepares from the cache the first one
// filled, rasterising none of them, and shows the very same frame.
TEST_F(PictureCache, ASecondLaunchReadsTheScenesPicturesAndShowsTheSameFrame) {
  for (const char* name : {"Lobby", "Game"}) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(cache.path());
    engine->scenes().loadNow(name);
    frame();
    platform::DrawList list;
    platform::ui::buildDrawList(scene(), list, services().text);
    const Launch first = launch(list);
    const Launch second = launch(list);
    EXPECT_FALSE(first.frame.empty());
    EXPECT_GT(first.stats.prepared, 10);
    EXPECT_EQ(first.stats.cacheReads, 0);
    EXPECT_EQ(second.stats.prepared, first.stats.prepared);
    EXPECT_EQ(second.stats.cacheReads, second.stats.prepared);
    EXPECT_EQ(second.stats.svgRasterisations, first.stats.svgRasterisations - first.stats.prepared)
        << "only what the first frame made outside the preload";
    ASSERT_EQ(first.frame.width, second.frame.width);
    ASSERT_EQ(first.frame.height, second.frame.height);
    EXPECT_TRUE(first.frame.rgba == second.frame.rgba);
  }
}

}  // namespace
