/*
 * Checks how pictures are found, measured, ordered and cached. Small helpers produce just enough
 * PNG and SVG bytes, the tests write them into temporary directories, and a Resources object
 * rooted there loads them by path without needing an extension. Pictures can also come from added
 * roots or be registered in memory, and these join folder listings with the files. Picture
 * references are compared directly, so equality means the same cached object and not merely equal
 * content.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/resources.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

// PNG stores its integers with the most significant byte first, whatever the host order: 13
// becomes 0, 0, 0, 13.
std::string be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

// Signature and IHDR chunk: all the header a size reader needs.
std::string png(uint32_t width, uint32_t height) {
  // The chunk length 13 covers width, height and five more bytes. Those five include NULs, so the
  // string needs its explicit length. The checksum is written as 0, so a reader that verified it
  // would reject these files.
  return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(width) + be32(height) +
         std::string("\x08\x06\0\0\0", 5) + be32(0);
}

std::string svg(int width, int height) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
         "\" height=\"" + std::to_string(height) + "\"></svg>";
}

std::vector<std::string> names(const std::vector<PictureRef>& pictures) {
  std::vector<std::string> out;
  for (const auto& p : pictures) out.push_back(p->name);
  return out;
}

PictureRef generated(std::string name, int width, int height) {
  auto picture = std::make_shared<Picture>();
  picture->name = std::move(name);
  picture->width = width;
  picture->height = height;
  return picture;
}

}  // namespace

TEST(NaturalLess, OrdersNamesForPlaying) {
  struct Case {
    std::string_view a, b;
  };
  // Each pair is in order: a < b and not b < a.
  const Case ordered[] = {
      {"frame1", "frame2"},
      {"frame2", "frame10"},
      {"frame2", "Frame3"},  // case does not decide before the letters do
      {"Frame3", "frame3"},  // equal but for case: bytes decide
      {"a1", "a01"},         // equal values: fewer leading zeros first
      {"a01", "a001"},
      {"a01", "a2"},  // the value decides before the zeros
      {"9x", "10x"},  // digits at the start
      {"2", "a"},
      {"", "a"},
      {"frame", "frame1"},
      {"a1b2", "a1b10"},
      {"x99999999999999999999999", "x100000000000000000000000"},  // past 64 bits
  };
  // Testing the swapped pair too catches a comparison that calls both orders true.
  for (const auto& c : ordered) {
    SCOPED_TRACE(std::string(c.a) + " < " + std::string(c.b));
    EXPECT_TRUE(naturalLess(c.a, c.b));
    EXPECT_FALSE(naturalLess(c.b, c.a));
  }
  // A name must not compare less than itself, or sorting with this function would be undefined.
  EXPECT_FALSE(naturalLess("", ""));
  EXPECT_FALSE(naturalLess("frame07", "frame07"));
}

TEST(PictureSize, ReadFromPngAndSvgHeaders) {
  struct Case {
    const char* label;
    const char* file;
    std::string bytes;
    std::optional<PictureSize> size;
  };
  const std::string good = png(12, 34);
  // good.substr(0, 20) ends after the width, so the height is cut off. Fractions round, 32.4px to
  // 32; absolute units use 96 pixels to the inch, so 1in and 72pt both give 96. One missing side
  // follows from the viewBox ratio: width 200 with 100 by 50 gives height 100, and height 10 gives
  // width 20. The commented-out svg tag and the one nested in html must not be taken for the root.
  const Case cases[] = {
      {"png", "a.png", good, PictureSize{12, 34}},
      {"png bad signature", "a.png", "\x88" + good.substr(1), std::nullopt},
      {"png cut in IHDR", "a.png", good.substr(0, 20), std::nullopt},
      {"png zero width", "a.png", png(0, 5), std::nullopt},
      {"png other first chunk", "a.png", good.substr(0, 12) + "IDAT" + good.substr(16),
       std::nullopt},
      {"svg width and height", "a.svg", svg(64, 32), PictureSize{64, 32}},
      {"svg px", "a.svg", "<svg width='64px' height='32.4px'/>", PictureSize{64, 32}},
      {"svg absolute units", "a.svg", "<svg width=\"1in\" height=\"72pt\">", PictureSize{96, 96}},
      {"svg viewBox only", "a.svg", "<svg viewBox=\"0 0 100 50\">", PictureSize{100, 50}},
      {"svg width and viewBox", "a.svg", "<svg width=\"200\" viewBox=\"0,0,100,50\">",
       PictureSize{200, 100}},
      {"svg height and viewBox", "a.svg", "<svg height=\"10\" viewBox=\"0 0 100 50\">",
       PictureSize{20, 10}},
      {"svg percent falls back to viewBox", "a.svg",
       "<svg width=\"100%\" height=\"100%\" viewBox=\"0 0 30 40\">", PictureSize{30, 40}},
      {"svg prolog, comment and doctype first", "a.svg",
       "<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> -->\n"
       "<!DOCTYPE svg>\n<svg\n  version='1.1'\n  width = '48'\n  height='24'>",
       PictureSize{48, 24}},
      {"svg with namespace prefix", "a.svg", "<svg:svg width=\"5\" height=\"6\">",
       PictureSize{5, 6}},
      {"svg no size", "a.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>", std::nullopt},
      {"svg zero size", "a.svg", "<svg width=\"0\" height=\"0\">", std::nullopt},
      {"svg root is not svg", "a.svg", "<html><svg width=\"5\" height=\"6\"></html>",
       std::nullopt},
      {"svg tag never closed", "a.svg", "<svg width=\"5\" height=\"6", std::nullopt},
      {"other kind of file", "a.txt", svg(5, 6), std::nullopt},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto size = readPictureSize(dir.write(c.file, c.bytes));
    // Checks presence first, so both optionals hold a value whenever the block below reads them.
    ASSERT_EQ(size.has_value(), c.size.has_value());
    if (size) {
      EXPECT_EQ(size->width, c.size->width);
      EXPECT_EQ(size->height, c.size->height);
    }
  }
  EXPECT_FALSE(readPictureSize(dir.path() / "missing.png"));
}

class ResourcesTest : public ::testing::Test {
 protected:
  // Declared before resources, whose initialiser calls dir.path(); members are initialised in
  // declaration order.
  TempDir dir;
  Resources resources{dir.path()};
};

TEST_F(ResourcesTest, LoadsOnceByPathPreferringPng) {
  dir.write("Cards/ace.png", png(12, 34));
  dir.write("Cards/ace.svg", svg(1, 1));
  dir.write("Cards/king.svg", svg(40, 60));

  PictureRef ace = resources.load("Cards/ace");
  ASSERT_TRUE(ace);
  EXPECT_EQ(ace->name, "ace");
  EXPECT_EQ(ace->source, dir.path() / "Cards/ace.png");
  EXPECT_EQ(ace->width, 12);
  EXPECT_EQ(ace->height, 34);
  EXPECT_EQ(resources.load("Cards/ace"), ace);
  // A different spelling of the path, with the extension, must still reach the same cached
  // picture.
  EXPECT_EQ(resources.load("./Cards//ace.png"), ace);

  PictureRef king = resources.load("Cards/king");
  ASSERT_TRUE(king);
  EXPECT_EQ(king->width, 40);
  EXPECT_EQ(king->height, 60);
}

TEST_F(ResourcesTest, MissingOrUnreadablePicturesAreNull) {
  dir.write("Cards/bad.png", "not a png");
  dir.write("Cards/notes.txt", "text");
  EXPECT_FALSE(resources.load("Cards/queen"));
  EXPECT_FALSE(resources.load("Nowhere/queen"));
  EXPECT_FALSE(resources.load("Cards/bad"));
  // The file exists, but its extension is not one that names a picture.
  EXPECT_FALSE(resources.load("Cards/notes"));
  EXPECT_FALSE(resources.load(""));
  EXPECT_TRUE(resources.loadAll("Nowhere").empty());
}

TEST_F(ResourcesTest, LoadAllGivesPlayingOrderIncludingSubfolders) {
  for (const char* f :
       {"frame10.png", "frame2.png", "Frame3.png", "frame3.png", "sub/frame0.png"})
    dir.write(std::string("Coins/") + f, png(8, 8));
  dir.write("Coins/frame1.svg", svg(8, 8));
  dir.write("Coins/frame2.svg", svg(8, 8));  // same picture as frame2.png
  dir.write("Coins/readme.txt", "not a picture");
  dir.write("Coins/broken.png", "not a png");
  // Shares the prefix Coins but is another folder, so it must not appear in the listing.
  dir.write("CoinsBig/frame1.png", png(8, 8));

  auto frames = resources.loadAll("Coins");
  // Numbers sort by value, so frame10 follows frame3, and the uppercase Frame3 wins its tie by
  // bytes. frame0 comes last although its bare name would sort first, because it lies in a
  // subfolder.
  const std::vector<std::string> order = {"frame1", "frame2",  "Frame3",
                                          "frame3", "frame10", "frame0"};
  EXPECT_EQ(names(frames), order);
  ASSERT_EQ(frames.size(), 6u);
  EXPECT_EQ(frames[1], resources.load("Coins/frame2"));
  EXPECT_EQ(frames[1]->source.extension(), ".png");
  EXPECT_EQ(frames[5], resources.load("Coins/sub/frame0"));
  // A trailing slash names the same folder, and a repeated call gives the same objects in the same
  // order.
  EXPECT_EQ(resources.loadAll("Coins/"), frames);
}

TEST_F(ResourcesTest, GeneratedPicturesJoinTheirFolder) {
  dir.write("Fx/spark2.png", png(4, 4));
  dir.write("Fx/spark10.png", png(4, 4));

  auto glow = generated("spark5", 16, 16);
  // The path names only the folder here, so the picture's own name completes it to Fx/spark5.
  resources.registerGenerated("Fx", glow);
  auto ring = generated("ring", 32, 32);
  resources.registerGenerated("Fx/ring", ring);  // a full path
  auto replaced = generated("spark10", 1, 1);
  // The registered picture takes over from spark10.png, and the listing below shows that name
  // once.
  resources.registerGenerated("Fx/spark10", replaced);
  resources.registerGenerated("Made/Only", generated("dot", 2, 2));

  EXPECT_EQ(resources.load("Fx/spark5"), glow);
  EXPECT_EQ(resources.load("Fx/ring"), ring);
  EXPECT_EQ(resources.load("Fx/spark10"), replaced);
  EXPECT_EQ(names(resources.loadAll("Fx")),
            (std::vector<std::string>{"ring", "spark2", "spark5", "spark10"}));
  EXPECT_EQ(names(resources.loadAll("Made")), std::vector<std::string>{"dot"});
  EXPECT_TRUE(resources.loadAll("Made/Only/dot/x").empty());
}

TEST(ResourcesRoots, AddedRootsAreSearchedAfterTheMainOne) {
  TempDir main;
  TempDir made;
  main.write("Fx/a.svg", svg(10, 10));
  made.write("Fx/a.svg", svg(20, 20));  // hidden by the main root's picture
  made.write("Fx/b.svg", svg(30, 30));
  made.write("Only/c.svg", svg(40, 40));
  Resources resources{main.path()};
  resources.addRoot(made.path());
  resources.addRoot({});  // an unset folder is ignored

  ASSERT_TRUE(resources.load("Fx/a"));
  EXPECT_EQ(resources.load("Fx/a")->width, 10);
  ASSERT_TRUE(resources.load("Only/c"));
  EXPECT_EQ(resources.load("Only/c")->source, made.path() / "Only/c.svg");
  // Both roots hold an a, but it is listed once, and the width of 10 below shows that the main
  // root supplied it.
  EXPECT_EQ(names(resources.loadAll("Fx")), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(resources.loadAll("Fx")[0]->width, 10);
}

TEST(PictureFromImage, CarriesThePixelsAndTheirSize) {
  platform::Image image = platform::makeImage(3, 2, {1, 2, 3, 255});
  // One pixel that differs from the fill, at the far corner, exposes a copy that only repeats the
  // fill.
  image.setPixel(2, 1, {9, 9, 9, 9});
  auto picture = platform::pictureFromImage(image, "avatar");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->name, "avatar");
  EXPECT_EQ(picture->width, 3);
  EXPECT_EQ(picture->height, 2);
  EXPECT_TRUE(picture->source.empty());
  ASSERT_TRUE(picture->pixels);
  EXPECT_EQ(picture->pixels->rgba, image.rgba);
  // An empty image gives a null picture instead of one without size.
  EXPECT_FALSE(platform::pictureFromImage(platform::Image{}, "none"));
}
