/*
 * Builds sounds as whole float buffers and turns them into finished Sound objects. oscillate
 * produces a raw wave, the envelope, filter and echo functions then rewrite that buffer in place,
 * and mix or mixPanned add it into a longer one. monoSound or stereoSound wraps the result,
 * loopSound marks it if it repeats, and master comes last because it reads that mark. Seamless
 * loops need agreement along the whole path: loopHz for pitch, the loop or wrap arguments while
 * processing, then loopSound. No state is kept between calls, so equal inputs, noise seed
 * included, give equal samples.
 */
#include "sfx/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace sfx {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The correction that turns a hard step at phase 0 into a band-limited one.
double polyBlep(double t, double dt) {
  // Just after the step: the result climbs from -1 at t = 0 to 0 at t = dt. A saw at phase 0 is
  // thus -1 - (-1) = 0, the middle of its jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  // Just before the step: the result climbs from 0 to 1 as t nears 1, pulling the saw's top down
  // to the same midpoint.
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// A cutoff of zero or below gives 0, which freezes the smoother: a low pass then outputs silence
// and a high pass leaves its input unchanged.
double onePoleCoefficient(double cutoffHz) {
  return 1.0 - std::exp(-kTwoPi * std::max(cutoffHz, 0.0) / kSampleRate);
}

std::vector<Signal> splitChannels(const Sound& sound) {
  std::vector<Signal> channels(sound.channels, Signal(sound.frames()));
  for (int i = 0; i < sound.frames(); ++i) {
    for (int c = 0; c < sound.channels; ++c) {
      channels[c][i] = sound.samples[i * sound.channels + c];
    }
  }
  return channels;
}

void joinChannels(Sound& sound, const std::vector<Signal>& channels) {
  for (int i = 0; i < sound.frames(); ++i) {
    for (int c = 0; c < sound.channels; ++c) {
      sound.samples[i * sound.channels + c] = channels[c][i];
    }
  }
}

float peakOf(const std::vector<Signal>& channels) {
  float peak = 0.0f;
  for (const auto& ch : channels) {
    for (float v : ch) peak = std::max(peak, std::abs(v));
  }
  return peak;
}

}  // namespace

