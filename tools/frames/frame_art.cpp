/*
 * Builds animated pictures as SVG text, one string per frame, and writes them out as numbered
 * files. writeAllFrames asks allSequences for the whole set; that reads the machine descriptions,
 * turns the symbol pictures they name into highlight loops and adds the shared win text, booster,
 * fairy, wizard and chest frames. The builders here compute each frame from its index and the
 * frame count, so frames do not depend on one another. Errors travel up as text, and an empty text
 * means success.
 */
#include "frames/frame_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>

#include <nlohmann/json.hpp>

#include "frames/character_art.h"
#include "frames/chest_art.h"
#include "frames/svg_kit.h"

namespace frames {

namespace {

constexpr double kPi = std::numbers::pi;

// A rounded rectangle as a convex polygon, corners sampled.
std::vector<P> roundedPolygon(double x0, double y0, double x1, double y1, double r) {
  // Corners run top right, bottom right, bottom left, top left, each sampled at five angles, 20
  // points in all. That is clockwise on screen, the order clipPolygon needs from its clip.
  std::vector<P> out;
  const P centres[4] = {{x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
  for (int c = 0; c < 4; ++c)
    for (int s = 0; s <= 4; ++s) {
      const double a = (-90 + 90 * c + 22.5 * s) * kPi / 180;
      out.push_back({centres[c].x + r * std::cos(a), centres[c].y + r * std::sin(a)});
    }
  return out;
}

// Sutherland-Hodgman: `subject` clipped by the convex `clip` (clockwise in y-down space).
std::vector<P> clipPolygon(std::vector<P> subject, const std::vector<P>& clip) {
  for (size_t i = 0; i < clip.size() && !subject.empty(); ++i) {
    const P a = clip[i], b = clip[(i + 1) % clip.size()];
    // Zero or more on the inner side. For a top edge from (0, 0) to (10, 0), the point (5, 5)
    // below it gives 50, so inside; a counter-clockwise clip would flip the test.
    auto side = [&](P p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    std::vector<P> out;
    for (size_t j = 0; j < subject.size(); ++j) {
      const P p = subject[j], q = subject[(j + 1) % subject.size()];
      const double sp = side(p), sq = side(q);
      if (sp >= 0) out.push_back(p);
      if ((sp >= 0) != (sq >= 0)) {
        // The signs differ here, so the divisor cannot be zero. With sp = 30 and sq = -10, t is
        // 0.75, three quarters of the way from p to q.
        const double t = sp / (sp - sq);
        out.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
      }
    }
    subject = std::move(out);
  }
  return subject;
}

// The source's gradients go up into the frame's one <defs>; the rest is drawn in place.
void splitDefs(std::string body, std::string& defs, std::string& shapes) {
  size_t at;
  // Erasing each block lets the search restart from the front. A block without its closing tag
  // would be found again forever, so it ends the loop and stays in the shapes.
  while ((at = body.find("<defs>")) != std::string::npos) {
    const size_t end = body.find("</defs>", at);
    if (end == std::string::npos) break;
    defs += body.substr(at + 6, end - at - 6);
    body.erase(at, end + 7 - at);
  }
  shapes = std::move(body);
}

// --- path letters: centre lines on a 100-unit-high box, y down ---

struct Glyph {
  double width;
  // Absolute M, L and C commands with x y pairs. wordsPath shifts the first of every two numbers,
  // so H, V, A or relative commands would come out wrong.
  const char* d;
};

// Capitals only, and not the whole alphabet. A character without an entry draws nothing and has no
// width, though it still takes a letter gap, so a new text may need new glyphs.
const std::map<char, Glyph>& glyphs() {
  static const std::map<char, Glyph> g = {
      {'A', {64, "M0 100 L32 0 L64 100 M13 62 L51 62"}},
      {'B', {58, "M0 50 L0 0 L30 0 C56 0 56 50 30 50 L0 50 L0 100 L34 100 C62 100 62 50 32 50"}},
      {'C', {60, "M60 18 C50 2 36 0 30 0 C8 0 0 26 0 50 C0 78 12 100 32 100 C44 100 54 94 60 82"}},
      {'E', {54, "M54 0 L0 0 L0 100 L54 100 M0 50 L42 50"}},
      {'G', {62, "M60 18 C50 2 36 0 30 0 C8 0 0 26 0 50 C0 78 12 100 32 100 C48 100 62 92 62 74 L62 58 L36 58"}},
      {'I', {0, "M0 0 L0 100"}},
      {'J', {48, "M48 0 L48 70 C48 92 38 100 24 100 C10 100 0 92 0 76"}},
      {'K', {56, "M0 0 L0 100 M56 0 L0 62 M20 40 L58 100"}},
      {'L', {50, "M0 0 L0 100 L50 100"}},
      {'M', {74, "M0 100 L0 0 L37 64 L74 0 L74 100"}},
      {'N', {60, "M0 100 L0 0 L60 100 L60 0"}},
      {'O', {64, "M32 0 C50 0 64 22 64 50 C64 78 50 100 32 100 C14 100 0 78 0 50 C0 22 14 0 32 0"}},
      {'P', {56, "M0 100 L0 0 L30 0 C58 0 58 54 30 54 L0 54"}},
      {'R', {58, "M0 100 L0 0 L30 0 C58 0 58 52 30 52 L0 52 M28 52 L58 100"}},
      {'S', {56, "M56 16 C48 2 38 0 28 0 C10 0 2 12 2 26 C2 56 56 42 56 74 C56 92 44 100 28 100 C14 100 4 94 0 84"}},
      {'T', {60, "M0 0 L60 0 M30 0 L30 100"}},
      {'U', {60, "M0 0 L0 64 C0 90 14 100 30 100 C46 100 60 90 60 64 L60 0"}},
      {'V', {64, "M0 0 L32 100 L64 0"}},
      {'W', {84, "M0 0 L18 100 L42 30 L66 100 L84 0"}},
  };
  return g;
}

// Measured between centre lines. The widest stroke drawn on them is 26, so two upright strokes
// keep 34 - 26 = 8 units clear.
constexpr double kLetterGap = 34;
constexpr double kSpace = 40;

// wordsPath must advance in the same way, because winTextFrames centres the path by this width.
// "BIG WIN" has 264 of glyphs, six gaps of 34 and 6 for the space: 474.
double wordsWidth(std::string_view words) {
  double w = 0;
  bool first = true;
  for (char ch : words) {
    if (!first) w += kLetterGap;
    first = false;
    // The gaps on both sides of a space are added as for a letter, so neighbours end up 34 + 6 +
    // 34 = 74 apart, 40 more than usual.
    if (ch == ' ') w += kSpace - kLetterGap;
    else if (auto it = glyphs().find(ch); it != glyphs().end()) w += it->second.width;
  }
  return w;
}

// Every letter's strokes as one path, in the text's own units.
std::string wordsPath(std::string_view words) {
  std::string d;
  double x = 0;
  bool first = true;
  for (char ch : words) {
    if (!first) x += kLetterGap;
    first = false;
    if (ch == ' ') {
      x += kSpace - kLetterGap;
      continue;
    }
    auto it = glyphs().find(ch);
    if (it == glyphs().end()) continue;
    // Shift the glyph's x coordinates: every number after a command letter pairs as x y.
    std::string_view src = it->second.d;
    bool isX = true;
    size_t i = 0;
    while (i < src.size()) {
      const char c = src[i];
      if (std::isalpha(static_cast<unsigned char>(c))) {
        d += c;
        isX = true;
        ++i;
      } else if (c == ' ') {
        d += ' ';
        ++i;
      } else {
        size_t end = i;
        while (end < src.size() && src[end] != ' ' && !std::isalpha(static_cast<unsigned char>(src[end]))) ++end;
        const double v = std::stod(std::string(src.substr(i, end - i)));
        d += num(isX ? v + x : v);
        isX = !isX;
        i = end;
      }
    }
    d += ' ';
    x += it->second.width;
  }
  return d;
}

std::string frameName(size_t i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "frame%02zu.svg", i);
  return buf;
}

std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // An unreadable file looks the same as an empty one. allSequences reports both: the JSON parser
  // rejects empty text, and svgBody finds no picture in it.
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

const std::vector<WinText>& winTexts() {
  static const std::vector<WinText> texts = {
      {"frames/WinText/nice_win", "NICE WIN"}, {"frames/WinText/great_win", "GREAT WIN"},
      {"frames/WinText/big_win", "BIG WIN"},   {"frames/WinText/mega_win", "MEGA WIN"},
      {"frames/WinText/jackpot", "JACKPOT"},
  };
  return texts;
}

std::string svgBody(std::string_view svg) {
  const size_t open = svg.find("<svg");
  if (open == std::string_view::npos) return {};
  const size_t start = svg.find('>', open);
  const size_t end = svg.rfind("</svg>");
  if (start == std::string_view::npos || end == std::string_view::npos || end < start) return {};
  return std::string(svg.substr(start + 1, end - start - 1));
}

std::vector<std::string> highlightFrames(std::string_view symbolSvg, int count) {
  std::string sourceDefs, shapes;
  splitDefs(svgBody(symbolSvg), sourceDefs, shapes);
  std::vector<std::string> out;
  for (int k = 0; k < count; ++k) {
    // Stops short of 1, because a frame at 1 would repeat frame 0 and show it twice in the loop.
    const double t = static_cast<double>(k) / count;
    const double pulse = 0.5 - 0.5 * std::cos(2 * kPi * t);
    const double s = 0.9 + 0.05 * pulse;
    // The source tile is taken to be 240 wide, so half runs from 108 at rest to 114 at the peak,
    // and lo and hi follow the scaled edges.
    const double half = 120 * s;
    const double lo = 128 - half, hi = 128 + half;

    // The shine crosses the tile in the first two thirds of the loop, then rests.
    const double sweep = t / 0.66;
    // The x + y value of the shine's middle line, as it moves along the diagonal. It goes from 60
    // short of the top-left corner's sum, 2 * lo, to 60 past the bottom-right's, 2 * hi. The band
    // spans c - w to c + w, so in frame 0 it is still off the tile.
    const double c = 2 * lo - 60 + (2 * (hi - lo) + 120) * sweep;
    const double w = 34;

    std::string svg = header(256, 256);
    svg += "<defs>\n" + sourceDefs;
    svg += "<linearGradient id=\"fxGold\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" + num(lo) +
           "\" x2=\"0\" y2=\"" + num(hi) + "\">" + goldStops() + "</linearGradient>\n";
    svg += "<linearGradient id=\"fxShine\" gradientUnits=\"userSpaceOnUse\" x1=\"" + num((c - w) / 2) +
           "\" y1=\"" + num((c - w) / 2) + "\" x2=\"" + num((c + w) / 2) + "\" y2=\"" + num((c + w) / 2) +
           "\">" + stops({{0, "#ffffff@0"}, {0.5, "#ffffff@0.55"}, {1, "#ffffff@0"}}) + "</linearGradient>\n";
    svg += "</defs>\n";

    // Glow behind the tile, swelling with the beat.
    for (int j = 3; j >= 0; --j) {
      // Strokes 8 wide set 6 apart overlap into a band from the tile's edge to 26 outside it, the
      // largest and faintest drawn first.
      const double gh = half + 4 + 6 * j;
      svg += "<rect x=\"" + num(128 - gh) + "\" y=\"" + num(128 - gh) + "\" width=\"" + num(2 * gh) +
             "\" height=\"" + num(2 * gh) + "\" rx=\"" + num(36 * s + 4 + 6 * j) +
             "\" fill=\"none\" stroke=\"#ffd966\" stroke-width=\"8\" stroke-opacity=\"" +
             num((0.34 - 0.07 * j) * (0.45 + 0.55 * pulse)) + "\"/>\n";
    }
    svg += "<g transform=\"translate(128 128) scale(" + num(s) + ") translate(-128 -128)\">\n" + shapes +
           "\n</g>\n";

    // With 12 frames, frame 7 has a sweep of 0.88 and frame 8 of 1.01, so frames 8 to 11 show no
    // shine.
    if (sweep < 1) {
      const double L = 400;
      const std::vector<P> band = {{(c - w) / 2 - L, (c - w) / 2 + L},
                                   {(c - w) / 2 + L, (c - w) / 2 - L},
                                   {(c + w) / 2 + L, (c + w) / 2 - L},
                                   {(c + w) / 2 - L, (c + w) / 2 + L}};
      // The inset of 6 keeps the shine off the ring, whose dark stroke reaches 2.5 inside the
      // tile's edge. An empty result means the band misses the tile.
      const auto inside = clipPolygon(band, roundedPolygon(lo + 6, lo + 6, hi - 6, hi - 6, 30 * s));
      if (inside.size() >= 3)
        svg += "<polygon points=\"" + points(inside) + "\" fill=\"url(#fxShine)\"/>\n";
    }

    // The gold ring: dark edge, gold, thin highlight.
    auto ring = [&](double grow, const std::string& stroke, double width, double opacity) {
      const double h = half + grow;
      svg += "<rect x=\"" + num(128 - h) + "\" y=\"" + num(128 - h) + "\" width=\"" + num(2 * h) +
             "\" height=\"" + num(2 * h) + "\" rx=\"" + num(36 * s + grow) + "\" fill=\"none\" stroke=\"" +
             stroke + "\" stroke-width=\"" + num(width) + "\" stroke-opacity=\"" + num(opacity) + "\"/>\n";
    };
    // The order matters: gold 6 wide over dark 9 wide on the same path leaves a dark rim of 1.5 on
    // both sides.
    ring(2, "#3d2204", 9, 0.85);
    ring(2, "url(#fxGold)", 6, 0.8 + 0.2 * pulse);
    ring(0.5, "#fff4c2", 1.5, 0.5 + 0.4 * pulse);

    svg += sparkle({lo + 10, lo + 10}, 14 * (0.4 + 0.6 * pulse), 0.5 + 0.5 * pulse);
    svg += sparkle({hi - 10, hi - 10}, 14 * (1 - 0.6 * pulse), 1 - 0.5 * pulse);
    svg += "</svg>\n";
    out.push_back(std::move(svg));
  }
  return out;
}

std::vector<std::string> winTextFrames(std::string_view words, bool jackpot, int count) {
  constexpr int kW = 720, kH = 240;
  const double textW = wordsWidth(words);
  // Fits the word into 600 of the 720 pixels, enlarging short ones by at most 1.3: "GREAT WIN" is
  // 720 units wide and gets 0.83, "BIG WIN" at 474 gets 1.27. The inner max keeps an empty text
  // from dividing by zero.
  const double fit = std::min(1.3, 600 / std::max(1.0, textW));
  const std::string d = wordsPath(words);
  const int hold = std::max(0, count - 10);  // the frames the player reads before the fade
  std::vector<std::string> out;
  for (int k = 0; k < count; ++k) {
    // With 40 frames hold is 30. The word grows from 0.35 to 1.15 by frame 5, settles to 1 at
    // frame 8, sways by 0.03 through frame 29, then rests. The first three pieces meet at frames 5
    // and 8; changing one constant alone would make the word jump there.
    double sc;
    if (k <= 5) sc = 0.35 + 0.8 * k / 5;
    else if (k <= 8) sc = 1.15 - 0.05 * (k - 5);
    else if (k < hold) sc = 1 + 0.03 * std::sin(2 * kPi * (k - 8) / 12);
    else sc = 1;
    sc *= fit;
    // Not tied to hold: glow, rays and sparkles go on moving in the last ten frames while the word
    // itself rests.
    const double beat = 0.5 + 0.5 * std::sin(2 * kPi * k / 12);
    // The shine runs across the letters twice while they are held.
    const double run = hold > 8 ? std::fmod(std::max(0.0, k - 6.0) / ((hold - 6) / 2.0), 1.0) : 1;
    // With hold at 30 one pass takes 12 frames, starting at frames 6 and 18. sx is the shine's
    // middle in letter units, from 80 before the first letter to 80 past the last; the gradient
    // uses the path's user space, so it scales with the word. A hold of 8 or less skips the
    // division, whose divisor would be zero at 6.
    const double sx = -80 + (textW + 160) * run;

    std::string svg = header(kW, kH);
    svg += "<defs>\n";
    svg += "<linearGradient id=\"fxTextGold\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"-8\" x2=\"0\" "
           "y2=\"108\">" + goldStops() + "</linearGradient>\n";
    svg += "<linearGradient id=\"fxTextShine\" gradientUnits=\"userSpaceOnUse\" x1=\"" + num(sx - 50) +
           "\" y1=\"0\" x2=\"" + num(sx + 50) + "\" y2=\"100\">" +
           stops({{0, "#ffffff@0"}, {0.5, "#ffffff@0.9"}, {1, "#ffffff@0"}}) + "</linearGradient>\n";
    svg += std::string("<radialGradient id=\"fxTextGlow\" cx=\"50%\" cy=\"50%\" r=\"50%\" fx=\"50%\" fy=\"50%\">") +
           stops({{0, jackpot ? "#ff8a3a@0.75" : "#ffd966@0.6"},
                  {0.55, jackpot ? "#e0242f@0.3" : "#f2b233@0.22"},
                  {1, "#7a4508@0"}}) +
           "</radialGradient>\n</defs>\n";

    const double glowW = (textW * fit / 2 + 70) * (0.92 + 0.08 * beat) * std::min(1.0, sc / fit);
    svg += "<ellipse cx=\"360\" cy=\"120\" rx=\"" + num(glowW) + "\" ry=\"" + num(95 * std::min(1.0, sc / fit)) +
           "\" fill=\"url(#fxTextGlow)\"/>\n";
    if (jackpot) {
      // Rays turning slowly behind the word.
      for (int r = 0; r < 16; ++r) {
        const double a = (r * 22.5 + k * 1.5) * kPi / 180, spread = 4.5 * kPi / 180;
        const double len = 118 + 12 * beat;
        std::vector<P> ray = {{360 + 40 * std::cos(a), 120 + 40 * std::sin(a)},
                              {360 + len * 2.6 * std::cos(a - spread), 120 + len * std::sin(a - spread)},
                              {360 + len * 2.6 * std::cos(a + spread), 120 + len * std::sin(a + spread)}};
        svg += "<polygon points=\"" + points(ray) + "\" fill=\"#ffd966\" opacity=\"" +
               num(0.16 * std::min(1.0, sc / fit)) + "\"/>\n";
      }
    }
    // Read from the right: centre the 100-high word on the origin, scale it, move it to the middle
    // of the picture. What layer appends applies first, so the shadow's offset is in letter units
    // and scales too.
    const std::string place = "translate(360 120) scale(" + num(sc) + ") translate(" + num(-textW / 2) + " -50)";
    auto layer = [&](const std::string& extra, const std::string& stroke, double width, double opacity) {
      svg += "<g transform=\"" + place + extra + "\"><path d=\"" + d + "\" fill=\"none\" stroke=\"" + stroke +
             "\" stroke-width=\"" + num(width) + "\" stroke-opacity=\"" + num(opacity) +
             "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/></g>\n";
    };
    layer(" translate(4 7)", "#000000", 26, 0.45);
    // Dark 26, gold 17 and shine 11 share one path and must be painted widest first, or the wider
    // would hide the narrower. The gold leaves 4.5 of dark outline on both sides.
    layer("", "#3d2204", 26, 1);
    layer("", "url(#fxTextGold)", 17, 1);
    if (k >= 6 && k < hold) layer("", "url(#fxTextShine)", 11, 1);
    layer(" translate(-1 -3)", "#fff4c2", 3, 0.75);

    // Sparkles twinkling around the word, each on its own beat.
    const P spots[6] = {{360 - textW * fit / 2 - 20, 70}, {360 + textW * fit / 2 + 10, 60},
                        {360 - textW * fit / 4, 196},    {360 + textW * fit / 3, 200},
                        {360 + 30, 34},                   {360 - textW * fit / 2 + 40, 206}};
    for (int i = 0; i < 6; ++i) {
      // A 10-frame twinkle, shifted by 2.3 frames per spot so the six do not flash together. They
      // wait for frame 6, when the pop has passed its peak.
      const double tw = 0.5 + 0.5 * std::sin(2 * kPi * (k + i * 2.3) / 10);
      if (k >= 6) svg += sparkle(spots[i], 18 * tw, tw);
    }
    svg += "</svg>\n";
    out.push_back(std::move(svg));
  }
  return out;
}

std::vector<std::string> boosterFrames(int count) {
  std::vector<std::string> out;
  const std::vector<P> bolt = {{140, 52}, {86, 136}, {122, 136}, {108, 204}, {172, 110}, {134, 110}, {152, 52}};
  for (int k = 0; k < count; ++k) {
    const double t = static_cast<double>(k) / count;
    const double pulse = 0.5 - 0.5 * std::cos(2 * kPi * t);
    const double s = 0.94 + 0.06 * pulse;
    std::string svg = header(256, 256);
    svg += "<defs>\n<radialGradient id=\"fxMedal\" cx=\"42%\" cy=\"36%\" r=\"70%\" fx=\"42%\" fy=\"36%\">" +
           stops({{0, "#ffd08a"}, {0.5, "#ff7a1a"}, {1, "#8a2a00"}}) + "</radialGradient>\n";
    svg += "<linearGradient id=\"fxRim\" x1=\"0%\" y1=\"0%\" x2=\"100%\" y2=\"100%\">" + goldStops() +
           "</linearGradient>\n";
    svg += "<linearGradient id=\"fxBolt\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">" +
           stops({{0, "#fff8d8"}, {0.5, "#ffd966"}, {1, "#e09a22"}}) + "</linearGradient>\n";
    svg += "<radialGradient id=\"fxHalo\" cx=\"50%\" cy=\"50%\" r=\"50%\" fx=\"50%\" fy=\"50%\">" +
           stops({{0, "#ffd08a@0.7"}, {0.6, "#ff7a1a@0.25"}, {1, "#ff7a1a@0"}}) + "</radialGradient>\n</defs>\n";
    svg += "<circle cx=\"128\" cy=\"128\" r=\"" + num(118 + 8 * pulse) + "\" fill=\"url(#fxHalo)\"/>\n";
    // Twelve rays that turn one ray's spacing per loop, so the loop joins up.
    for (int r = 0; r < 12; ++r) {
      const double a = (r * 30 + 30 * t) * kPi / 180, spread = 6 * kPi / 180;
      std::vector<P> ray = {{128, 128},
                            {128 + 124 * std::cos(a - spread), 128 + 124 * std::sin(a - spread)},
                            {128 + 124 * std::cos(a + spread), 128 + 124 * std::sin(a + spread)}};
      svg += "<polygon points=\"" + points(ray) + "\" fill=\"#ffd966\" opacity=\"" + num(0.22 + 0.12 * pulse) + "\"/>\n";
    }
    svg += "<g transform=\"translate(128 128) scale(" + num(s) + ") translate(-128 -128)\">\n";
    svg += "<ellipse cx=\"128\" cy=\"222\" rx=\"70\" ry=\"10\" fill=\"#000000\" opacity=\"0.35\"/>\n";
    // Discs laid over each other leave 5 of dark edge, 13 of gold rim and 3 of dark groove around
    // the orange face.
    svg += "<circle cx=\"128\" cy=\"128\" r=\"96\" fill=\"#3d2204\"/>\n";
    svg += "<circle cx=\"128\" cy=\"128\" r=\"91\" fill=\"url(#fxRim)\"/>\n";
    svg += "<circle cx=\"128\" cy=\"128\" r=\"78\" fill=\"#3d2204\"/>\n";
    svg += "<circle cx=\"128\" cy=\"128\" r=\"75\" fill=\"url(#fxMedal)\"/>\n";
    // The first copy's 10-wide stroke sticks out by 5 and becomes the dark outline of the second.
    svg += "<polygon points=\"" + points(bolt) + "\" fill=\"#3d2204\" stroke=\"#3d2204\" stroke-width=\"10\" "
           "stroke-linejoin=\"round\"/>\n";
    svg += "<polygon points=\"" + points(bolt) + "\" fill=\"url(#fxBolt)\"/>\n";
    svg += "<ellipse cx=\"112\" cy=\"84\" rx=\"46\" ry=\"20\" fill=\"#ffffff\" opacity=\"" + num(0.28 + 0.1 * pulse) +
           "\"/>\n";
    svg += "<circle cx=\"128\" cy=\"128\" r=\"90\" fill=\"none\" stroke=\"#fff4c2\" stroke-width=\"1.5\" "
           "stroke-opacity=\"0.7\"/>\n</g>\n";
    svg += sparkle({206, 58}, 16 * pulse, pulse);
    svg += sparkle({52, 196}, 14 * (1 - pulse), 1 - pulse);
    svg += "</svg>\n";
    out.push_back(std::move(svg));
  }
  return out;
}

// A failure sets `error`, but success does not clear it, so the caller passes it in empty and
// tests it rather than the list.
std::vector<Sequence> allSequences(const std::filesystem::path& assetsDir, std::string& error) {
  std::vector<Sequence> out;
  std::vector<std::filesystem::path> machineFiles;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(assetsDir / "machines", ec))
    if (e.path().extension() == ".json") machineFiles.push_back(e.path());
  if (ec || machineFiles.empty()) {
    error = "no machine files under " + (assetsDir / "machines").string();
    return {};
  }
  // Directory order is unspecified, so sorting makes runs alike. It also settles which picture
  // wins when symbols in two machines name the same folder: the later one is written over the
  // earlier.
  std::sort(machineFiles.begin(), machineFiles.end());
  for (const auto& file : machineFiles) {
    nlohmann::json machine;
    try {
      machine = nlohmann::json::parse(readText(file));
    } catch (const std::exception& ex) {
      error = file.string() + ": " + ex.what();
      return {};
    }
    for (const auto& symbol : machine.value("symbols", nlohmann::json::array())) {
      const std::string sprite = symbol.value("sprite", "");
      const std::string folder = symbol.value("frames", "");
      if (folder.empty()) continue;
      const std::string svg = readText(assetsDir / (sprite + ".svg"));
      if (svgBody(svg).empty()) {
        error = file.string() + ": no SVG picture for " + sprite;
        return {};
      }
      out.push_back({folder, highlightFrames(svg)});
    }
  }
  // Position decides the jackpot look, so reordering winTexts would move it to another text.
  for (size_t i = 0; i < winTexts().size(); ++i)
    out.push_back({winTexts()[i].folder, winTextFrames(winTexts()[i].words, i == 4)});
  out.push_back({"frames/Booster", boosterFrames()});
  out.push_back({"frames/Fairy/fairy", fairyFrames()});
  out.push_back({"frames/Fairy/wizard", wizardFrames()});
  out.push_back({"frames/LevelUp", winTextFrames("LEVEL UP", false)});
  out.push_back({"Chest/Have", chestFrames(true)});
  out.push_back({"Chest/Empty", chestFrames(false)});
  out.push_back({"Chest/Closed", chestIdleFrames()});
  return out;
}

std::string writeAllFrames(const std::filesystem::path& assetsDir, const std::filesystem::path& outDir) {
  std::string error;
  // Everything is built in memory before the output is touched, so a malformed machine file or a
  // missing picture leaves the earlier frames in place.
  const auto sequences = allSequences(assetsDir, error);
  if (!error.empty()) return error;
  // Without the clearing below, a sequence that became shorter would keep its old higher-numbered
  // frames. A symbol folder outside the two named there is written but not emptied first.
  std::error_code ec;
  // Only the folders this generator owns: the sounds share the output root.
  for (const char* owned : {"frames", "Chest"}) std::filesystem::remove_all(outDir / owned, ec);
  for (const Sequence& s : sequences) {
    const auto dir = outDir / s.folder;
    std::filesystem::create_directories(dir, ec);
    if (ec) return "cannot make " + dir.string() + ": " + ec.message();
    for (size_t i = 0; i < s.frames.size(); ++i) {
      std::ofstream f(dir / frameName(i), std::ios::binary);
      f << s.frames[i];
      // A file that failed to open is caught here too, because writing to it leaves the stream
      // failed.
      if (!f) return "cannot write " + (dir / frameName(i)).string();
    }
  }
  return {};
}

}  // namespace frames
