#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/media/image.h"
#include "platform/device/image_picker.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

// Each column x has red = x and each row y has green = y, so a crop shows where it was taken.
Image gradient(int w, int h) {
  Image image = makeImage(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, {uint8_t(x), uint8_t(y), 7, 255});
  return image;
}

std::string bytesOf(const std::vector<uint8_t>& v) { return {v.begin(), v.end()}; }

std::vector<uint8_t> readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void putBigEndian16(std::string& bytes, size_t at, int value) {
  bytes[at] = char((value >> 8) & 0xFF);
  bytes[at + 1] = char(value & 0xFF);
}

// A real PNG whose header is changed to claim `w` x `h`.
std::string pngClaiming(int w, int h) {
  std::string png = bytesOf(encodePng(gradient(4, 4)));
  // IHDR's width and height, big-endian 32-bit, right after the signature and chunk head.
  putBigEndian16(png, 16, 0);
  putBigEndian16(png, 18, w);
  putBigEndian16(png, 20, 0);
  putBigEndian16(png, 22, h);
  return png;
}

// A real JPEG whose frame header is changed to claim `w` x `h`.
std::string jpegClaiming(int w, int h) {
  std::string jpeg = bytesOf(encodeJpeg(gradient(4, 4), 90));
  const size_t sof = jpeg.find("\xFF\xC0");
  EXPECT_NE(sof, std::string::npos);
  // Marker (2), length (2), precision (1), then height and width.
  putBigEndian16(jpeg, sof + 5, h);
  putBigEndian16(jpeg, sof + 7, w);
  return jpeg;
}

class ImagePickerTest : public ::testing::Test {
 protected:
  ImagePickerTest() : picker(dataDir.path()) {
    picker.onBrowse.add([this] { events.push_back("browse"); });
    picker.imageLoaded.add([this](const std::string& path, const Image& image) {
      events.push_back("loaded " + path);
      loaded = image;
    });
    picker.imageSelected.add([this](const std::string& path) { events.push_back("selected " + path); });
  }

  TempDir files, dataDir;
  ImagePicker picker;
  std::vector<std::string> events;
  Image loaded;
};

TEST_F(ImagePickerTest, BrowseAsksForAPictureAndCancelEndsItQuietly) {
  EXPECT_FALSE(picker.browsing());
  picker.browse();
  EXPECT_TRUE(picker.browsing());
  EXPECT_EQ(events, (std::vector<std::string>{"browse"}));
  picker.cancel();
  EXPECT_FALSE(picker.browsing());
  EXPECT_EQ(events.size(), 1u);
}

struct CropCase {
  const char* name;
  int width, height;
  int side, left, top;  // the centre square expected
};

TEST_F(ImagePickerTest, AChosenPictureIsCroppedToItsCentreSquareWrittenAndAnnouncedInOrder) {
  const CropCase cases[] = {
      {"wide", 30, 10, 10, 10, 0},
      {"tall", 9, 24, 9, 0, 7},  // the odd extra row goes below
      {"square", 12, 12, 12, 0, 0},
      {"odd_wide", 11, 4, 4, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    const auto source = files.write(std::string(c.name) + ".png", bytesOf(encodePng(gradient(c.width, c.height))));
    picker.browse();
    ASSERT_TRUE(picker.choose(source.string())) << picker.lastError();
    EXPECT_FALSE(picker.browsing());

    const std::string written = picker.pickedFile().string();
    EXPECT_EQ(events, (std::vector<std::string>{"browse", "loaded " + written, "selected " + written}));
    ASSERT_EQ(loaded.width, c.side);
    ASSERT_EQ(loaded.height, c.side);
    EXPECT_EQ(loaded.pixelAt(0, 0), (Pixel{uint8_t(c.left), uint8_t(c.top), 7, 255}));
    EXPECT_EQ(loaded.pixelAt(c.side - 1, c.side - 1),
              (Pixel{uint8_t(c.left + c.side - 1), uint8_t(c.top + c.side - 1), 7, 255}));
    // The file the events name holds exactly the picture they carry.
    auto onDisk = decodeImage(readAll(written));
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->rgba, loaded.rgba);
  }
  EXPECT_FALSE(std::filesystem::exists(picker.pickedFile().string() + ".tmp"));
}

