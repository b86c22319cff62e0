/*
 * Checks the synthesis building blocks with signals whose right answer can be worked out by hand:
 * envelopes, oscillators, pitch, filters, echo, mixing, limiting and mastering. Most groups pair a
 * case struct with a parameterised test and a table of values, so a new case is usually one more
 * row, and the PrintTo overloads make a failing row readable. The helpers at the top make test
 * tones and measure level and frequency. Loop variants are held to a stricter idea, that
 * processing one copy must equal the settled result of repeating it for ever.
 */
#include "sfx/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>

namespace sfx {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Sets only the pitch and leaves the rest of the oscillator at its defaults, so the filter and
// mastering tests depend on those.
Signal sine(double hz, int frames) {
  Osc o;
  o.pitch.hz = hz;
  return oscillate(o, frames);
}

// Measures from the given sample on, which lets callers skip a filter's settling time. The start
// must lie before the end of the signal, or the division has no samples to count.
double rms(const Signal& s, size_t from = 0) {
  double sum = 0.0;
  for (size_t i = from; i < s.size(); ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(s.size() - from));
}

int risingZeroCrossings(const Signal& s) {
  int n = 0;
  // A sample that lands exactly on zero counts once, on arrival. A signal that begins at zero has
  // no negative sample before it, so that first crossing is not counted.
  for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0.0f && s[i] >= 0.0f) ? 1 : 0;
  return n;
}

// ---- Envelopes ---------------------------------------------------------------------------

struct AdsrCase {
  double t, gate, expected;
};

void PrintTo(const AdsrCase& c, std::ostream* os) {
  *os << "t=" << c.t << " gate=" << c.gate;
}

class AdsrLevel : public ::testing::TestWithParam<AdsrCase> {};

