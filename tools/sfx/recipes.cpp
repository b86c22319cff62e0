// Every sound the game ships, one function each, built from the pieces in synth.h.
// Times are in seconds, pitches in MIDI note numbers (60 = middle C) or Hz.

#include "sfx/recipes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <system_error>

#include "sfx/wav.h"

namespace sfx {
namespace {

// ---- Instruments -------------------------------------------------------------------------

Osc osc(Wave wave, double hz) {
  Osc o;
  o.wave = wave;
  o.pitch.hz = hz;
  return o;
}

Osc sweep(Wave wave, double fromHz, double toHz, double seconds) {
  Osc o = osc(wave, fromHz);
  o.pitch.glideToHz = toHz;
  o.pitch.glideSeconds = seconds;
  return o;
}

Osc noiseOsc(std::uint32_t seed) {
  Osc o = osc(Wave::Noise, 0.0);
  o.seed = seed;
  return o;
}

// A hit: instant-ish rise, exponential ring-out.
Signal hit(const Osc& o, double attack, double decay60) {
  Signal s = oscillate(o, framesFor(attack + decay60));
  applyStrike(s, attack, decay60);
  return s;
}

Signal held(const Osc& o, const Adsr& env, double gate) {
  Signal s = oscillate(o, framesFor(gate + env.release));
  applyAdsr(s, env, gate);
  return s;
}

// Noise limited to a band, struck like hit().
Signal noiseHit(std::uint32_t seed, double lowHz, double highHz, double attack, double decay60) {
  Signal s = oscillate(noiseOsc(seed), framesFor(attack + decay60));
  if (lowHz > 0.0) highPass(s, lowHz);
  if (highHz > 0.0) lowPass(s, highHz);
  applyStrike(s, attack, decay60);
  return s;
}

void layer(Signal& into, const Signal& part, double gain) {
  if (part.size() > into.size()) into.resize(part.size(), 0.0f);
  mix(into, part, 0.0, gain);
}

struct Partial {
  double ratio;
  double gain;
  double decay60;
};

// Metal and glass ring with partials that are not whole multiples of the fundamental, and
// the high ones die first; that mix is what separates a chime from an organ.
Signal struck(double hz, std::initializer_list<Partial> partials, double attack = 0.0008) {
  Signal out;
  for (const Partial& p : partials) {
    if (hz * p.ratio > 18000.0) continue;  // Above hearing for most, and near aliasing.
    Osc o = osc(Wave::Sine, hz * p.ratio);
    o.startPhase = 0.25 * p.ratio;  // Spread the starts so partials do not all peak at once.
    layer(out, hit(o, attack, p.decay60), p.gain);
  }
  return out;
}

Signal bell(double hz, double length) {
  return struck(hz, {{1.0, 1.0, length},
                     {2.0, 0.5, length * 0.7},
                     {3.01, 0.28, length * 0.45},
                     {4.17, 0.2, length * 0.32},
                     {5.43, 0.11, length * 0.22},
                     {6.79, 0.06, length * 0.15}});
}

// A soft glass ping, the grains of shimmer.
Signal sparkle(double hz, double length) {
  return struck(hz, {{1.0, 1.0, length}, {2.76, 0.25, length * 0.4}}, 0.002);
}

// Bright pulse lead with a triangle an octave down for body.
Signal lead(double hz, double gate, double vibratoCents = 0.0, double release = 0.09) {
  Osc top = osc(Wave::Square, hz);
  top.pulseWidth = 0.3;
  top.pitch.vibratoHz = 5.5;
  top.pitch.vibratoCents = vibratoCents;
  top.pitch.vibratoDelay = 0.12;
  Osc body = top;
  body.wave = Wave::Triangle;
  body.pitch.hz = hz * 0.5;
  const Adsr env{0.004, 0.09, 0.55, release};
  Signal s = held(top, env, gate);
  layer(s, held(body, env, gate), 0.6);
  lowPass(s, 5200.0);
  return s;
}

// Two saws a few cents apart; the opening filter gives the "bwah" of a horn section.
Signal brass(double hz, double gate, double release) {
  const Adsr env{0.025, 0.18, 0.75, release};
  Signal s;
  for (const double cents : {-7.0, 7.0}) {
    Osc o = osc(Wave::Saw, hz * std::pow(2.0, cents / 1200.0));
    o.pitch.vibratoHz = 5.2;
    o.pitch.vibratoCents = 14.0;
    o.pitch.vibratoDelay = 0.3;
    layer(s, held(o, env, gate), 0.5);
  }
  lowPassSweep(s, 700.0, 4200.0);
  return s;
}

Signal bass(double hz, double gate) {
  const Adsr env{0.004, 0.12, 0.45, 0.08};
  Signal s = held(osc(Wave::Triangle, hz), env, gate);
  layer(s, held(osc(Wave::Saw, hz), env, gate), 0.3);
  lowPass(s, 900.0);
  return s;
}

Signal kick(double gain = 1.0) {
  Signal s = hit(sweep(Wave::Sine, 140.0, 48.0, 0.07), 0.002, 0.22);
  applyGain(s, gain);
  return s;
}

double hz(double midiNote) { return midiHz(midiNote); }

// A fixed little generator so shimmer grains land in the same places on every build.
struct Dice {
  std::uint32_t state;
  double next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 16777216.0;
  }
};

// ---- One-shots ---------------------------------------------------------------------------

Sound buttonClick() {
  Signal out(framesFor(0.09), 0.0f);
  mix(out, hit(sweep(Wave::Sine, 1900.0, 950.0, 0.02), 0.0008, 0.035), 0.0, 0.6);
  mix(out, hit(sweep(Wave::Triangle, 430.0, 300.0, 0.03), 0.001, 0.05), 0.0, 0.5);
  mix(out, noiseHit(11, 3000.0, 0.0, 0.0003, 0.006), 0.0, 0.35);
  echo(out, 0.017, 0.2, 0.15);
  return monoSound({}, out);
}

Sound reelStop() {
  Signal out(framesFor(0.5), 0.0f);
  mix(out, hit(sweep(Wave::Sine, 150.0, 52.0, 0.09), 0.002, 0.22), 0.0, 1.0);
  mix(out, hit(sweep(Wave::Triangle, 95.0, 60.0, 0.08), 0.002, 0.15), 0.0, 0.4);
  mix(out, noiseHit(23, 120.0, 900.0, 0.001, 0.05), 0.0, 0.5);
  // The reel's metal frame answering the knock.
  mix(out, struck(1170.0, {{1.0, 1.0, 0.35}, {2.41, 0.5, 0.25}, {3.9, 0.3, 0.18}}), 0.004,
      0.22);
  echo(out, 0.045, 0.2, 0.15);
  return monoSound({}, out);
}

// One coin striking another.
Signal clink(double base, double length) {
  return struck(base, {{1.0, 1.0, length},
                       {1.003, 0.5, length},  // A near twin that beats against it.
                       {2.0, 0.35, length * 0.7},
                       {2.76, 0.32, length * 0.5},
                       {5.4, 0.14, length * 0.25},
                       {8.93, 0.07, length * 0.15}});
}

// A heavy wooden lid thrown back: a low knock and the thud of the wood.
void lidThrown(Signal& out) {
  mix(out, hit(sweep(Wave::Triangle, 180.0, 90.0, 0.06), 0.002, 0.16), 0.0, 0.7);
  mix(out, noiseHit(67, 90.0, 1400.0, 0.002, 0.09), 0.0, 0.6);
}

Sound coin() {
  Signal out(framesFor(0.75), 0.0f);
  mix(out, clink(hz(95), 0.14), 0.0, 0.55);  // B6
  mix(out, noiseHit(31, 5000.0, 0.0, 0.0003, 0.01), 0.0, 0.3);
  mix(out, clink(hz(100), 0.5), 0.075, 0.8);  // E7
  mix(out, noiseHit(37, 5000.0, 0.0, 0.0003, 0.012), 0.075, 0.3);
  echo(out, 0.11, 0.25, 0.2);
  return monoSound({}, out);
}

// Coins streaming into the balance: a spill of small clinks, quick at first and thinning out
// as the last coins land, each on one of a few bright notes.
Sound coinStream() {
  Signal out(framesFor(2.4), 0.0f);
  const std::array<double, 5> notes{91, 96, 94, 100, 98};  // G6 C7 A#6 E7 D7
  constexpr int kCoins = 26;
  double at = 0.0;
  for (int i = 0; i < kCoins; ++i) {
    const double gain = 1.0 - 0.6 * i / kCoins;
    mix(out, clink(hz(notes[static_cast<size_t>(i * 3 % 5)]), 0.12), at, 0.3 * gain);
    mix(out, noiseHit(static_cast<std::uint32_t>(101 + i), 5000.0, 0.0, 0.0003, 0.008), at, 0.14 * gain);
    at += 0.045 + 0.002 * i;
  }
  echo(out, 0.09, 0.2, 0.18);
  return monoSound({}, out);
}

Sound lineWin() {
  Signal out(framesFor(1.1), 0.0f);
  const std::array<double, 4> notes{72, 76, 79, 84};  // C5 E5 G5 C6
  for (size_t i = 0; i < notes.size(); ++i) {
    const bool last = i + 1 == notes.size();
    const double at = 0.075 * static_cast<double>(i);
    mix(out, lead(hz(notes[i]), last ? 0.3 : 0.09, last ? 25.0 : 0.0, last ? 0.3 : 0.1), at,
        0.5);
    mix(out, sparkle(hz(notes[i] + 12), 0.25), at, 0.12);
  }
  echo(out, 0.13, 0.3, 0.3);
  return monoSound({}, out);
}

Sound bigWin() {
  Stereo out(framesFor(3.6));
  const double step = 0.065;
  struct Run {
    double at;
    double root;
  };
  // Three climbing arpeggios (C, F, G), each one a step higher than the last.
  for (const Run run : {Run{0.0, 60}, Run{0.6, 65}, Run{1.2, 67}}) {
    const std::array<double, 7> intervals{0, 4, 7, 12, 16, 19, 24};
    for (size_t i = 0; i < intervals.size(); ++i) {
      const double pan = (i % 2 == 0) ? -0.45 : 0.45;
      mixPanned(out, lead(hz(run.root + intervals[i]), 0.08), run.at + step * i, 0.32, pan);
    }
    mixPanned(out, bass(hz(run.root - 24), 0.5), run.at, 0.55, 0.0);
    mixPanned(out, kick(), run.at, 0.45, 0.0);
  }
  // The landing chord, held, with the top voice singing over it.
  const double land = 1.85;
  const std::array<double, 5> chord{48, 55, 60, 64, 67};
  for (size_t i = 0; i < chord.size(); ++i) {
    const double pan = -0.6 + 0.3 * static_cast<double>(i);
    mixPanned(out, brass(hz(chord[i]), 1.1, 0.6), land, 0.22, pan);
  }
  mixPanned(out, lead(hz(84), 1.1, 30.0, 0.6), land, 0.35, 0.1);
  mixPanned(out, bass(hz(36), 1.2), land, 0.6, 0.0);
  mixPanned(out, kick(), land, 0.6, 0.0);
  // A cymbal-like sizzle swelling under the chord.
  Signal sizzle = oscillate(noiseOsc(41), framesFor(1.7));
  highPass(sizzle, 6000.0);
  applyStrike(sizzle, 0.03, 1.6);
  mixPanned(out, sizzle, land, 0.25, -0.2);
  mixPanned(out, sizzle, land + 0.013, 0.25, 0.2);
  // Shimmer: glass pings from the C major pentatonic scattered over the whole fanfare.
  Dice rng{7};
  const std::array<double, 5> pentatonic{0, 2, 4, 7, 9};
  for (int i = 0; i < 44; ++i) {
    const double at = 0.2 + 3.0 * rng.next();
    const double note = 96 + pentatonic[static_cast<size_t>(rng.next() * 5) % 5] +
                        (rng.next() < 0.3 ? 12 : 0);
    mixPanned(out, sparkle(hz(note), 0.3), at, 0.06, rng.next() * 2.0 - 1.0);
  }
  echo(out.left, 0.15, 0.3, 0.25);
  echo(out.right, 0.2, 0.3, 0.25);
  return stereoSound({}, out);
}

// The three chimes climb a C major triad, and each one adds a grace note, so a third
// scatter symbol sounds bigger than the first.
Sound scatter(int level) {
  Signal out(framesFor(1.4), 0.0f);
  const std::array<double, 3> tops{84, 88, 91};  // C6 E6 G6
  const double top = tops[static_cast<size_t>(level - 1)];
  const std::array<double, 3> graces{-12, -5, -8};
  double at = 0.0;
  for (int i = 0; i < level; ++i) {
    mix(out, bell(hz(top + graces[static_cast<size_t>(i)]), 0.5), at, 0.35);
    at += 0.055;
  }
  mix(out, bell(hz(top), 1.2), at, 0.7);
  mix(out, sparkle(hz(top + 12), 0.5), at + 0.03, 0.15);
  mix(out, sparkle(hz(top + 19), 0.4), at + 0.07, 0.1);
  echo(out, 0.16, 0.35, 0.3);
  return monoSound({}, out);
}

Sound scatter1() { return scatter(1); }
Sound scatter2() { return scatter(2); }
Sound scatter3() { return scatter(3); }

Sound cardFlip() {
  Signal out(framesFor(0.22), 0.0f);
  Signal swish = held(noiseOsc(53), Adsr{0.03, 0.05, 0.3, 0.08}, 0.06);
  highPass(swish, 700.0);
  lowPassSweep(swish, 1500.0, 7000.0);
  mix(out, swish, 0.0, 1.0);
  // The card landing flat.
  mix(out, noiseHit(59, 200.0, 2500.0, 0.0005, 0.03), 0.11, 0.5);
  mix(out, hit(osc(Wave::Triangle, 240.0), 0.0005, 0.03), 0.11, 0.25);
  return monoSound({}, out);
}

Sound wheelTick() {
  Signal out(framesFor(0.045), 0.0f);
  mix(out, hit(sweep(Wave::Sine, 3400.0, 2600.0, 0.01), 0.0003, 0.012), 0.0, 0.5);
  mix(out, hit(osc(Wave::Triangle, 1250.0), 0.0005, 0.02), 0.0, 0.5);
  mix(out, noiseHit(61, 4000.0, 0.0, 0.0002, 0.004), 0.0, 0.4);
  lowPass(out, 9000.0);
  return monoSound({}, out);
}

Sound levelUp() {
  Signal out(framesFor(1.7), 0.0f);
  struct Step {
    double at, note, gate;
  };
  // Up a C major arpeggio, a lift through F, and a held top C.
  const std::array<Step, 7> tune{Step{0.0, 67, 0.07}, Step{0.08, 72, 0.07},
                                 Step{0.16, 76, 0.07}, Step{0.24, 79, 0.12},
                                 Step{0.4, 77, 0.07},  Step{0.48, 81, 0.07},
                                 Step{0.56, 84, 0.6}};
  for (const Step& s : tune) {
    const bool last = s.note == 84;
    mix(out, lead(hz(s.note), s.gate, last ? 28.0 : 0.0, last ? 0.4 : 0.08), s.at, 0.45);
  }
  mix(out, bass(hz(48), 0.32), 0.0, 0.5);
  mix(out, bass(hz(53), 0.14), 0.4, 0.5);
  mix(out, bass(hz(48), 0.6), 0.56, 0.55);
  const Adsr pad{0.04, 0.2, 0.7, 0.4};
  for (const double n : {76.0, 79.0}) {
    mix(out, held(osc(Wave::Triangle, hz(n)), pad, 0.55), 0.56, 0.15);
  }
  double at = 0.6;
  for (const double n : {96.0, 100.0, 103.0, 108.0}) {
    mix(out, sparkle(hz(n), 0.35), at, 0.1);
    at += 0.07;
  }
  echo(out, 0.14, 0.35, 0.3);
  return monoSound({}, out);
}

// The lid flies open on a spill of coins and a bright climb up a C major arpeggio.
Sound chestTreasure() {
  Signal out(framesFor(1.4), 0.0f);
  lidThrown(out);
  Dice rng{71};
  for (int i = 0; i < 9; ++i) {
    const double at = 0.06 + 0.05 * i + 0.03 * rng.next();
    mix(out, clink(hz(93 + 7 * rng.next()), 0.12 + 0.2 * rng.next()), at, 0.28);
  }
  const std::array<double, 4> climb{79, 84, 88, 91};  // G5 C6 E6 G6
  for (size_t i = 0; i < climb.size(); ++i) {
    const double at = 0.12 + 0.07 * static_cast<double>(i);
    mix(out, bell(hz(climb[i]), i + 1 == climb.size() ? 0.9 : 0.35), at, 0.3);
  }
  mix(out, sparkle(hz(103), 0.5), 0.4, 0.12);
  echo(out, 0.12, 0.3, 0.25);
  return monoSound({}, out);
}

// The lid opens on nothing: a hollow knock, a puff of dust and two falling notes.
Sound chestEmpty() {
  Signal out(framesFor(1.1), 0.0f);
  lidThrown(out);
  mix(out, hit(osc(Wave::Sine, 110.0), 0.003, 0.35), 0.02, 0.5);  // the empty box answering
  Signal dust = held(noiseOsc(73), Adsr{0.05, 0.1, 0.4, 0.2}, 0.15);
  lowPass(dust, 1800.0);
  mix(out, dust, 0.05, 0.25);
  mix(out, lead(hz(62), 0.16, 0.0, 0.1), 0.22, 0.35);
  Signal fall = lead(hz(57), 0.34, 18.0, 0.25);
  mix(out, fall, 0.42, 0.35);
  lowPass(out, 3800.0);
  echo(out, 0.14, 0.25, 0.2);
  return monoSound({}, out);
}

// The wild show's fairy dust: a rush of air, a harp-like run up the pentatonic scale and a
// shimmer of glass that rings out over the reels.
Sound fairyMagic() {
  Signal out(framesFor(2.3), 0.0f);
  Signal air = held(noiseOsc(83), Adsr{0.35, 0.2, 0.4, 0.5}, 0.5);
  highPass(air, 900.0);
  lowPassSweep(air, 1200.0, 6500.0);
  mix(out, air, 0.0, 0.18);
  // C major pentatonic from G5 to C8, each step a little quicker than the last.
  const std::array<double, 5> scale{0, 2, 4, 7, 9};
  double at = 0.05, step = 0.075;
  for (int i = 0; i < 14; ++i) {
    const double note = 79 + 12 * ((i + 3) / 5) + scale[static_cast<size_t>((i + 3) % 5)] - 12;
    mix(out, sparkle(hz(note), 0.45), at, 0.32);
    mix(out, bell(hz(note - 12), 0.35), at, 0.12);
    at += step;
    step *= 0.93;
  }
  for (const double n : {96.0, 100.0, 103.0}) mix(out, bell(hz(n), 1.5), at, 0.34);
  Dice rng{97};
  for (int i = 0; i < 16; ++i) {
    const double when = at + 0.05 + 1.1 * rng.next();
    const double note = 96 + scale[static_cast<size_t>(rng.next() * 5) % 5] + 12 * (rng.next() < 0.4 ? 1 : 0);
    mix(out, sparkle(hz(note), 0.35), when, 0.2 * (1.2 - (when - at) / 1.2));
  }
  echo(out, 0.13, 0.4, 0.35);
  return monoSound({}, out);
}

// A right guess at the card table: a quick climb of bells to a held E over a soft lead.
Sound cardWin() {
  Signal out(framesFor(0.9), 0.0f);
  const std::array<double, 3> notes{79, 84, 88};  // G5 C6 E6
  for (size_t i = 0; i < notes.size(); ++i) {
    const bool last = i + 1 == notes.size();
    const double at = 0.06 * static_cast<double>(i);
    mix(out, bell(hz(notes[i]), last ? 0.7 : 0.25), at, 0.4);
    mix(out, lead(hz(notes[i] - 12), last ? 0.22 : 0.05, last ? 20.0 : 0.0, last ? 0.25 : 0.06), at, 0.22);
  }
  mix(out, sparkle(hz(100), 0.35), 0.14, 0.12);
  mix(out, sparkle(hz(103), 0.3), 0.19, 0.1);
  echo(out, 0.11, 0.28, 0.25);
  return monoSound({}, out);
}

// A wrong guess: a muted horn note, then a second that sags a fourth as its filter closes.
Sound cardLose() {
  Signal out(framesFor(1.0), 0.0f);
  mix(out, brass(hz(55), 0.16, 0.08), 0.0, 0.4);  // G3
  Signal sag = held(sweep(Wave::Saw, hz(54), hz(49), 0.45), Adsr{0.02, 0.15, 0.7, 0.25}, 0.42);
  lowPassSweep(sag, 1800.0, 380.0);
  mix(out, sag, 0.22, 0.5);
  mix(out, hit(sweep(Wave::Sine, 120.0, 58.0, 0.1), 0.003, 0.25), 0.22, 0.35);
  echo(out, 0.13, 0.2, 0.15);
  return monoSound({}, out);
}

// ---- Loops -------------------------------------------------------------------------------
// Everything in a loop is circular: notes that run past the end wrap to the start, and
// continuous tones have a whole number of cycles in the loop, so repeats never click.

Sound reelSpin() {
  const int tickFrames = 2800;  // About 16 symbols passing a second.
  const int frames = tickFrames * 16;
  const double tickHz = loopHz(static_cast<double>(kSampleRate) / tickFrames, frames);

  Signal out(frames, 0.0f);
  Signal hum = oscillate(osc(Wave::Saw, loopHz(70.0, frames)), frames);
  lowPass(hum, 400.0, true);
  applyTremolo(hum, tickHz, 0.3);
  mix(out, hum, 0.0, 0.35);
  mix(out, oscillate(osc(Wave::Triangle, loopHz(141.0, frames)), frames), 0.0, 0.12);

  Signal whirr = oscillate(noiseOsc(71), frames);
  highPass(whirr, 300.0, true);
  lowPass(whirr, 1500.0, true);
  applyTremolo(whirr, tickHz, 0.6);
  mix(out, whirr, 0.0, 0.4);

  Dice rng{3};
  for (int k = 0; k < 16; ++k) {
    const double at = secondsFor(k * tickFrames);
    const double accent = 0.85 + 0.15 * rng.next();  // No two ticks quite alike.
    mix(out, noiseHit(100 + k, 2000.0, 0.0, 0.0005, 0.02), at, 0.35 * accent, true);
    mix(out, hit(osc(Wave::Sine, 2200.0), 0.0005, 0.025), at, 0.2 * accent, true);
    mix(out, hit(osc(Wave::Triangle, 300.0), 0.001, 0.04), at, 0.2, true);
  }
  echo(out, 0.021, 0.2, 0.2, true);
  return loopSound(monoSound({}, out), tickFrames);
}

// An endless rise: octave-spaced tones all gliding up one octave per loop, faded in at the
// bottom and out at the top, so after one loop the set of tones is where it began
// (a Shepard tone). Over it a pulse beats and a low thump keeps time.
Sound anticipation() {
  const int pulseFrames = 5880;  // 7.5 pulses a second.
  const int frames = pulseFrames * 18;
  const double loopSeconds = secondsFor(frames);
  const int octaves = 6;
  const double baseHz = 50.0;

  Signal rise(frames, 0.0f);
  double phase = 0.0;  // Each tone starts where the one below it ends, phase and all.
  for (int k = 0; k < octaves; ++k) {
    const double f0 = baseHz * std::pow(2.0, k);
    const double travel = f0 * loopSeconds / std::log(2.0);  // Cycles run in one loop.
    for (int i = 0; i < frames; ++i) {
      const double u = static_cast<double>(i) / frames;
      const double p = phase + travel * (std::pow(2.0, u) - 1.0);
      const double position = (k + u) / octaves;
      const double weight = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * position);
      const double w = 2.0 * std::numbers::pi * p;
      rise[i] += static_cast<float>(weight * (std::sin(w) + 0.25 * std::sin(3.0 * w)));
    }
    phase += travel;
    phase -= std::floor(phase);
  }
  applyTremolo(rise, loopHz(7.5, frames), 0.7);