TEST_F(ImagePickerTest, ALargeSquareIsScaledDownToThePickedSide) {
  // Left half red, right half blue: the centre square of 1600 x 900 keeps both halves.
  Image photo = makeImage(1600, 900, {255, 0, 0, 255});
  for (int y = 0; y < 900; ++y)
    for (int x = 800; x < 1600; ++x) photo.setPixel(x, y, {0, 0, 255, 255});
  ASSERT_TRUE(picker.choose(files.write("photo.png", bytesOf(encodePng(photo))).string())) << picker.lastError();
  ASSERT_EQ(loaded.width, ImagePicker::kMaxPickedSide);
  ASSERT_EQ(loaded.height, ImagePicker::kMaxPickedSide);
  EXPECT_EQ(loaded.pixelAt(10, 100), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(loaded.pixelAt(ImagePicker::kMaxPickedSide - 10, 100), (Pixel{0, 0, 255, 255}));
}

TEST_F(ImagePickerTest, AJpegIsAcceptedToo) {
  const auto source = files.write("photo.jpg", bytesOf(encodeJpeg(gradient(20, 16), 95)));
  ASSERT_TRUE(picker.choose(source.string())) << picker.lastError();
  EXPECT_EQ(loaded.width, 16);
  EXPECT_EQ(loaded.height, 16);
}

struct RefusedCase {
  const char* name;
  std::string bytes;  // empty with `missing`: no file at all
  bool missing = false;
};

TEST_F(ImagePickerTest, AFileThatCannotBeUsedAnnouncesNothingAndSaysWhy) {
  const std::string png = bytesOf(encodePng(gradient(8, 8)));
  const RefusedCase cases[] = {
      {"missing", "", true},
      {"empty", ""},
      {"text", "hello, not a picture"},
      {"truncated_png", png.substr(0, png.size() / 2)},
      {"png_claiming_60000_px", pngClaiming(60000, 16)},
      {"png_claiming_a_tall_9000_px", pngClaiming(16, 9000)},
      {"jpeg_claiming_60000_px", jpegClaiming(60000, 60000)},
      {"over_the_file_limit", std::string(ImagePicker::kMaxFileBytes + 1, '\0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    const auto path = c.missing ? files.path() / "nowhere.png" : files.write(std::string(c.name) + ".png", c.bytes);
    picker.browse();
    EXPECT_FALSE(picker.choose(path.string()));
    EXPECT_FALSE(picker.lastError().empty());
    EXPECT_EQ(events, (std::vector<std::string>{"browse"}));
    EXPECT_FALSE(picker.browsing());
    EXPECT_FALSE(std::filesystem::exists(picker.pickedFile()));
  }
  // A folder is not a file either.
  EXPECT_FALSE(picker.choose(files.path().string()));
}

TEST_F(ImagePickerTest, APictureRightAtTheSideLimitIsNotRefusedForItsHeader) {
  // Only the header is changed, so decoding fails later; the reason tells the two apart.
  EXPECT_FALSE(picker.choose(files.write("limit.png", pngClaiming(ImagePicker::kMaxSide, 16)).string()));
  EXPECT_EQ(picker.lastError().find("too large"), std::string::npos) << picker.lastError();
  EXPECT_FALSE(picker.choose(files.write("over.png", pngClaiming(ImagePicker::kMaxSide + 1, 16)).string()));
  EXPECT_NE(picker.lastError().find("too large"), std::string::npos) << picker.lastError();
}

TEST_F(ImagePickerTest, AFailureAfterASuccessKeepsThePreviousPicture) {
  ASSERT_TRUE(picker.choose(files.write("good.png", bytesOf(encodePng(gradient(6, 6)))).string()));
  const auto before = readAll(picker.pickedFile());
  EXPECT_FALSE(picker.choose(files.write("bad.png", "junk").string()));
  EXPECT_EQ(readAll(picker.pickedFile()), before);
}

TEST(CropCentreSquare, EmptyStaysEmpty) { EXPECT_TRUE(cropCentreSquare(Image{}).empty()); }

}  // namespace
}  // namespace platform
