/*
 * Checks that LoadResources, given its folder paths before it wakes, reads the pictures under each
 * folder into the resource cache and reports a count per folder. Each test writes four small SVG
 * files to a temporary folder, wakes the component, then looks either at the report or at what the
 * cache still serves once the files are deleted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/scene/node.h"
#include "platform/media/resources.h"
#include "platform/scene/scene.h"
#include "shell/load_resources.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

using game::LoadResources;

namespace {

constexpr const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" viewBox="0 0 8 8"/>)";

class Preload : public testing_support::EngineFixture {
 protected:
  TempDir assets;

  void SetUp() override {
    for (const char* file : {"b/x.svg", "a/y.svg", "a/sub/z.svg", "c/w.svg"})
      assets.write(file, kSvg);
    useAssets(assets.path());
  }

  // Builds the component the way a scene builder does, so that it wakes with its paths set.
  LoadResources& wake(std::vector<std::string> paths) {
    platform::Scene& s = emptyScene();
    LoadResources* preload = nullptr;
    // The callback has to run before construct returns, because the pointer it fills in is
    // dereferenced straight afterwards.
    s.construct([&] {
      preload = &s.root().createChild("Preload").add<LoadResources>();
      preload->resourcePath = std::move(paths);
    });
    return *preload;
  }
};

TEST_F(Preload, LoadsEachFolderInOrderAndAMissingOneGivesNothing) {
  const LoadResources& preload = wake({"b", "missing", "a"});
  // Folder a counts 2 because a/sub/z.svg in its subfolder is included.
  const std::vector<LoadResources::Loaded> expected{{"b", 1}, {"missing", 0}, {"a", 2}};
  EXPECT_EQ(preload.loaded(), expected);
}

TEST_F(Preload, ThePicturesStayInTheCacheAndOtherFoldersAreLeftAlone) {
  wake({"a", "b"});
  // Only pictures read during the wake-up survive the files going away.
  std::filesystem::remove_all(assets.path() / "a");
  std::filesystem::remove_all(assets.path() / "b");
  // c was never asked for, so with its file gone too, c/w can't come from anywhere.
  std::filesystem::remove_all(assets.path() / "c");
  platform::Resources& resources = services().resources;
  EXPECT_NE(resources.load("a/y"), nullptr);
  EXPECT_NE(resources.load("a/sub/z"), nullptr);
  EXPECT_NE(resources.load("b/x"), nullptr);
  EXPECT_EQ(resources.load("c/w"), nullptr);
}

}  // namespace