int framesFor(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

double secondsFor(int frames) { return static_cast<double>(frames) / kSampleRate; }

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// loopFrames must be above zero, since its duration is the divisor. For 22050 frames (0.5 s),
// 441.3 Hz would be 220.65 cycles; that rounds to 221 and returns 442 Hz.
double loopHz(double approxHz, int loopFrames) {
  const double loopSeconds = secondsFor(loopFrames);
  const double cycles = std::max(1.0, std::round(approxHz * loopSeconds));
  return cycles / loopSeconds;
}

double Pitch::hzAt(double t) const {
  double f = hz;
  // Interpolating the ratio covers equal musical intervals in equal times: 440 to 880 Hz passes
  // about 622 Hz halfway. The clamp on k holds the target pitch afterwards.
  if (glideToHz > 0.0 && glideSeconds > 0.0 && hz > 0.0) {
    const double k = std::clamp(t / glideSeconds, 0.0, 1.0);
    f = hz * std::pow(glideToHz / hz, k);
  }
  if (vibratoHz > 0.0 && vibratoCents != 0.0) {
    const double ramp = vibratoDelay > 0.0 ? std::clamp(t / vibratoDelay, 0.0, 1.0) : 1.0;
    const double cents = vibratoCents * ramp * std::sin(kTwoPi * vibratoHz * t);
    f *= std::pow(2.0, cents / 1200.0);
  }
  return f;
}

Signal oscillate(const Osc& osc, int frames) {
  Signal out(std::max(frames, 0));
  double phase = osc.startPhase - std::floor(osc.startPhase);
  // Xorshift can never leave state 0, so a zero seed is replaced by 1.
  std::uint32_t state = osc.seed != 0 ? osc.seed : 1u;
  const double pw = std::clamp(osc.pulseWidth, 0.01, 0.99);
  for (int i = 0; i < frames; ++i) {
    // Cycles advanced per sample, capped at half a cycle, the highest frequency the rate can
    // carry. Adding these steps up, instead of multiplying time by pitch, keeps the wave
    // continuous while the pitch moves.
    const double dt = std::min(osc.pitch.hzAt(secondsFor(i)) / kSampleRate, 0.5);
    double v = 0.0;
    switch (osc.wave) {
      case Wave::Sine:
        v = std::sin(kTwoPi * phase);
        break;
      case Wave::Triangle:
        // Its harmonics already fall at 12 dB per octave, so aliasing stays inaudible.
        v = 4.0 * std::abs(phase - 0.5) - 1.0;
        break;
      case Wave::Saw:
        v = 2.0 * phase - 1.0 - polyBlep(phase, dt);
        break;
      case Wave::Square: {
        v = phase < pw ? 1.0 : -1.0;
        v += polyBlep(phase, dt);
        // Phase measured from the falling edge, so the same correction fits there: at phase = pw
        // it wraps to 0, and -1 - (-1) puts that sample at the midpoint too.
        double fall = phase + 1.0 - pw;
        fall -= std::floor(fall);
        v -= polyBlep(fall, dt);
        break;
      }
      case Wave::Noise:
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the full 32-bit range onto -1 to 1.
        v = static_cast<double>(state) / 2147483647.5 - 1.0;
        break;
    }
    out[i] = static_cast<float>(v);
    phase += dt;
    phase -= std::floor(phase);
  }
  return out;
}

double Adsr::levelAt(double t, double gate) const {
  if (t < 0.0) return 0.0;
  const auto held = [this](double u) {
    if (u < attack) return attack > 0.0 ? u / attack : 1.0;
    u -= attack;
    if (u < decay) return 1.0 - (1.0 - sustain) * (u / decay);
    return sustain;
  };
  if (t < gate) return held(t);
  const double r = t - gate;
  if (r >= release) return 0.0;
  // Scales the level held at the gate. With the default settings and a gate of 0.055 s, the level
  // there is 0.85, and 0.1 s later, halfway through the release, it is 0.425.
  return held(std::max(gate, 0.0)) * (1.0 - r / release);
}

// The buffer is not lengthened, so it must cover gate plus release for the fade to finish.
void applyAdsr(Signal& s, const Adsr& env, double gate) {
  for (size_t i = 0; i < s.size(); ++i) {
    s[i] *= static_cast<float>(env.levelAt(secondsFor(static_cast<int>(i)), gate));
  }
}

// decay60 counts from the end of the attack: attack 0.01 and decay60 0.5 give 0.001 at 0.51 s. A
// zero attack starts at full level.
double strikeLevel(double t, double attack, double decay60) {
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  // ln(1000): the fall reaches a thousandth of full level (-60 dB) at decay60.
  return std::exp(-6.907755278982137 * (t - attack) / std::max(decay60, 1e-6));
}

void applyStrike(Signal& s, double attack, double decay60) {
  for (size_t i = 0; i < s.size(); ++i) {
    s[i] *= static_cast<float>(strikeLevel(secondsFor(static_cast<int>(i)), attack, decay60));
  }
}

void applyTremolo(Signal& s, double rateHz, double depth) {
  for (size_t i = 0; i < s.size(); ++i) {
    const double swing = 0.5 - 0.5 * std::cos(kTwoPi * rateHz * secondsFor(static_cast<int>(i)));
    s[i] *= static_cast<float>(1.0 - depth * swing);
  }
}

void applyGain(Signal& s, double gain) {
  for (float& v : s) v *= static_cast<float>(gain);
}

namespace {
// One one-pole smoother serves both filters: its output is the low band, the rest the high.
// A loop first runs the filter through once so its state at the start is the one at the end.
void onePole(Signal& s, double cutoffHz, bool loop, bool keepLow) {
  const double a = onePoleCoefficient(cutoffHz);
  double y = 0.0;
  if (loop) {
    // This pass only reads; writing here would filter the samples twice.
    for (float x : s) y += a * (x - y);
  }
  for (float& x : s) {
    y += a * (x - y);
    x = static_cast<float>(keepLow ? y : x - y);
  }
}
}  // namespace

void lowPass(Signal& s, double cutoffHz, bool loop) { onePole(s, cutoffHz, loop, true); }

void highPass(Signal& s, double cutoffHz, bool loop) { onePole(s, cutoffHz, loop, false); }

void lowPassSweep(Signal& s, double fromHz, double toHz) {
  double y = 0.0;
  const double n = std::max<double>(1.0, static_cast<double>(s.size()) - 1.0);
  for (size_t i = 0; i < s.size(); ++i) {
    // Both frequencies must be above zero for the ratio to work. n is at least 1, so a
    // single-sample buffer does not divide by zero.
    const double hz = fromHz * std::pow(toHz / fromHz, static_cast<double>(i) / n);
    y += onePoleCoefficient(hz) * (s[i] - y);
    s[i] = static_cast<float>(y);
  }
}

void echo(Signal& s, double delaySeconds, double feedback, double mixLevel, bool loop) {
  const int n = static_cast<int>(s.size());
  const int d = framesFor(delaySeconds);
  // A delay that rounds to no frames, or one as long as the loop, leaves the signal untouched.
  if (n == 0 || d <= 0 || (loop && d >= n)) return;
  std::vector<double> wet(n, 0.0);
  if (!loop) {
    for (int i = d; i < n; ++i) wet[i] = s[i - d] + feedback * wet[i - d];
  } else {
    // Each pass carries every echo chain about n / d steps further; stop once a chain
    // that long has faded below audibility.
    const double fb = std::clamp(std::abs(feedback), 1e-3, 0.99);
    const double steps = std::ceil(std::log(1e-4) / std::log(fb));
    // With feedback 0.5, steps is 14; a delay of a quarter of the buffer then needs 1 + 4 = 5
    // passes.
    const int passes = 1 + static_cast<int>(std::ceil(steps * d / n));
    for (int p = 0; p < passes; ++p) {
      for (int i = 0; i < n; ++i) {
        // When j wraps to the end, wet[j] still holds the previous pass's value, which is how
        // echoes cross the seam.
        const int j = ((i - d) % n + n) % n;
        wet[i] = s[j] + feedback * wet[j];
      }
    }
  }
  for (int i = 0; i < n; ++i) s[i] = static_cast<float>(s[i] + mixLevel * wet[i]);
}

void mix(Signal& dst, const Signal& src, double atSeconds, double gain, bool wrap) {
  const long n = static_cast<long>(dst.size());
  if (n == 0) return;
  const long start = framesFor(atSeconds);
  for (size_t i = 0; i < src.size(); ++i) {
    long j = start + static_cast<long>(i);
    if (wrap) {
      // The second modulo handles starts before zero: with n = 100, -3 becomes 97.
      j = ((j % n) + n) % n;
    } else if (j >= n) {
      break;
    } else if (j < 0) {
      continue;
    }
    dst[j] += static_cast<float>(gain * src[i]);
  }
}

void mixPanned(Stereo& dst, const Signal& src, double atSeconds, double gain, double pan,
               bool wrap) {
  // Maps pan to a quarter circle, so the squared gains sum to 1; centre gives each side about
  // 0.707.
  const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
  mix(dst.left, src, atSeconds, gain * std::cos(angle), wrap);
  mix(dst.right, src, atSeconds, gain * std::sin(angle), wrap);
}

float softLimit(float x, float knee) {
  const float m = std::abs(x);
  if (m <= knee) return x;
  // tanh starts with slope 1, so the curve leaves the straight line without a corner and
  // approaches full scale without reaching it.
  const float room = 1.0f - knee;
  const float limited = knee + room * std::tanh((m - knee) / room);
  return std::copysign(limited, x);
}

Sound monoSound(std::string name, Signal s) {
  Sound sound;
  sound.name = std::move(name);
  sound.channels = 1;
  sound.samples = std::move(s);
  return sound;
}

// If the sides differ in length, the longer one's extra samples are dropped.
Sound stereoSound(std::string name, const Stereo& s) {
  Sound sound;
  sound.name = std::move(name);
  sound.channels = 2;
  const size_t n = std::min(s.left.size(), s.right.size());
  sound.samples.resize(n * 2);
  for (size_t i = 0; i < n; ++i) {
    sound.samples[2 * i] = s.left[i];
    sound.samples[2 * i + 1] = s.right[i];
  }
  return sound;
}

Sound loopSound(Sound sound, int cycleFrames) {
  sound.loop = true;
  sound.cycleFrames = cycleFrames;
  return sound;
}

void master(Sound& sound) {
  if (sound.channels <= 0 || sound.frames() == 0) return;
  std::vector<Signal> channels = splitChannels(sound);
  const int frames = sound.frames();
  for (auto& ch : channels) {
    if (sound.loop) {
      // Subtracting the mean keeps the loop's two ends exactly as continuous as before.
      double sum = 0.0;
      for (float v : ch) sum += v;
      const float mean = static_cast<float>(sum / frames);
      for (float& v : ch) v -= mean;
    } else {
      highPass(ch, 20.0);
      // Capping each fade at a quarter of the sound stops them overlapping in very short ones.
      // They follow the high pass so that its output still starts and ends at zero.
      const int fadeIn = std::min(framesFor(0.001), frames / 4);
      const int fadeOut = std::min(framesFor(0.02), frames / 4);
      for (int i = 0; i < fadeIn; ++i) ch[i] *= static_cast<float>(i) / fadeIn;
      for (int i = 0; i < fadeOut; ++i) {
        const double k = static_cast<double>(i) / fadeOut;
        ch[frames - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * k));
      }
    }
  }
  // One peak across all channels gives them the same drive, which preserves the stereo balance.
  const float peak = peakOf(channels);
  // Silence has nothing to normalise and would divide by zero below; the samples stay as they
  // were.
  if (peak <= 0.0f) return;
  // Drive the loudest peaks a little past the knee so transients are rounded off, which
  // lets the body of the sound come up after normalising.
  const float drive = 1.25f / peak;
  for (auto& ch : channels) {
    for (float& v : ch) v = softLimit(v * drive, 0.6f);
  }
  // Measured again because the limiter moved the peak: 1.25 comes out near 0.97, which is then
  // scaled to kPeak.
  const float limited = peakOf(channels);
  for (auto& ch : channels) {
    for (float& v : ch) v *= kPeak / limited;
  }
  joinChannels(sound, channels);
}

}  // namespace sfx
