/*
 * Runs encodeWav and writeWav on small inputs and decodes the resulting bytes by hand at fixed
 * offsets, so the expectations do not lean on the encoder. One parameterised suite checks the
 * 44-byte header against channel count, rate and data size; another checks how single floats turn
 * into 16-bit samples. The remaining tests cover interleaving, the bytes that reach a file and the
 * failure result for a missing folder.
 */
#include "sfx/wav.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "sfx/synth.h"

namespace sfx {
namespace {

// Reads the header fields back independently of the writer's own constants.
struct Header {
  std::string riff, wave, fmt, data;
  std::uint32_t riffSize = 0, fmtSize = 0, sampleRate = 0, byteRate = 0, dataSize = 0;
  std::uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
};

// Walks from the last byte to the first, so the byte at the lowest address ends up least
// significant: 44 AC becomes 0xAC44, which is 44100. A read past the end throws through at().
std::uint32_t le(const std::vector<std::uint8_t>& b, size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b.at(at + i);
  return v;
}

// Iterator arithmetic is unchecked, unlike le(), so b must hold at least at + 4 bytes.
std::string tag(const std::vector<std::uint8_t>& b, size_t at) {
  return {b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4};
}

Header parse(const std::vector<std::uint8_t>& b) {
  Header h;
  h.riff = tag(b, 0);
  h.riffSize = le(b, 4, 4);
  h.wave = tag(b, 8);
  h.fmt = tag(b, 12);
  h.fmtSize = le(b, 16, 4);
  h.format = static_cast<std::uint16_t>(le(b, 20, 2));
  h.channels = static_cast<std::uint16_t>(le(b, 22, 2));
  h.sampleRate = le(b, 24, 4);
  h.byteRate = le(b, 28, 4);
  h.blockAlign = static_cast<std::uint16_t>(le(b, 32, 2));
  h.bits = static_cast<std::uint16_t>(le(b, 34, 2));
  h.data = tag(b, 36);
  h.dataSize = le(b, 40, 4);
  return h;
}

// The index counts single samples across channels, not frames. The cast brings the sign back:
// 0xC000 reads as -16384.
std::int16_t sampleAt(const std::vector<std::uint8_t>& b, size_t index) {
  return static_cast<std::int16_t>(le(b, 44 + 2 * index, 2));
}

struct LayoutCase {
  int channels;
  int sampleRate;
  size_t floats;
  // Two bytes for each float left after rounding down to whole frames: 5 stereo floats make 2
  // frames of 4 bytes, so 8.
  std::uint32_t expectedDataBytes;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.channels << "ch " << c.sampleRate << "Hz " << c.floats << " floats";
}

class WavLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(WavLayout, HeaderDescribesTheData) {
  const LayoutCase c = GetParam();
  const std::vector<float> samples(c.floats, 0.25f);
  const auto bytes = encodeWav(samples, c.channels, c.sampleRate);
  // Ends the test on a short buffer, since tag() would read beyond it.
  ASSERT_GE(bytes.size(), 44u);
  const Header h = parse(bytes);
  EXPECT_EQ(h.riff, "RIFF");
  EXPECT_EQ(h.wave, "WAVE");
  EXPECT_EQ(h.fmt, "fmt ");
  EXPECT_EQ(h.data, "data");
  EXPECT_EQ(h.fmtSize, 16u);
  EXPECT_EQ(h.format, 1u);
  EXPECT_EQ(h.channels, c.channels);
  EXPECT_EQ(h.sampleRate, static_cast<std::uint32_t>(c.sampleRate));
  EXPECT_EQ(h.bits, 16u);
  EXPECT_EQ(h.blockAlign, c.channels * 2);
  EXPECT_EQ(h.byteRate, static_cast<std::uint32_t>(c.sampleRate * c.channels * 2));
  EXPECT_EQ(h.dataSize, c.expectedDataBytes);
  // The RIFF size leaves out the first 8 bytes, hence 44 - 8 = 36 plus the data.
  EXPECT_EQ(h.riffSize, 36u + c.expectedDataBytes);
  EXPECT_EQ(bytes.size(), 44u + c.expectedDataBytes);
}

INSTANTIATE_TEST_SUITE_P(
    MonoAndStereo, WavLayout,
    ::testing::Values(LayoutCase{1, 44100, 0, 0}, LayoutCase{1, 44100, 7, 14},
                      LayoutCase{2, 44100, 8, 16}, LayoutCase{2, 22050, 1000, 2000},
                      // A dangling half frame is dropped so the data stays frame aligned.
                      LayoutCase{2, 44100, 5, 8}));

struct ValueCase {
  float in;
  std::int16_t out;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.in << " -> " << c.out; }

class WavValue : public ::testing::TestWithParam<ValueCase> {};

// The expected values fit a scale of 32767: 0.5 gives 16383.5 and rounds to 16384, -0.25 gives
// -8191.75 and rounds to -8192. Input beyond full scale stops at 32767 or -32767, and NaN becomes
// silence.
TEST_P(WavValue, FloatBecomesRoundedClampedPcm) {
  const ValueCase c = GetParam();
  const std::vector<float> one{c.in};
  EXPECT_EQ(sampleAt(encodeWav(one, 1, kSampleRate), 0), c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, WavValue,
    ::testing::Values(ValueCase{0.0f, 0}, ValueCase{1.0f, 32767}, ValueCase{-1.0f, -32767},
                      ValueCase{0.5f, 16384}, ValueCase{-0.25f, -8192},
                      ValueCase{3.0f, 32767}, ValueCase{-7.0f, -32767},
                      ValueCase{std::numeric_limits<float>::quiet_NaN(), 0}));

TEST(Wav, StereoKeepsLeftBeforeRightInEveryFrame) {
  Sound s;
  s.channels = 2;
  s.samples = {0.5f, -0.5f, 0.25f, -0.25f};
  const auto bytes = encodeWav(s);
  EXPECT_EQ(parse(bytes).channels, 2u);
  EXPECT_EQ(sampleAt(bytes, 0), 16384);
  EXPECT_EQ(sampleAt(bytes, 1), -16384);
  EXPECT_EQ(sampleAt(bytes, 2), 8192);
  EXPECT_EQ(sampleAt(bytes, 3), -8192);
}

TEST(Wav, WrittenFileHoldsExactlyTheEncodedBytes) {
  // The process id keeps test runs that share the temporary folder from using the same file.
  const auto path = std::filesystem::path(::testing::TempDir()) /
                    ("slots-wav-" + std::to_string(::getpid()) + ".wav");
  Sound s;
  s.samples = {0.1f, 0.2f, -0.3f};
  ASSERT_TRUE(writeWav(path, s));
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> read{std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>()};
  std::filesystem::remove(path);
  EXPECT_EQ(read, encodeWav(s));
}

TEST(Wav, WritingIntoAMissingFolderFails) {
  Sound s;
  s.samples = {0.0f};
  EXPECT_FALSE(writeWav("/nonexistent-slots-folder/x.wav", s));
}

}  // namespace
}  // namespace sfx