  Signal out(frames, 0.0f);
  mix(out, rise, 0.0, 0.3);

  Signal hiss = oscillate(noiseOsc(83), frames);
  highPass(hiss, 2000.0, true);
  lowPass(hiss, 8000.0, true);
  applyTremolo(hiss, loopHz(7.5, frames), 0.9);
  mix(out, hiss, 0.0, 0.08);

  for (int beat = 0; beat < 6; ++beat) {
    const double at = secondsFor(beat * pulseFrames * 3);
    mix(out, kick(), at, 0.45, true);
    mix(out, hit(sweep(Wave::Sine, 90.0, 45.0, 0.1), 0.002, 0.2), at + 0.13, 0.2, true);
  }
  echo(out, secondsFor(pulseFrames * 3 / 2), 0.3, 0.2, true);
  return loopSound(monoSound({}, out), pulseFrames);
}

// Four bars at 150 beats a minute over C, Am, F, G: a walking bass on the beats, chord
// stabs on the off-beats, a skipping tune on top and light drums.
Sound wheelMusic() {
  const int beatFrames = 17640;
  const int beatsPerBar = 4;
  const int bars = 4;
  const int frames = beatFrames * beatsPerBar * bars;
  const double beat = secondsFor(beatFrames);
  Stereo band(frames);
  Stereo tune(frames);

  struct Bar {
    double root;
    std::array<double, 3> chord;
  };
  const std::array<Bar, 4> progression{Bar{48, {60, 64, 67}}, Bar{45, {57, 60, 64}},
                                       Bar{41, {57, 60, 65}}, Bar{43, {55, 59, 62}}};
  const std::array<double, 4> walk{0, 7, 12, 7};  // Root, fifth, octave, fifth.
  for (int b = 0; b < bars; ++b) {
    const Bar& bar = progression[static_cast<size_t>(b)];
    for (int q = 0; q < beatsPerBar; ++q) {
      const double at = beat * (b * beatsPerBar + q);
      mixPanned(band, bass(hz(bar.root + walk[static_cast<size_t>(q)]), beat * 0.7), at, 0.55,
                0.0, true);
      for (const double n : bar.chord) {
        mixPanned(band, hit(osc(Wave::Triangle, hz(n)), 0.003, 0.18), at + beat * 0.5, 0.09,
                  -0.35, true);
      }
      if (q % 2 == 0) {
        mixPanned(band, kick(), at, 0.5, 0.0, true);
      } else {
        Signal snare = noiseHit(200 + b * 4 + q, 800.0, 5000.0, 0.001, 0.12);
        layer(snare, hit(osc(Wave::Triangle, 190.0), 0.001, 0.08), 0.5);
        mixPanned(band, snare, at, 0.22, 0.1, true);
      }
      mixPanned(band, noiseHit(300 + b * 4 + q, 7000.0, 0.0, 0.0005, 0.035), at + beat * 0.5,
                0.12, 0.4, true);
    }
  }

  struct Note {
    double midi, beats;
  };
  // One phrase per bar, each four beats long, ending on D so it leads back to the first E.
  const std::array<Note, 27> melody{
      Note{76, .5}, {79, .5}, {81, .5}, {79, .5}, {76, 1}, {72, .5}, {74, .5},
      Note{76, .5}, {72, .5}, {69, 1},  {72, .5}, {76, .5}, {74, 1},
      Note{77, .5}, {81, .5}, {84, .5}, {81, .5}, {79, 1}, {77, .5}, {76, .5},
      Note{74, .5}, {76, .5}, {79, .5}, {83, .5}, {81, .5}, {79, .5}, {74, 1}};
  double at = 0.0;
  for (const Note& n : melody) {
    const double len = n.beats * beat;
    mixPanned(tune, lead(hz(n.midi), len * 0.75, n.beats >= 1.0 ? 14.0 : 0.0), at, 0.3, 0.2,
              true);
    at += len;
  }
  // Echoes a dotted eighth on the left and an eighth on the right bounce the tune around.
  echo(tune.left, beat * 0.75, 0.3, 0.3, true);
  echo(tune.right, beat * 0.5, 0.3, 0.3, true);
  for (int i = 0; i < frames; ++i) {
    band.left[i] += tune.left[i];
    band.right[i] += tune.right[i];
  }
  return loopSound(stereoSound({}, band), beatFrames);
}

