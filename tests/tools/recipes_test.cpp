/*
 * Checks the generated sounds against a table of what the game needs from each: length, channel
 * count and whether it loops. The table drives the parameterised GeneratedSound tests, which build
 * one sound per row in memory and look at its shape, level and edges. The SoundFolder tests use
 * the same rows to check the WAV files written to disk, so a changed row affects both. The first
 * recipe test keeps the table and the recipe list in step.
 */
#include "sfx/recipes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "sfx/wav.h"

namespace sfx {
namespace {

namespace fs = std::filesystem;

// One row per sound. Both length limits are inclusive and in seconds.
struct Expected {
  const char* name;
  double minSeconds, maxSeconds;
  bool loop;
  int channels;
};

// Lets GoogleTest name the row in its output instead of dumping the bytes of the struct.
void PrintTo(const Expected& e, std::ostream* os) { *os << e.name; }

// What the game relies on for each sound: a new recipe needs a row here too.
const std::vector<Expected> kExpected{
    {"button_click", 0.03, 0.2, false, 1}, {"reel_spin", 0.5, 2.0, true, 1},
    {"reel_stop", 0.2, 0.8, false, 1},     {"coin", 0.3, 1.2, false, 1},
    {"line_win", 0.5, 1.5, false, 1},      {"big_win", 2.5, 5.0, false, 2},
    {"scatter1", 0.6, 2.0, false, 1},      {"scatter2", 0.6, 2.0, false, 1},
    {"scatter3", 0.6, 2.0, false, 1},      {"anticipation", 1.0, 4.0, true, 1},
    {"card_flip", 0.1, 0.4, false, 1},     {"wheel_tick", 0.015, 0.08, false, 1},
    {"level_up", 0.8, 2.5, false, 1},      {"wheel_music", 4.0, 8.0, true, 2},
    {"chest_treasure", 0.8, 2.0, false, 1}, {"chest_empty", 0.6, 1.6, false, 1},
    {"card_win", 0.5, 1.5, false, 1},      {"card_lose", 0.6, 1.6, false, 1},
    {"fairy_magic", 1.5, 3.0, false, 1},   {"coin_stream", 1.5, 3.0, false, 1},
};

// Splits interleaved samples: in stereo, samples 0, 2, 4 go to the first channel and 1, 3, 5 to
// the second. The edge checks need this, as neighbours in the mixed buffer belong to different
// channels.
std::vector<Signal> channelsOf(const Sound& s) {
  std::vector<Signal> out(s.channels);
  for (size_t i = 0; i < s.samples.size(); ++i) out[i % s.channels].push_back(s.samples[i]);
  return out;
}

// A loop clicks when the step from its last sample back to its first is out of character
// with the steps around it.
bool seamIsSmooth(const Signal& s) {
  // The signal must hold at least 256 samples, or the indexes counted back from the end would pass
  // below zero.
  const size_t n = s.size();
  const size_t window = 256;
  float local = 0.0f;
  for (size_t i = 0; i + 1 < window; ++i) {
    local = std::max(local, std::abs(s[i + 1] - s[i]));
    local = std::max(local, std::abs(s[n - 1 - i] - s[n - 2 - i]));
  }
  // The seam may be half as big again as the largest step near either end, and the small constant
  // leaves room where the signal is almost still. For the cut sine below, steps reach about 0.014,
  // so the limit is near 0.022, while the seam jumps by about 1.7.
  return std::abs(s[0] - s[n - 1]) <= 1.5f * local + 1e-3f;
}

TEST(SeamCheck, FlagsALoopCutMidCycle) {
  // 100.5 cycles of a sine: the end sits half a cycle away from the start.
  Signal cut(44100);
  for (size_t i = 0; i < cut.size(); ++i) {
    cut[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979 * 100.5 * i / 44100.0 + 1.0));
  }
  EXPECT_FALSE(seamIsSmooth(cut));
  Signal whole(44100);
  for (size_t i = 0; i < whole.size(); ++i) {
    whole[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979 * 100.0 * i / 44100.0 + 1.0));
  }
  EXPECT_TRUE(seamIsSmooth(whole));
}

TEST(Recipes, EverySoundHasItsExpectationsAndNamesAreUnique) {
  std::set<std::string> made, expected;
  // The insert fails on a repeated name, which comparing the two sets afterwards could not reveal.
  for (const Recipe& r : recipes()) EXPECT_TRUE(made.insert(std::string(r.name)).second) << r.name;
  for (const Expected& e : kExpected) expected.insert(e.name);
  EXPECT_EQ(made, expected);
}

TEST(Recipes, UnknownNameGivesNothing) { EXPECT_FALSE(makeSound("no_such_sound").has_value()); }

class GeneratedSound : public ::testing::TestWithParam<Expected> {
protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs on a sound that was
  // not made.
  void SetUp() override {
    auto made = makeSound(GetParam().name);
    ASSERT_TRUE(made.has_value());
    sound = std::move(*made);
  }
  Sound sound;
};

TEST_P(GeneratedSound, HasTheExpectedShapeAndLength) {
  const Expected& e = GetParam();
  EXPECT_EQ(sound.name, e.name);
  EXPECT_EQ(sound.channels, e.channels);
  EXPECT_EQ(sound.loop, e.loop);
  EXPECT_EQ(sound.samples.size() % sound.channels, 0u);
  EXPECT_GE(sound.seconds(), e.minSeconds);
  EXPECT_LE(sound.seconds(), e.maxSeconds);
}

