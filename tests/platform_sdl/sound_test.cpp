/*
 * Runs the SDL sound backend through the same checks in three situations: with a dummy device,
 * with the device deliberately not opened, and with a driver that cannot be found. Clips must load
 * with their right length in all three, while sources count as playing only where a device exists.
 * The WAV files are built in memory and written to a temporary directory, so the expected lengths
 * follow from the numbers passed in. A separate test covers Ogg lengths without a device.
 */
#include "platform/sdl/sdl_sound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "ogg_bytes.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

// A 16-bit PCM WAV of `frames` frames of a quiet square wave.
std::string wavBytes(uint32_t rate, uint16_t channels, uint32_t frames) {
  std::string out;
  // RIFF numbers are little endian, so the low byte goes first whatever the host's byte order.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(char(v));
    out.push_back(char(v >> 8));
  };
  // Two bytes per sample: 22050 mono frames make 44100 bytes, one second at 22050 Hz.
  const uint32_t dataBytes = frames * channels * 2;
  out += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data chunk's header make 36.
  u32(36 + dataBytes);
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(channels);
  u32(rate);
  u32(rate * channels * 2);
  u16(uint16_t(channels * 2));
  u16(16);
  out += "data";
  u32(dataBytes);
  // Counts samples, not frames, so a stereo file changes sign every 25 frames. The cast turns
  // -2000 into its two's complement bits.
  for (uint32_t f = 0; f < frames * channels; ++f) u16(uint16_t((f / 50) % 2 ? 2000 : -2000));
  return out;
}

enum class Device { Dummy, NotOpened, DriverMissing };

struct BackendCase {
  const char* name;
  Device device;
};

void PrintTo(const BackendCase& c, std::ostream* os) { *os << c.name; }

class SoundBackendTest : public ::testing::TestWithParam<BackendCase> {
 protected:
  void SetUp() override {
    // The dummy driver opens like a real device but needs no sound card; a driver name
    // that does not exist makes opening fail the way a machine without audio does.
    setenv("SDL_AUDIODRIVER", GetParam().device == Device::DriverMissing ? "no-such-driver" : "dummy", 1);
    // Built only after the variable is set, since SDL reads the driver name when audio is opened.
    backend_ = std::make_unique<SdlSoundBackend>(GetParam().device != Device::NotOpened);
  }
  bool expectDevice() const { return GetParam().device == Device::Dummy; }

  // Declared before the backend, so it is destroyed after it.
  TempDir dir_;
  std::unique_ptr<SdlSoundBackend> backend_;
};

TEST_P(SoundBackendTest, OpensTheDeviceOnlyWhenThereIsOne) { EXPECT_EQ(backend_->hasDevice(), expectDevice()); }

TEST_P(SoundBackendTest, ClipLengthComesFromTheFile) {
  struct Case {
    uint32_t rate;
    uint16_t channels;
    uint32_t frames;
    double seconds;
  };
  const Case cases[] = {{22050, 1, 22050, 1.0}, {44100, 2, 11025, 0.25}, {48000, 1, 72000, 1.5}};
  for (const Case& c : cases) {
    // The same file name is written anew each round, so a length remembered by path would fail
    // here.
    const auto file = dir_.write("clip.wav", wavBytes(c.rate, c.channels, c.frames));
    const ClipRef clip = backend_->loadClip(file, "reels/stop");
    ASSERT_TRUE(clip) << c.rate;
    EXPECT_EQ(clip->name, "reels/stop");
    // Resampling to the device rate may round by a few frames.
    EXPECT_NEAR(clip->length, c.seconds, 0.002) << c.rate << " Hz, " << c.channels << " channels";
  }
}

TEST_P(SoundBackendTest, MissingOrBrokenFilesGiveNoClip) {
  EXPECT_FALSE(backend_->loadClip(dir_.path() / "none.wav", "none"));
  EXPECT_FALSE(backend_->loadClip(dir_.write("junk.wav", "not a sound at all"), "junk"));
}