constexpr std::array kRecipes{
    Recipe{"button_click", buttonClick}, Recipe{"reel_spin", reelSpin},
    Recipe{"reel_stop", reelStop},       Recipe{"coin", coin},
    Recipe{"line_win", lineWin},         Recipe{"big_win", bigWin},
    Recipe{"scatter1", scatter1},        Recipe{"scatter2", scatter2},
    Recipe{"scatter3", scatter3},        Recipe{"anticipation", anticipation},
    Recipe{"card_flip", cardFlip},       Recipe{"wheel_tick", wheelTick},
    Recipe{"level_up", levelUp},         Recipe{"wheel_music", wheelMusic},
    Recipe{"chest_treasure", chestTreasure}, Recipe{"chest_empty", chestEmpty},
    Recipe{"card_win", cardWin},         Recipe{"card_lose", cardLose},
    Recipe{"fairy_magic", fairyMagic},   Recipe{"coin_stream", coinStream},
};

}  // namespace

std::span<const Recipe> recipes() { return kRecipes; }

std::optional<Sound> makeSound(std::string_view name) {
  for (const Recipe& r : kRecipes) {
    if (r.name == name) {
      Sound sound = r.make();
      sound.name = std::string(name);
      master(sound);
      return sound;
    }
  }
  return std::nullopt;
}

std::string writeAllSounds(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return "cannot create " + dir.string() + ": " + ec.message();
  for (const Recipe& r : kRecipes) {
    const auto sound = makeSound(r.name);
    const auto path = dir / (std::string(r.name) + ".wav");
    if (!sound || !writeWav(path, *sound)) return "cannot write " + path.string();
  }
  return {};
}

}  // namespace sfx
