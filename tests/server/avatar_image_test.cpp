/*
 * Checks the two steps that guard uploaded pictures: reading the sides from a JPEG's header, and
 * turning accepted bytes into a newly encoded JPEG. The inputs are built in memory, then damaged,
 * relabelled or padded, so each refusal has a known cause.
 */
#include "server/avatar_image.h"

#include <gtest/gtest.h>

#include "picture_bytes.h"

namespace server {
namespace {

using testing::jpegBytes;
using testing::pngBytes;
using testing::withDeclaredSize;

// The span borrows the string's bytes. A temporary passed here lives until the end of the full
// expression, so the span must not be kept beyond it.
std::span<const uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(AvatarImage, TheFrameHeaderGivesTheSidesWithoutDecoding) {
  const auto size = jpegFrameSize(bytesOf(jpegBytes(170, 128)));
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 170);
  EXPECT_EQ(size->height, 128);
  // The pixels are still 64 by 64 and only the header is rewritten. Reporting 60000 by 50000 shows
  // that the header alone was read, as decoding that size would mean three billion pixels.
  const auto bomb = jpegFrameSize(bytesOf(withDeclaredSize(jpegBytes(64, 64), 60000, 50000)));
  ASSERT_TRUE(bomb);
  EXPECT_EQ(bomb->width, 60000);
  EXPECT_EQ(bomb->height, 50000);
}

TEST(AvatarImage, OnlyJpegsWithSidesFrom16To1024AreKept) {
  const std::string good = jpegBytes(128, 128);
  struct Case {
    const char* what;
    std::string bytes;
    bool kept;
  } cases[] = {
      {"128 square", good, true},
      {"16 by 1024", jpegBytes(16, 1024), true},
      {"15 wide", jpegBytes(15, 128), false},
      {"1025 tall", jpegBytes(128, 1025), false},
      {"declares 60000", withDeclaredSize(good, 60000, 60000), false},
      {"a PNG", pngBytes(128, 128), false},
      {"only the start marker", good.substr(0, 2), false},
      {"cut before the frame header", good.substr(0, 20), false},
      {"cut in the pixels", good.substr(0, good.size() / 2), false},
      {"text", "hello, I am a picture", false},
      {"empty", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(cleanAvatarJpeg(bytesOf(c.bytes)).has_value(), c.kept) << c.what;
}

TEST(AvatarImage, AKeptPictureIsEncodedAgainWithoutWhatCameWithIt) {
  // The marker words sit in two places, a metadata block inside the file and loose bytes after its
  // end, and both must be gone.
  const std::string sent = testing::withCameraData(jpegBytes(64, 64), "Owner: Jane Doe") + "trailing";
  const auto kept = cleanAvatarJpeg(bytesOf(sent));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->find("Jane"), std::string::npos);
  EXPECT_EQ(kept->find("trailing"), std::string::npos);
  const auto size = jpegFrameSize(bytesOf(*kept));
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 64);
}

}  // namespace
}  // namespace server