TEST_P(SoundBackendTest, LoopingSourcePlaysUntilStopped) {
  // 2205 frames at 22050 Hz last a tenth of a second, so only looping can keep the source playing.
  const ClipRef clip = backend_->loadClip(dir_.write("loop.wav", wavBytes(22050, 1, 2205)), "loop");
  ASSERT_TRUE(clip);
  const SourceId source = backend_->createSource();
  // Sources get a nonzero id even without a device, so callers need no special case.
  EXPECT_NE(source, 0u);
  EXPECT_FALSE(backend_->isPlaying(source));
  backend_->play(source, clip, true, 0.5f);
  backend_->setVolume(source, 0.2f);
  // A loop never ends on its own, so this holds however slowly the test runs.
  EXPECT_EQ(backend_->isPlaying(source), expectDevice());
  backend_->stop(source);
  EXPECT_FALSE(backend_->isPlaying(source));
  backend_->destroySource(source);
  EXPECT_FALSE(backend_->isPlaying(source));
}

TEST_P(SoundBackendTest, ManySourcesKeepTheirOwnChannelsDespiteOneShots) {
  const ClipRef clip = backend_->loadClip(dir_.write("loop.wav", wavBytes(22050, 1, 2205)), "loop");
  ASSERT_TRUE(clip);
  std::vector<SourceId> sources;
  for (int i = 0; i < 20; ++i) {
    sources.push_back(backend_->createSource());
    backend_->play(sources.back(), clip, true, 1);
  }
  EXPECT_EQ(std::set<SourceId>(sources.begin(), sources.end()).size(), sources.size());
  // Four more one-shots than there are channels for them: the surplus must not take a channel from
  // a looping source.
  for (int i = 0; i < SdlSoundBackend::kOneShotChannels + 4; ++i) backend_->playOneShot(clip, 0.5f);
  for (SourceId s : sources) EXPECT_EQ(backend_->isPlaying(s), expectDevice()) << s;
  // Stopping one leaves the others alone.
  backend_->stop(sources[3]);
  EXPECT_FALSE(backend_->isPlaying(sources[3]));
  EXPECT_EQ(backend_->isPlaying(sources[4]), expectDevice());
  for (SourceId s : sources) backend_->destroySource(s);
}

TEST_P(SoundBackendTest, ClipsFromAnotherBackendAndUnknownSourcesAreIgnored) {
  // A plain clip that no loadClip call returned, so the backend has no sound data of its own for
  // it.
  auto foreign = std::make_shared<AudioClip>();
  foreign->name = "foreign";
  foreign->length = 1;
  const SourceId source = backend_->createSource();
  backend_->play(source, foreign, true, 1);
  backend_->playOneShot(foreign, 1);
  backend_->playOneShot(nullptr, 1);
  EXPECT_FALSE(backend_->isPlaying(source));
  EXPECT_FALSE(backend_->isPlaying(9999));
  backend_->stop(9999);
  backend_->destroySource(9999);
}

TEST(SilentSoundBackend, SizesOggClipsFromTheirHeaders) {
  TempDir dir;
  SdlSoundBackend backend(false);
  // The last page's position is 132300 samples, and 132300 / 44100 gives 3 seconds. Its body is no
  // decodable audio, so the length cannot come from decoding.
  const auto file = dir.write("music.ogg", page(0, 1, 0, identification(44100)) + page(132300, 1, 1, "x"));
  const ClipRef clip = backend.loadClip(file, "music");
  ASSERT_TRUE(clip);
  EXPECT_DOUBLE_EQ(clip->length, 3.0);
}

INSTANTIATE_TEST_SUITE_P(Devices, SoundBackendTest,
                         ::testing::Values(BackendCase{"dummy_device", Device::Dummy},
                                           BackendCase{"not_opened", Device::NotOpened},
                                           BackendCase{"driver_missing", Device::DriverMissing}),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
}  // namespace platform