TEST_P(AdsrLevel, FollowsItsSegments) {
  // The attack ends at 0.1 s, the decay at 0.3 s, and the release lasts 0.4 s from the gate. All
  // segments are straight: at 1.2 s with the gate at 1.0, half the release has passed, so the
  // sustain of 0.5 has dropped to 0.25.
  const Adsr env{0.1, 0.2, 0.5, 0.4};
  const AdsrCase c = GetParam();
  EXPECT_NEAR(env.levelAt(c.t, c.gate), c.expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    KnownPoints, AdsrLevel,
    ::testing::Values(AdsrCase{-0.1, 1.0, 0.0}, AdsrCase{0.0, 1.0, 0.0},
                      AdsrCase{0.05, 1.0, 0.5},    // Half way up the attack.
                      AdsrCase{0.1, 1.0, 1.0},     // Top of the attack.
                      AdsrCase{0.2, 1.0, 0.75},    // Half way down the decay.
                      AdsrCase{0.3, 1.0, 0.5},     // Sustain reached.
                      AdsrCase{0.9, 1.0, 0.5},     // Still sustaining.
                      AdsrCase{1.2, 1.0, 0.25},    // Half way through the release.
                      AdsrCase{1.4, 1.0, 0.0},     // Released.
                      AdsrCase{3.0, 1.0, 0.0},
                      // Let go during the attack: the release starts from 0.5, not sustain.
                      AdsrCase{0.05, 0.05, 0.5}, AdsrCase{0.25, 0.05, 0.25},
                      AdsrCase{0.45, 0.05, 0.0}));

struct StrikeCase {
  double t, expected;
};

void PrintTo(const StrikeCase& c, std::ostream* os) { *os << "t=" << c.t; }

class StrikeShape : public ::testing::TestWithParam<StrikeCase> {};

TEST_P(StrikeShape, RisesThenFallsExponentially) {
  const StrikeCase c = GetParam();
  // The rise is linear over 0.01 s, then the level falls to a thousandth in 0.5 s. At 0.26 s half
  // of that fall time has passed, which gives the square root of 0.001, about 0.032.
  EXPECT_NEAR(strikeLevel(c.t, 0.01, 0.5), c.expected, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(KnownPoints, StrikeShape,
                         ::testing::Values(StrikeCase{-1.0, 0.0}, StrikeCase{0.0, 0.0},
                                           StrikeCase{0.005, 0.5}, StrikeCase{0.01, 1.0},
                                           StrikeCase{0.26, std::sqrt(0.001)},  // -30 dB
                                           StrikeCase{0.51, 0.001}));           // -60 dB

TEST(Envelope, ApplyingScalesEachSampleByTheLevelAtItsTime) {
  Signal s(framesFor(0.5), 1.0f);
  const Adsr env{0.1, 0.1, 0.5, 0.2};
  applyAdsr(s, env, 0.25);
  for (const double t : {0.05, 0.15, 0.3, 0.4}) {
    // Converting the frame back to seconds gives the exact time of that sample, so rounding t to a
    // frame adds no error. With the gate at 0.25 the expected levels are 0.5, 0.75, 0.375 and
    // 0.125.
    EXPECT_NEAR(s[framesFor(t)], env.levelAt(secondsFor(framesFor(t)), 0.25), 1e-6) << t;
  }
}

TEST(Envelope, TremoloStartsAtFullGainAndDipsByItsDepth) {
  Signal s(framesFor(1.0), 1.0f);
  applyTremolo(s, 2.0, 0.6);
  EXPECT_NEAR(s[0], 1.0f, 1e-6);
  // A depth of 0.6 takes the gain down to 1 - 0.6 = 0.4, and at 2 Hz half a cycle lasts 0.25 s.
  EXPECT_NEAR(s[framesFor(0.25)], 0.4f, 1e-4);  // Half a cycle in: the deepest point.
  EXPECT_NEAR(s[framesFor(0.5)], 1.0f, 1e-4);
}

// ---- Oscillators -------------------------------------------------------------------------

struct WaveCase {
  Wave wave;
  double hz;
  const char* label;
};

void PrintTo(const WaveCase& c, std::ostream* os) { *os << c.label << " " << c.hz; }

class OscillatorPitch : public ::testing::TestWithParam<WaveCase> {};

TEST_P(OscillatorPitch, CyclesAtItsFrequencyWithinFullScale) {
  const WaveCase c = GetParam();
  Osc o;
  o.wave = c.wave;
  o.pitch.hz = c.hz;
  o.startPhase = 0.1;  // Away from a zero crossing, so the count is exact.
  // One second of sound, so the number of rising crossings is the frequency itself.
  const Signal s = oscillate(o, kSampleRate);
  EXPECT_NEAR(risingZeroCrossings(s), c.hz, 1.0);
  // Compares by magnitude but returns the signed sample, which is why abs is applied again below.
  const float peak = *std::max_element(s.begin(), s.end(),
                                       [](float a, float b) { return std::abs(a) < std::abs(b); });
  EXPECT_GT(std::abs(peak), 0.75f);
  // Band-limiting rounds the edges; it must not overshoot far.
  EXPECT_LT(std::abs(peak), 1.15f);
}

INSTANTIATE_TEST_SUITE_P(
    Waves, OscillatorPitch,
    ::testing::Values(WaveCase{Wave::Sine, 440, "sine"}, WaveCase{Wave::Triangle, 330, "triangle"},
                      WaveCase{Wave::Saw, 220, "saw"}, WaveCase{Wave::Square, 1000, "square"},
                      WaveCase{Wave::Saw, 5000, "saw"}, WaveCase{Wave::Square, 3520, "square"}));

TEST(Oscillator, SquarePulseWidthSetsTheShareOfHighSamples) {
  Osc o;
  o.wave = Wave::Square;
  o.pitch.hz = 100;
  o.pulseWidth = 0.25;
  const Signal s = oscillate(o, kSampleRate);
  // The share of positive samples is the pulse width, so a quarter of each 100 Hz cycle should be
  // high.
  const auto high = std::count_if(s.begin(), s.end(), [](float v) { return v > 0.0f; });
  EXPECT_NEAR(static_cast<double>(high) / s.size(), 0.25, 0.01);
}

// Energy that is not at a harmonic of hz: for a saw that is aliasing folded back from
// above Nyquist. hz must be a whole number so a one-second buffer holds whole cycles.
double inharmonicShare(const Signal& s, double hz) {
  // Mean power of the whole signal. It must not be zero, because the result is a share of it.
  double total = 0.0;
  for (float v : s) total += static_cast<double>(v) * v;
  total /= static_cast<double>(s.size());
  double harmonic = 0.0;
  for (double f = hz; f < kSampleRate / 2.0; f += hz) {
    double re = 0.0, im = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
      const double w = kTwoPi * f * static_cast<double>(i) / kSampleRate;
      re += s[i] * std::cos(w);
      im += s[i] * std::sin(w);
    }
    const double n = static_cast<double>(s.size());
    // Scales the correlation to mean power: a sine of amplitude 1 gives squares that add up to n *
    // n / 4, so this adds 0.5, the power of that sine. The sum can then be subtracted from the
    // total.
    harmonic += 2.0 * (re * re + im * im) / (n * n);
  }
  return (total - harmonic) / total;
}

TEST(Oscillator, BandLimitedSawAliasesFarLessThanANaiveOne) {
  // The frequency must not divide the sample rate, or folded harmonics would land on true ones and
  // go unseen. At 44100 samples a second the eighth harmonic, 24008 Hz, folds to 20092 Hz, which
  // is no multiple of 3001.
  const double hz = 3001.0;
  Osc o;
  o.wave = Wave::Saw;
  o.pitch.hz = hz;
  const Signal blep = oscillate(o, kSampleRate);
  Signal naive(kSampleRate);
  for (int i = 0; i < kSampleRate; ++i) {
    const double phase = hz * i / kSampleRate;
    // A plain ramp from -1 to 1 that drops within one sample, the sharp edge that causes the
    // aliasing.
    naive[i] = static_cast<float>(2.0 * (phase - std::floor(phase)) - 1.0);
  }
  EXPECT_LT(inharmonicShare(blep, hz), 0.25 * inharmonicShare(naive, hz));
}

TEST(Oscillator, NoiseIsRepeatableBySeedAndCentred) {
  Osc a;
  a.wave = Wave::Noise;
  a.seed = 5;
  Osc b = a;
  b.seed = 6;
  const Signal x = oscillate(a, 20000);
  // Exact equality on a second call shows that the noise depends on the oscillator's settings
  // alone and carries no state over from one call to the next.
  EXPECT_EQ(x, oscillate(a, 20000));
  EXPECT_NE(x, oscillate(b, 20000));
  double sum = 0.0;
  for (float v : x) {
    ASSERT_LE(std::abs(v), 1.0f);
    sum += v;
  }
  // With 20000 uniform samples the mean strays by about 0.004 on average, so 0.02 leaves ample
  // room.
  EXPECT_NEAR(sum / x.size(), 0.0, 0.02);
  EXPECT_NEAR(rms(x), 1.0 / std::sqrt(3.0), 0.02);  // Uniform over [-1, 1].
}

TEST(Pitch, GlidesExponentiallyAndHoldsItsTarget) {
  Pitch p;
  p.hz = 200;
  p.glideToHz = 800;
  p.glideSeconds = 0.5;
  EXPECT_DOUBLE_EQ(p.hzAt(0.0), 200.0);
  // The glide covers two octaves, so half way it has covered one and stands at 400 Hz; a linear
  // glide would be at 500 Hz.
  EXPECT_NEAR(p.hzAt(0.25), 400.0, 1e-9);  // Half the time, half the interval: an octave.
  EXPECT_NEAR(p.hzAt(0.5), 800.0, 1e-9);
  EXPECT_NEAR(p.hzAt(2.0), 800.0, 1e-9);
}

TEST(Pitch, VibratoSwingsByItsDepthOnlyAfterFadingIn) {
  Pitch p;
  p.hz = 440;
  p.vibratoHz = 5;
  p.vibratoCents = 100;
  p.vibratoDelay = 0.2;
  double lo = 1e9, hi = 0.0;
  // Starts after the 0.2 s fade-in and runs for one second, five full swings at 5 Hz, so both
  // extremes are met. A depth of 100 cents is one semitone, from about 415.3 to 466.2 Hz.
  for (double t = 0.3; t < 1.3; t += 0.001) {
    lo = std::min(lo, p.hzAt(t));
    hi = std::max(hi, p.hzAt(t));
  }
  EXPECT_NEAR(hi, 440.0 * std::pow(2.0, 1.0 / 12.0), 0.1);
  EXPECT_NEAR(lo, 440.0 / std::pow(2.0, 1.0 / 12.0), 0.1);
  // A twentieth of a second in, the vibrato has only a quarter of its depth.
  EXPECT_LT(std::abs(p.hzAt(0.05) - 440.0), 440.0 * (std::pow(2.0, 0.25 / 12.0) - 1.0) + 1e-6);
}

TEST(Pitch, MidiNotesAreEqualTempered) {
  EXPECT_DOUBLE_EQ(midiHz(69), 440.0);
  // Nine semitones below note 69, so 440 is divided by 2 to the power 9/12.
  EXPECT_NEAR(midiHz(60), 261.6256, 1e-3);
  EXPECT_NEAR(midiHz(81), 880.0, 1e-9);
}

struct LoopHzCase {
  double approx;
  int frames;
  double cycles;
};

void PrintTo(const LoopHzCase& c, std::ostream* os) { *os << c.approx << " in " << c.frames; }

class LoopFrequency : public ::testing::TestWithParam<LoopHzCase> {};

TEST_P(LoopFrequency, RoundsToTheNearestWholeNumberOfCycles) {
  const LoopHzCase c = GetParam();
  // Frequency times length gives the number of cycles, which must be whole for the loop to join.
  // 141.3 Hz over 44800 frames would be 143.5 cycles, so the pitch is raised a little to fit 144.
  EXPECT_NEAR(loopHz(c.approx, c.frames) * secondsFor(c.frames), c.cycles, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoopFrequency,
                         ::testing::Values(LoopHzCase{70.0, 44800, 71},   // 71.1 cycles
                                           LoopHzCase{141.3, 44800, 144},  // 143.5 cycles
                                           LoopHzCase{7.5, 105840, 18},
                                           LoopHzCase{0.1, 4410, 1}));  // At least one.

// ---- Filters and delay -------------------------------------------------------------------

struct FilterCase {
  bool highPass;
  double cutoff, toneHz, minGain, maxGain;
};

void PrintTo(const FilterCase& c, std::ostream* os) {
  *os << (c.highPass ? "high" : "low") << " pass " << c.cutoff << " on " << c.toneHz;
}

class FilterResponse : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterResponse, PassesOneSideOfTheCutoffAndDampsTheOther) {
  const FilterCase c = GetParam();
  Signal s = sine(c.toneHz, kSampleRate / 2);
  // Only the second half is measured, before and after, so the filter has settled and the sine's
  // own level cancels out of the ratio. At the cutoff a one-pole filter passes about 0.71, and the
  // low pass at sixteen times the cutoff about 0.06.
  const double before = rms(s, s.size() / 2);
  if (c.highPass) {
    highPass(s, c.cutoff);
  } else {
    lowPass(s, c.cutoff);
  }
  const double gain = rms(s, s.size() / 2) / before;
  EXPECT_GE(gain, c.minGain);
  EXPECT_LE(gain, c.maxGain);
}

INSTANTIATE_TEST_SUITE_P(
    OnePole, FilterResponse,
    ::testing::Values(FilterCase{false, 500, 50, 0.98, 1.0}, FilterCase{false, 500, 500, 0.6, 0.8},
                      FilterCase{false, 500, 8000, 0.0, 0.1}, FilterCase{true, 500, 50, 0.0, 0.15},
                      FilterCase{true, 500, 500, 0.6, 0.8}, FilterCase{true, 500, 8000, 0.95, 1.01}));

TEST(Filter, SweepDampsHighsAtTheClosedEndOnly) {
  Signal s = sine(6000, kSampleRate);
  // The cutoff moves from 200 Hz at the start to 20000 Hz at the end, passing the 6000 Hz tone on
  // the way.
  lowPassSweep(s, 200, 20000);
  const Signal start(s.begin() + 2000, s.begin() + 6000);
  const Signal end(s.end() - 4000, s.end());
  // A full-scale sine has an RMS of about 0.707, so the start is damped to a seventh or less while
  // the end keeps over three quarters.
  EXPECT_LT(rms(start), 0.1);
  EXPECT_GT(rms(end), 0.55);
}

// Processing a loop must give what an endless repeat of it settles into: build many copies,
// process them straight, and compare the last copy with the loop-processed single copy.
struct LoopCase {
  const char* label;
  std::function<void(Signal&, bool)> process;
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.label; }

class LoopProcessing : public ::testing::TestWithParam<LoopCase> {};

TEST_P(LoopProcessing, MatchesTheSteadyStateOfEndlessRepeats) {
  Osc o;
  // Noise has energy at all frequencies and its ends do not meet, so a processor that starts from
  // silence gives a different first stretch and is caught.
  o.wave = Wave::Noise;
  const Signal one = oscillate(o, 3000);
  Signal repeated;
  // Enough copies for the start-up to die away: the last one begins after 33000 frames, by when
  // the echo, halved every 700 frames, has been halved 47 times.
  const int copies = 12;
  for (int i = 0; i < copies; ++i) repeated.insert(repeated.end(), one.begin(), one.end());
  GetParam().process(repeated, false);
  Signal looped = one;
  GetParam().process(looped, true);
  for (size_t i = 0; i < one.size(); ++i) {
    ASSERT_NEAR(looped[i], repeated[(copies - 1) * one.size() + i], 2e-3) << "sample " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Processors, LoopProcessing,
    ::testing::Values(LoopCase{"low pass", [](Signal& s, bool loop) { lowPass(s, 300, loop); }},
                      LoopCase{"high pass", [](Signal& s, bool loop) { highPass(s, 300, loop); }},
                      LoopCase{"echo", [](Signal& s, bool loop) {
                                 echo(s, secondsFor(700), 0.5, 0.6, loop);
                               }}));

TEST(Echo, RepeatsAtTheDelayWithFeedbackDecay) {
  Signal s(1000, 0.0f);
  s[0] = 1.0f;
  echo(s, secondsFor(100), 0.5, 0.8);
  EXPECT_FLOAT_EQ(s[0], 1.0f);
  // The first repeat is the input times the mix level of 0.8, and each later one is halved by the
  // feedback: 0.4, then 0.2. Nothing may appear between the repeats.
  EXPECT_FLOAT_EQ(s[100], 0.8f);
  EXPECT_FLOAT_EQ(s[200], 0.4f);
  EXPECT_FLOAT_EQ(s[300], 0.2f);
  EXPECT_FLOAT_EQ(s[150], 0.0f);
}

TEST(Echo, InALoopTheEndEchoesOntoTheStart) {
  Signal s(1000, 0.0f);
  s[950] = 1.0f;
  echo(s, secondsFor(100), 0.5, 1.0, true);
  // Round the loop the chain comes back to itself ten steps on, 0.5^10 weaker.
  const double ring = 1.0 / (1.0 - std::pow(0.5, 10));
  // The echo of frame 950 falls on 1050, which wraps to 50. Every further hundred frames halves
  // it, so 850 is eight halvings on and 950 nine, where the original 1.0 is added.
  EXPECT_NEAR(s[50], ring, 1e-6);
  EXPECT_NEAR(s[150], 0.5 * ring, 1e-6);
  EXPECT_NEAR(s[850], std::pow(0.5, 8) * ring, 1e-6);
  EXPECT_NEAR(s[950], 1.0 + std::pow(0.5, 9) * ring, 1e-6);
}

// ---- Mixing ------------------------------------------------------------------------------

struct MixCase {
  bool wrap;
  int startFrame;
  int expectedNonZero;
};

void PrintTo(const MixCase& c, std::ostream* os) {
  *os << (c.wrap ? "wrapped" : "clipped") << " at " << c.startFrame;
}

class MixPlacement : public ::testing::TestWithParam<MixCase> {};

TEST_P(MixPlacement, KeepsOrWrapsWhatRunsPastTheEnd) {
  const MixCase c = GetParam();
  Signal dst(100, 0.0f);
  const Signal src(10, 1.0f);
  // Ten ones at half gain. Clipped at frame 95 only five fit; wrapped there, the other five land
  // on frames 0 to 4.
  mix(dst, src, secondsFor(c.startFrame), 0.5, c.wrap);
  const auto filled = std::count(dst.begin(), dst.end(), 0.5f);
  EXPECT_EQ(filled, c.expectedNonZero);
  // Each sample must be exactly 0.5 or 0, so none was mixed in twice.
  EXPECT_EQ(filled + std::count(dst.begin(), dst.end(), 0.0f), 100);
  if (c.wrap) {
    // The last source sample, reduced modulo the length: a start at 195 puts it on frame 4, so
    // starts beyond the end wrap as well.
    EXPECT_EQ(dst[(c.startFrame + 9) % 100], 0.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MixPlacement,
                         ::testing::Values(MixCase{false, 0, 10}, MixCase{false, 95, 5},
                                           MixCase{false, 100, 0}, MixCase{true, 95, 10},
                                           MixCase{true, 195, 10}));

struct PanCase {
  double pan, left, right;
};

void PrintTo(const PanCase& c, std::ostream* os) { *os << "pan " << c.pan; }

class Panning : public ::testing::TestWithParam<PanCase> {};

TEST_P(Panning, KeepsPowerConstant) {
  const PanCase c = GetParam();
  Stereo st(4);
  mixPanned(st, Signal{1.0f}, 0.0, 1.0, c.pan);
  EXPECT_NEAR(st.left[0], c.left, 1e-6);
  EXPECT_NEAR(st.right[0], c.right, 1e-6);
  // Loudness follows power, so the squares of both sides must add up to 1 wherever the sound sits.
  // The centre therefore gets about 0.707 on each side and not 0.5, and a pan of 5 is held to
  // fully right.
  EXPECT_NEAR(st.left[0] * st.left[0] + st.right[0] * st.right[0], 1.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Positions, Panning,
                         ::testing::Values(PanCase{-1.0, 1.0, 0.0}, PanCase{0.0, std::sqrt(0.5), std::sqrt(0.5)},
                                           PanCase{1.0, 0.0, 1.0}, PanCase{5.0, 0.0, 1.0}));

// ---- Limiter and mastering ---------------------------------------------------------------

struct LimitCase {
  // The input and the range, both ends included, in which the output must fall with the knee at
  // 0.6. Equal limits mean that the sample passes unchanged.
  float in;
  float minOut, maxOut;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.in; }

class SoftLimiter : public ::testing::TestWithParam<LimitCase> {};

TEST_P(SoftLimiter, LeavesQuietSamplesAndBendsLoudOnesBelowFullScale) {
  const LimitCase c = GetParam();
  const float out = softLimit(c.in, 0.6f);
  EXPECT_GE(out, c.minOut);
  EXPECT_LE(out, c.maxOut);
  // Negative samples must bend exactly like positive ones, or the limiter would push the wave off
  // centre.
  EXPECT_FLOAT_EQ(softLimit(-c.in, 0.6f), -out);
}

INSTANTIATE_TEST_SUITE_P(Levels, SoftLimiter,
                         ::testing::Values(LimitCase{0.0f, 0.0f, 0.0f}, LimitCase{0.3f, 0.3f, 0.3f},
                                           LimitCase{0.6f, 0.6f, 0.6f},
                                           LimitCase{0.7f, 0.69f, 0.7f},
                                           LimitCase{1.0f, 0.9f, 0.99f},
                                           LimitCase{100.0f, 0.99f, 1.0f}));

TEST(SoftLimiter, RisesSteadilyWithoutACornerAtTheKnee) {
  float last = 0.0f;
  for (float x = 0.0f; x < 3.0f; x += 0.001f) {
    const float y = softLimit(x, 0.6f);
    ASSERT_GE(y, last) << x;
    ASSERT_LE(y - last, 0.001f + 1e-6f) << x;  // Slope never above 1.
    last = y;
  }
  // Just above the knee the output still rises almost as fast as the input, so the curve leaves
  // the straight part without a kink.
  EXPECT_NEAR(softLimit(0.601f, 0.6f) - softLimit(0.6f, 0.6f), 0.001f, 1e-5f);
}

struct MasterCase {
  bool loop;
  int channels;
  // Scales the test tone, from far below the target peak to far above it, so mastering has to both
  // raise and lower the level.
  float level;
};

void PrintTo(const MasterCase& c, std::ostream* os) {
  *os << (c.loop ? "loop " : "one-shot ") << c.channels << "ch at " << c.level;
}

class Mastering : public ::testing::TestWithParam<MasterCase> {};

TEST_P(Mastering, PeaksAtTheHeadroomLevelWithQuietEdges) {
  const MasterCase c = GetParam();
  Sound s;
  s.channels = c.channels;
  s.loop = c.loop;
  // Half a second at 300 Hz is 150 whole cycles, so the tone joins up when the case is a loop.
  const Signal tone = sine(loopHz(300, 22050), 22050);
  for (float v : tone) {
    // Interleaves the channels, with the second twice as loud as the first, and shifts them all by
    // 0.1. The peak must then be found across channels and after the shift is removed.
    for (int ch = 0; ch < c.channels; ++ch) s.samples.push_back(v * c.level * (ch + 1) + 0.1f);
  }
  master(s);
  float peak = 0.0f;
  for (float v : s.samples) peak = std::max(peak, std::abs(v));
  EXPECT_NEAR(peak, kPeak, 1e-4);
  // The 0.1 offset is gone once the one-shot's DC filter has settled.
  double sum = 0.0;
  // The second half of the buffer holds 75 whole cycles of the tone, which average to zero, so
  // what remains in the mean is leftover offset.
  const size_t half = s.samples.size() / 2;
  for (size_t i = half; i < s.samples.size(); ++i) sum += s.samples[i];
  EXPECT_NEAR(sum / static_cast<double>(s.samples.size() - half), 0.0, 0.01);
  // Loops are left out because silent edges would put a gap at every repeat.
  if (!c.loop) {
    for (int ch = 0; ch < c.channels; ++ch) {
      EXPECT_LT(std::abs(s.samples[ch]), 0.01f);
      // Counts back one whole frame from the end, so each channel's last sample is checked.
      EXPECT_LT(std::abs(s.samples[s.samples.size() - c.channels + ch]), 0.01f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Mastering,
                         ::testing::Values(MasterCase{false, 1, 0.05f}, MasterCase{false, 2, 3.0f},
                                           MasterCase{true, 1, 0.5f}, MasterCase{true, 2, 10.0f}));

}  // namespace
}  // namespace sfx
