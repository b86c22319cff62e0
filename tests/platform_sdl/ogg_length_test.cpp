/*
 * Checks how the length of an Ogg Vorbis stream is worked out, on streams built in memory from the
 * page builders. Each case glues pages into a byte string, hands it over as a span and compares
 * the optional seconds. A last test takes the same kind of bytes through a file on disk.
 */
#include "platform/sdl/ogg_length.h"

#include <gtest/gtest.h>

#include <string>

#include "ogg_bytes.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

std::optional<double> lengthOf(const std::string& bytes) {
  return oggVorbisLength(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

struct OggCase {
  const char* name;
  std::string bytes;
  std::optional<double> seconds;
};

TEST(OggVorbisLength, LastGranuleOverTheRate) {
  const std::string audio(300, 'a');  // longer than one lacing value
  const std::string head = page(0, 7, 0, identification(44100));
  // Seconds are granule over rate: 88200 / 44100 = 2.0. The cut at 40 bytes leaves 28 of page
  // header and 12 of packet, so it ends just before the rate.
  const OggCase cases[] = {
      {"two_seconds", head + page(44100, 7, 1, audio) + page(88200, 7, 2, audio), 2.0},
      {"other_rate", page(0, 7, 0, identification(22050)) + page(11025, 7, 1, audio), 0.5},
      // A last page on which no packet ends carries -1; the one before counts.
      {"unfinished_last_page", head + page(66150, 7, 1, audio) + page(-1, 7, 2, audio), 1.5},
      // A page of another stream at the end is not this stream's length.
      {"other_stream_last", head + page(44100, 7, 1, audio) + page(999999, 8, 0, audio), 1.0},
      {"headers_only", head, std::nullopt},
      {"not_vorbis", page(0, 7, 0, "\x01opus-ish-packet-here") + page(48000, 7, 1, audio), std::nullopt},
      {"not_ogg", "RIFF....WAVEfmt ", std::nullopt},
      {"cut_inside_header", head.substr(0, 40), std::nullopt},
      {"zero_rate", page(0, 7, 0, identification(0)) + page(44100, 7, 1, audio), std::nullopt},
  };
  for (const OggCase& c : cases) {
    const auto got = lengthOf(c.bytes);
    // Must stop here on a mismatch, since both optionals are dereferenced below.
    ASSERT_EQ(got.has_value(), c.seconds.has_value()) << c.name;
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.seconds) << c.name;
    }
  }
}

TEST(OggVorbisLength, ReadsAFile) {
  TempDir dir;
  const auto file = dir.write("music.ogg", page(0, 1, 0, identification(48000)) + page(120000, 1, 1, "x"));
  // 120000 / 48000 = 2.5; a failed read shows as -1.
  EXPECT_DOUBLE_EQ(readOggVorbisLength(file).value_or(-1), 2.5);
  EXPECT_FALSE(readOggVorbisLength(dir.path() / "none.ogg"));
}

}  // namespace
}  // namespace platform
