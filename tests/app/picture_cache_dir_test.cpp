#include <gtest/gtest.h>

#include "app/picture_cache_dir.h"

namespace {

// The game's own data folder wins, so a run given one never writes into the user's cache;
// else the XDG cache folder, else the home folder's; relative or empty variables count as
// unset.
TEST(PictureCacheDir, FollowsTheDataFolderThenTheXdgRules) {
  struct Case {
    std::optional<std::string> dataDir;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/d/player", "/x/cache", "/home/p", "/d/player/cache/pictures"},
      {"relative", nullptr, nullptr, "relative/cache/pictures"},
      {std::nullopt, "/x/cache", "/home/p", "/x/cache/slots/pictures"},
      {std::nullopt, nullptr, "/home/p", "/home/p/.cache/slots/pictures"},
      {std::nullopt, "", "/home/p", "/home/p/.cache/slots/pictures"},
      {std::nullopt, "x/cache", "/home/p", "/home/p/.cache/slots/pictures"},
      {std::nullopt, nullptr, "home/p", ""},
      {std::nullopt, nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(app::pictureCacheDir(c.dataDir, c.xdg, c.home), std::filesystem::path(c.expected));
  }
}

}  // namespace