TEST_P(GeneratedSound, StaysUnderTheLimiterWithoutClippingAndIsAudible) {
  double sum = 0.0;
  float peak = 0.0f;
  for (float v : sound.samples) {
    // Must come before the peak is updated: std::max keeps the old peak when compared with NaN, so
    // a broken sample would otherwise go unnoticed there.
    ASSERT_TRUE(std::isfinite(v));
    peak = std::max(peak, std::abs(v));
    sum += static_cast<double>(v) * v;
  }
  EXPECT_LE(peak, kPeak + 1e-4f);
  EXPECT_GT(peak, 0.5f * kPeak);
  // The peak alone could come from a single spike; the RMS shows that the sound as a whole carries
  // energy.
  EXPECT_GT(std::sqrt(sum / sound.samples.size()), 0.05);  // About -26 dBFS.
  // Nothing reaches the 16-bit rails once written.
  const auto bytes = encodeWav(sound);
  // Samples follow the 44-byte header, low byte first, so 0x34 then 0x12 is 0x1234. Widening to
  // int before abs lets -32768 count as 32768 and fail as well.
  for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
    const auto v = static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8));
    ASSERT_LT(std::abs(static_cast<int>(v)), 32767) << "sample " << (i - 44) / 2;
  }
}

TEST_P(GeneratedSound, LoopsMeetThemselvesAndOneShotsStartAndEndInSilence) {
  for (const Signal& ch : channelsOf(sound)) {
    // A loop may start at any level as long as its end leads back into it, while a one-shot that
    // starts or stops away from zero would click.
    if (sound.loop) {
      EXPECT_TRUE(seamIsSmooth(ch)) << "first " << ch.front() << " last " << ch.back();
    } else {
      EXPECT_LT(std::abs(ch.front()), 0.01f);
      EXPECT_LT(std::abs(ch.back()), 0.01f);
    }
  }
  if (sound.loop) {
    // Fatal, since a cycle of zero frames would make the remainder below a division by zero.
    ASSERT_GT(sound.cycleFrames, 0);
    EXPECT_EQ(sound.frames() % sound.cycleFrames, 0) << "a loop holds whole beats";
  }
}

INSTANTIATE_TEST_SUITE_P(AllSounds, GeneratedSound, ::testing::ValuesIn(kExpected),
                         [](const auto& param) { return std::string(param.param.name); });

// The strongest frequency in the ringing tail, where the main chime has outlasted its
// grace notes, found by scanning a correlation over the musical range.
double tailPitch(const Sound& s) {
  const Signal ch = channelsOf(s)[0];
  const size_t from = ch.size() / 4, to = ch.size() / 2;
  // Starting below zero lets the first candidate win even on silence, and the strict comparison
  // later keeps the lower of two equal frequencies.
  double best = 0.0, bestPower = -1.0;
  for (double hz = 300.0; hz < 3000.0; hz += 2.0) {
    double re = 0.0, im = 0.0;
    for (size_t i = from; i < to; ++i) {
      const double w = 2.0 * 3.14159265358979 * hz * static_cast<double>(i) / kSampleRate;
      re += ch[i] * std::cos(w);
      im += ch[i] * std::sin(w);
    }
    // Summing the squares of the cosine and sine parts makes the strength independent of the phase
    // the chime happens to have in this window.
    if (re * re + im * im > bestPower) {
      bestPower = re * re + im * im;
      best = hz;
    }
  }
  return best;
}

TEST(Recipes, ScatterChimesRiseInPitch) {
  const double one = tailPitch(*makeSound("scatter1"));
  const double two = tailPitch(*makeSound("scatter2"));
  const double three = tailPitch(*makeSound("scatter3"));
  EXPECT_LT(one, two);
  EXPECT_LT(two, three);
}

class SoundFolder : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The process id and test name keep tests running side by side out of each other's files. The
    // folder is only cleared and not created, so writeAllSounds has to make the whole path itself.
    root = fs::path(::testing::TempDir()) /
           ("slots-sfx-" + std::to_string(::getpid()) + "-" + test);
    fs::remove_all(root);
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(SoundFolder, WritesEveryRecipeAsAPlayableWavAndStaysSmall) {
  const fs::path dir = root / "assets" / "sounds";
  ASSERT_EQ(writeAllSounds(dir), "");
  std::uintmax_t total = 0;
  for (const Expected& e : kExpected) {
    const fs::path file = dir / (std::string(e.name) + ".wav");
    ASSERT_TRUE(fs::exists(file)) << file;
    std::ifstream in(file, std::ios::binary);
    std::vector<char> head(44);
    in.read(head.data(), 44);
    ASSERT_EQ(std::string(head.data(), 4), "RIFF");
    // The data size sits in header bytes 40 to 43, low byte first. Each goes through unsigned char
    // because a signed char of 0x80 or more would extend its sign over the higher bytes.
    const auto dataBytes = static_cast<std::uint32_t>(static_cast<unsigned char>(head[40]) |
                                                      static_cast<unsigned char>(head[41]) << 8 |
                                                      static_cast<unsigned char>(head[42]) << 16 |
                                                      static_cast<unsigned char>(head[43]) << 24);
    EXPECT_EQ(fs::file_size(file), 44u + dataBytes);
    // Two bytes per sample and channel, so a stereo second takes four times kSampleRate bytes.
    const double seconds = dataBytes / (2.0 * e.channels * kSampleRate);
    EXPECT_GE(seconds, e.minSeconds) << e.name;
    EXPECT_LE(seconds, e.maxSeconds) << e.name;
    total += fs::file_size(file);
  }
  EXPECT_LT(total, 4u * 1024 * 1024);
}

TEST_F(SoundFolder, ReportsAFolderThatCannotBeMade) {
  fs::create_directories(root);
  // A plain file where a parent folder is needed makes creation fail whatever rights the user has.
  std::ofstream(root / "file") << "x";
  EXPECT_NE(writeAllSounds(root / "file" / "sounds"), "");
}

}  // namespace
}  // namespace sfx
