/*
 * Checks sound in two parts. The first builds WAV files byte by byte and reads their length back,
 * or expects no result for files the reader can't use. The second runs the sound service and its
 * sources on a null backend, which takes the time from a virtual clock, so a test decides when a
 * clip ends by stepping frames. Both the service and the backend keep a list of what was played,
 * and the tests compare the two.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/time/frame_time.h"
#include "platform/media/null_sound.h"
#include "platform/media/sound.h"
#include "platform/media/wav_header.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

// Writes the lowest byte first, as WAV headers need: 8000 is 0x1F40 and becomes 40 1F 00 00 in
// four bytes.
std::string le(uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}

std::string chunk(std::string_view id, std::string_view body) {
  std::string s(id);
  s += le(static_cast<uint32_t>(body.size()), 4);
  s += body;
  // Chunks start at even offsets, so an odd body gets one padding byte that the size field leaves
  // out. The body "abc" is stored with size 3 but the chunk takes 12 bytes.
  if (body.size() % 2) s.push_back('\0');
  return s;
}

std::string fmtChunk(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag = 1) {
  // Bytes for one sample of all channels: 16 bit stereo gives 2 * 16 / 8 = 4. Multiplied by the
  // rate it is the bytes per second, which turns a data size into a length.
  const uint32_t block = channels * bits / 8u;
  return chunk("fmt ", le(tag, 2) + le(channels, 2) + le(rate, 4) + le(rate * block, 4) +
                           le(block, 2) + le(bits, 2));
}

std::string riff(std::string_view chunks) {
  // The size counts "WAVE" and the chunks, but not the 8 bytes of "RIFF" and the size field
  // itself.
  return "RIFF" + le(static_cast<uint32_t>(4 + chunks.size()), 4) + "WAVE" + std::string(chunks);
}

std::string wav(uint16_t channels, uint32_t rate, uint16_t bits, size_t dataBytes) {
  return riff(fmtChunk(channels, rate, bits) + chunk("data", std::string(dataBytes, '\x80')));
}

}  // namespace

// One file and the length expected from it; without a value, the reader must give no format at
// all.
struct WavCase {
  const char* label;
  std::string bytes;
  std::optional<double> seconds;
};

TEST(WavHeader, LengthFromHeaderOrNothing) {
  const std::string good = wav(1, 8000, 16, 16000);
  // A data chunk that claims more than the file holds.
  std::string cutData = riff(fmtChunk(1, 8000, 8) + "data" + le(8000, 4)) + std::string(2000, 'x');

  // The two cuts of good depend on its layout: 12 bytes of RIFF header and 24 of fmt put the data
  // chunk at 36, so 30 falls inside fmt and 36 right before data. In the short data case, 2000
  // bytes at 8000 per second give 0.25 s, not the 1 s its header claims.
  const WavCase cases[] = {
      {"mono 16 bit", good, 1.0},
      {"stereo 16 bit", wav(2, 44100, 16, 44100 * 2), 0.5},
      {"mono 8 bit", wav(1, 22050, 8, 11025), 0.5},
      {"stereo 8 bit", wav(2, 8000, 8, 4000), 0.25},
      {"odd-sized chunks before fmt and data",
       riff(chunk("LIST", "abc") + fmtChunk(2, 8000, 16) + chunk("fact", "1234") +
            chunk("data", std::string(8000, '\0'))),
       0.25},
      {"data cut short counts what is there", cutData, 0.25},
      {"cut inside fmt", good.substr(0, 30), std::nullopt},
      {"cut before data", good.substr(0, 36), std::nullopt},
      {"data before fmt", riff(chunk("data", "xxxx") + fmtChunk(1, 8000, 8)), std::nullopt},
      {"compressed format", riff(fmtChunk(1, 8000, 4, 2) + chunk("data", "xxxx")), std::nullopt},
      {"zero channels", wav(0, 8000, 16, 100), std::nullopt},
      {"garbage", "this is not a sound file at all, just text", std::nullopt},
      {"ogg", "OggS", std::nullopt},
      {"empty", "", std::nullopt},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto format = readWavFormat(dir.write("clip.wav", c.bytes));
    // Stops here on a mismatch, since the expected length is dereferenced below whenever a format
    // was read.
    ASSERT_EQ(format.has_value(), c.seconds.has_value());
    if (format) {
      EXPECT_DOUBLE_EQ(format->seconds(), *c.seconds);
    }
  }
  EXPECT_FALSE(readWavFormat(dir.path() / "missing.wav"));
}

class SoundTest : public ::testing::Test {
 protected:
  void advance(int frames) {
    for (int i = 0; i < frames; ++i) clock.step();
  }

  // The order matters: clock and backend are built on time, sound on backend and dir, and the
  // clips need a finished backend.
  TempDir dir;
  FrameTime time;
  VirtualClock clock{time};
  NullSoundBackend backend{time};
  SoundService sound{backend, dir.path()};
  ClipRef coin = backend.registerClip("coin", 0.5);
  ClipRef music = backend.registerClip("music", 2.0);
};

TEST_F(SoundTest, ClipsLoadFromTheFolderOnceAndMissingOnesAreNull) {
  dir.write("reels/stop.wav", wav(1, 8000, 16, 4000));
  dir.write("broken.wav", "RIFF");
  dir.write("theme.ogg", "OggS");

  ClipRef stop = sound.clip("reels/stop");
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->name, "reels/stop");
  EXPECT_DOUBLE_EQ(stop->length, 0.25);
  EXPECT_EQ(sound.clip("reels/stop"), stop);

  EXPECT_FALSE(sound.clip("missing"));
  EXPECT_FALSE(sound.clip("broken"));
  EXPECT_FALSE(sound.clip("theme"));  // clips are looked up as .wav only
  // There is no coin file in the folder, so this clip is found through its registration with the
  // backend.
  EXPECT_EQ(sound.clip("coin"), coin);
}

TEST_F(SoundTest, PlayedLogKeepsOrderAndTakingClearsIt) {
  auto source = sound.createSource();
  source->setClip(music);

  sound.playOneShot(coin);
  source->play();
  sound.playOneShot(coin, 0.3f);

  EXPECT_EQ(sound.takePlayed(), (std::vector<std::string>{"coin", "music", "coin"}));
  EXPECT_TRUE(sound.takePlayed().empty());
  sound.playOneShot(music);
  EXPECT_EQ(sound.takePlayed(), std::vector<std::string>{"music"});
  // Taking the list empties the service's copy only; the backend still has all four plays.
  EXPECT_EQ(backend.played().size(), 4u);
}

TEST_F(SoundTest, NothingPlaysWithoutAClip) {
  auto source = sound.createSource();
  sound.playOneShot(nullptr);
  source->play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(sound.takePlayed().empty());
  EXPECT_TRUE(backend.played().empty());
}

TEST_F(SoundTest, SourcePlaysForTheClipLengthUnlessLooping) {
  auto source = sound.createSource();
  source->setClip(coin);  // 0.5 s = 30 frames
  source->play();
  advance(29);
  EXPECT_TRUE(source->isPlaying());
  advance(1);
  EXPECT_FALSE(source->isPlaying());

  // Playing again starts over from the current time.
  source->play();
  advance(20);
  source->play();
  advance(20);
  // 40 frames after the earlier play, which would have ended at 30, but only 20 into the restarted
  // one.
  EXPECT_TRUE(source->isPlaying());
  source->stop();
  EXPECT_FALSE(source->isPlaying());

  source->setLoop(true);
  source->play();
  advance(600);
  EXPECT_TRUE(source->isPlaying());
  source->stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SoundTest, ChangingTheClipStopsTheOldOne) {
  auto source = sound.createSource();
  source->setClip(music);
  source->play();
  // Setting the clip it already has leaves the sound playing; only a different one stops it.
  source->setClip(music);
  EXPECT_TRUE(source->isPlaying());
  source->setClip(coin);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->clip(), coin);
}

TEST_F(SoundTest, MasterVolumeAndMuteReachEverySound) {
  auto source = sound.createSource();
  source->setClip(music);
  source->setLoop(true);
  source->setVolume(0.8f);
  sound.setVolume(0.5f);
  source->play();
  sound.playOneShot(coin, 0.5f);
  ASSERT_EQ(backend.played().size(), 2u);
  // The backend gets the product of both volumes: 0.8 * 0.5 for the source and 0.5 * 0.5 for the
  // one-shot.
  EXPECT_FLOAT_EQ(backend.played()[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(backend.played()[1].volume, 0.25f);

  sound.setVolume(1);
  // A change of the master volume also reaches a source that is already playing.
  EXPECT_FLOAT_EQ(backend.volumeOf(backend.played()[0].source), 0.8f);

  sound.setMuted(true);
  const SourceId id = backend.played()[0].source;
  EXPECT_FLOAT_EQ(backend.volumeOf(id), 0);
  sound.playOneShot(coin);
  EXPECT_EQ(backend.played().size(), 2u);  // silent, so the backend is not asked
  // The service logs the request even while muted, although the backend never sees it.
  EXPECT_EQ(sound.takePlayed().back(), "coin");
  EXPECT_TRUE(source->isPlaying());

  sound.setMuted(false);
  source->setVolume(3);  // clamped
  EXPECT_FLOAT_EQ(backend.volumeOf(id), 1);
}

TEST(SoundServiceLifetime, SourcesOutlivingTheServiceGoQuiet) {
  FrameTime time;
  NullSoundBackend backend(time);
  ClipRef clip = backend.registerClip("music", 1);
  std::unique_ptr<AudioSource> source;
  {
    SoundService sound(backend, "sounds");
    source = sound.createSource();
    source->setClip(clip);
    source->play();
    ASSERT_TRUE(source->isPlaying());
  }
  // The service stopped its source when it was destroyed. The calls below on the orphaned source
  // must reach neither the dead service nor the backend, so the backend's count stays at 1.
  EXPECT_FALSE(source->isPlaying());
  source->play();
  source->setVolume(0.5f);
  EXPECT_EQ(backend.played().size(), 1u);
  // The source's destructor runs without its service here, while the backend is still alive.
  source.reset();
}
