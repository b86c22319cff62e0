#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A small offline synthesizer for the game's sound effects. Everything works on whole
// buffers at one fixed rate; speed matters little because it runs once per build.
namespace sfx {

inline constexpr int kSampleRate = 44100;
// Mastered sounds peak at -1 dBFS, so playback mixing and resampling have room to spare.
inline constexpr float kPeak = 0.891f;

using Signal = std::vector<float>;

int framesFor(double seconds);
double secondsFor(int frames);
// Equal temperament with 69 = A4 = 440 Hz.
double midiHz(double note);
// The nearest frequency that fits a whole number of cycles (at least one) into loopFrames,
// so a continuous oscillator in a loop meets its own start at the seam.
double loopHz(double approxHz, int loopFrames);

enum class Wave { Sine, Triangle, Saw, Square, Noise };

struct Pitch {
  double hz = 440.0;
  // An exponential glide from hz to glideToHz over glideSeconds; 0 keeps the pitch still.
  double glideToHz = 0.0;
  double glideSeconds = 0.0;
  double vibratoHz = 0.0;
  double vibratoCents = 0.0;
  // Vibrato fades in over this long, the way a player leans into a held note.
  double vibratoDelay = 0.0;

  double hzAt(double t) const;
};

struct Osc {
  Wave wave = Wave::Sine;
  Pitch pitch;
  double pulseWidth = 0.5;  // Square only: the high part of each cycle.
  double startPhase = 0.0;  // In cycles.
  std::uint32_t seed = 1;   // Noise only.
};

// Saw and square are band-limited with polyBLEP so high notes do not alias into hiss.
Signal oscillate(const Osc& osc, int frames);

struct Adsr {
  double attack = 0.005;
  double decay = 0.1;
  double sustain = 0.7;
  double release = 0.2;

  // Linear segments; gate is when the key lets go. Releasing early (during the attack or
  // decay) falls from wherever the level was, so there is no jump.
  double levelAt(double t, double gate) const;
};

void applyAdsr(Signal& s, const Adsr& env, double gate);
// A struck or plucked shape: a linear rise, then an exponential fall that reaches -60 dB
// after decay60 seconds.
double strikeLevel(double t, double attack, double decay60);
void applyStrike(Signal& s, double attack, double decay60);
// Gain swings between 1 and 1 - depth at rateHz, starting at full gain.
void applyTremolo(Signal& s, double rateHz, double depth);
void applyGain(Signal& s, double gain);

// One-pole filters. With loop set the filter runs over the buffer twice and keeps the
// second pass, so its state at the start is the state the end leaves: no seam.
void lowPass(Signal& s, double cutoffHz, bool loop = false);
void highPass(Signal& s, double cutoffHz, bool loop = false);
// Low pass whose cutoff moves exponentially from fromHz to toHz across the buffer.
void lowPassSweep(Signal& s, double fromHz, double toHz);

// Feedback delay: wet[n] = s[n - d] + feedback * wet[n - d]; out = s + mix * wet.
// With loop set the delay line wraps round the buffer until the tail has died away, so
// the echoes of the end land on the start just as they would on a repeat.
void echo(Signal& s, double delaySeconds, double feedback, double mix, bool loop = false);

// Adds src into dst from atSeconds. Past the end it is dropped, or with wrap it continues
// from the start, which is how a loop's last notes ring into its first beat.
void mix(Signal& dst, const Signal& src, double atSeconds, double gain = 1.0,
         bool wrap = false);

struct Stereo {
  Signal left, right;
  explicit Stereo(int frames) : left(frames, 0.0f), right(frames, 0.0f) {}
};

// Equal-power pan: -1 is left, 0 centre, +1 right.
void mixPanned(Stereo& dst, const Signal& src, double atSeconds, double gain, double pan,
               bool wrap = false);

float softLimit(float x, float knee);

struct Sound {
  std::string name;
  int channels = 1;
  std::vector<float> samples;  // Interleaved when stereo.
  bool loop = false;
  // Loops only: the repeating unit (a beat, a tick), which the loop holds a whole number of.
  int cycleFrames = 0;

  int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
  double seconds() const { return secondsFor(frames()); }
};

Sound monoSound(std::string name, Signal s);
Sound stereoSound(std::string name, const Stereo& s);
Sound loopSound(Sound sound, int cycleFrames);

// Final polish before writing: removes DC, fades one-shot tails so a cut never clicks,
// drives peaks gently into the soft limiter and normalises to kPeak.
void master(Sound& sound);

}  // namespace sfx
