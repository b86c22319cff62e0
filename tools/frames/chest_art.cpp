/*
 * Draws a treasure chest as sequences of complete 256 x 256 SVG documents: one in which it shakes
 * and opens, full or empty, and one in which it waits closed and glows. Both are put together from
 * the same gradient definitions, body and closed lid, so the chest looks alike in each. Each frame
 * depends only on its number and the arguments. The idle sequence is built to loop, while the
 * opening one plays through from shut to open. Parts are appended from back to front, as SVG
 * paints later elements over earlier ones.
 */
#include "frames/chest_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "frames/svg_kit.h"

namespace frames {

namespace {

constexpr double kPi = std::numbers::pi;

// Each document needs these definitions once, because the parts find them by id. The gold gradient
// is fitted to each shape's own box, so every band shows its full range of tones.
std::string chestDefs() {
  std::string svg;
  svg += "<defs>\n<linearGradient id=\"fxWood\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">" +
         stops({{0, "#a85a22"}, {0.6, "#6e3410"}, {1, "#3a1a06"}}) + "</linearGradient>\n";
  svg += "<linearGradient id=\"fxBand\" x1=\"0%\" y1=\"0%\" x2=\"100%\" y2=\"100%\">" + goldStops() +
         "</linearGradient>\n";
  svg += "<linearGradient id=\"fxInside\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">" +
         stops({{0, "#1a0a04"}, {1, "#4a2410"}}) + "</linearGradient>\n";
  svg += "<radialGradient id=\"fxChestGlow\" cx=\"50%\" cy=\"50%\" r=\"50%\" fx=\"50%\" fy=\"50%\">" +
         stops({{0, "#fff4c2@0.85"}, {0.5, "#ffd966@0.35"}, {1, "#f2b233@0"}}) + "</radialGradient>\n";
  svg += "<radialGradient id=\"fxCoin\" cx=\"40%\" cy=\"35%\" r=\"70%\" fx=\"40%\" fy=\"35%\">" +
         stops({{0, "#fff4c2"}, {0.5, "#f2b233"}, {1, "#c8811a"}}) + "</radialGradient>\n</defs>\n";
  return svg;
}

// The body with its gold bands and lock, its top edge at `rim`.
std::string chestBody(double rim) {
  std::string svg;
  // A dark box with the wood inset by 4 serves as the outline. The box is 86 high, so with the rim
  // at 130 the foot stands at 216, the point that both sequences turn or scale about.
  svg += "<rect x=\"44\" y=\"" + num(rim) + "\" width=\"168\" height=\"86\" rx=\"10\" fill=\"#3d2204\"/>\n";
  svg += "<rect x=\"48\" y=\"" + num(rim + 4) + "\" width=\"160\" height=\"78\" rx=\"8\" fill=\"url(#fxWood)\"/>\n";
  for (double x : {68.0, 174.0})
    svg += "<rect x=\"" + num(x) + "\" y=\"" + num(rim) + "\" width=\"14\" height=\"86\" fill=\"url(#fxBand)\"/>\n";
  svg += "<rect x=\"44\" y=\"" + num(rim) + "\" width=\"168\" height=\"9\" rx=\"4\" fill=\"url(#fxBand)\"/>\n";
  svg += "<rect x=\"112\" y=\"" + num(rim + 8) + "\" width=\"32\" height=\"36\" rx=\"6\" fill=\"#3d2204\"/>\n";
  svg += "<rect x=\"115\" y=\"" + num(rim + 11) + "\" width=\"26\" height=\"30\" rx=\"5\" fill=\"url(#fxBand)\"/>\n";
  svg += "<circle cx=\"128\" cy=\"" + num(rim + 23) + "\" r=\"4\" fill=\"#3d2204\"/>\n";
  return svg;
}

// The closed lid: a rounded top with the same bands.
std::string closedLid() {
  std::string svg;
  // Its lower edge is fixed at 130 and fits only a body whose rim is 130. The curve does not reach
  // its control points at 70; the top of the lid lies at 104 - 0.75 * 34 = 78.5.
  const std::string lid = "M44 130 L44 104 C44 70 212 70 212 104 L212 130 Z";
  svg += "<path d=\"" + lid + "\" fill=\"url(#fxWood)\" stroke=\"#3d2204\" stroke-width=\"5\" stroke-linejoin=\"round\"/>\n";
  // The same x positions as the bands on the body, so that they run on across the seam.
  for (double x : {68.0, 174.0})
    svg += "<rect x=\"" + num(x) + "\" y=\"82\" width=\"14\" height=\"48\" fill=\"url(#fxBand)\"/>\n";
  svg += "<ellipse cx=\"112\" cy=\"92\" rx=\"50\" ry=\"9\" fill=\"#ffffff\" opacity=\"0.25\"/>\n";
  return svg;
}

}  // namespace

// The stages are tied to fixed frame numbers and not to `count`: a longer sequence only holds the
// open state for longer, and one of fewer than 8 frames stops before the lid is fully up.
std::vector<std::string> chestFrames(bool full, int count) {
  std::vector<std::string> out;
  for (int k = 0; k < count; ++k) {
    // Tilts of 3, -3, 3 and -3 degrees in frames 0 to 3, then none.
    const double shake = k < 4 ? (k % 2 ? -3.0 : 3.0) : 0;
    const double open = ease01((k - 3) / 4.0);  // lid opens over frames 4 to 7
    // An eight-frame pulse: 0.5 at frame 8, 1 at frame 10, 0 at frame 14.
    const double glowBeat = 0.5 + 0.5 * std::sin(2 * kPi * (k - 8) / 8);
    std::string svg = header(256, 256);
    svg += chestDefs();
    svg += "<ellipse cx=\"128\" cy=\"222\" rx=\"92\" ry=\"12\" fill=\"#000000\" opacity=\"0.4\"/>\n";
    // The glow waits until the lid is half open and fades in from there: at open = 0.75 its
    // opacity is 0.5. It is painted before the chest, so the light seems to come from behind.
    if (full && open > 0.5)
      svg += "<ellipse cx=\"128\" cy=\"110\" rx=\"" + num(100 + 16 * glowBeat) + "\" ry=\"" + num(84 + 12 * glowBeat) +
             "\" fill=\"url(#fxChestGlow)\" opacity=\"" + num(std::min(1.0, (open - 0.5) * 2)) + "\"/>\n";
    // Only the chest is in this group; shadow, glow and sparkles stay still while it shakes about
    // its foot.
    svg += "<g transform=\"rotate(" + num(shake) + " 128 216)\">\n";
    const double rim = 130;
    if (open > 0) {
      // The lid swung back: its inside rises above the body.
      const double top = rim - 78 * open;
      std::vector<P> lid = {{44, rim}, {212, rim}, {204, top}, {52, top}};
      svg += "<polygon points=\"" + points(lid) + "\" fill=\"#3d2204\" stroke=\"#3d2204\" stroke-width=\"6\" "
             "stroke-linejoin=\"round\"/>\n";
      std::vector<P> lidIn = {{50, rim - 2}, {206, rim - 2}, {199, top + 5}, {57, top + 5}};
      svg += "<polygon points=\"" + points(lidIn) + "\" fill=\"url(#fxInside)\"/>\n";
      svg += "<rect x=\"52\" y=\"" + num(top - 4) + "\" width=\"152\" height=\"10\" rx=\"4\" fill=\"url(#fxBand)\"/>\n";
      svg += "<rect x=\"50\" y=\"" + num(rim - 12) + "\" width=\"156\" height=\"16\" rx=\"6\" fill=\"#120602\"/>\n";
      if (full) {
        // Five coins in an arc, then two more that are painted over them as a second layer. All
        // rise by up to 10 as the lid opens.
        const P coins[7] = {{84, 122}, {106, 116}, {128, 112}, {150, 116}, {172, 122}, {116, 104}, {142, 104}};
        for (const P& c : coins) {
          const double lift = 10 * open;
          svg += "<ellipse cx=\"" + num(c.x) + "\" cy=\"" + num(c.y - lift) + "\" rx=\"17\" ry=\"11\" fill=\"#7a4508\"/>\n";
          svg += "<ellipse cx=\"" + num(c.x) + "\" cy=\"" + num(c.y - lift - 2) + "\" rx=\"15\" ry=\"9\" fill=\"url(#fxCoin)\"/>\n";
        }
      }
    }
    // Painted after the raised lid and the coins, so that the front of the chest stands before
    // them.
    svg += chestBody(rim);
    if (open <= 0) svg += closedLid();
    svg += "</g>\n";
    if (open >= 1) {
      for (int i = 0; i < 4; ++i) {
        const double tw = 0.5 + 0.5 * std::sin(2 * kPi * (k + i * 2) / 8);
        // A full chest gets sparkles at fixed places, a quarter of a cycle apart. An empty one
        // gets puffs of dust that rise 6 a frame while they grow and fade: at frame 12 the first
        // is at y = 84 with radius 8.2 and opacity 0.25. The max keeps the opacity from going
        // negative after frame 17.
        const P at = full ? P{70.0 + 38 * i, 60.0 + 18 * (i % 2)} : P{80.0 + 32 * i, 108.0 - 6 * (k - 8) - 4 * i};
        if (full) svg += sparkle(at, 16 * tw, tw);
        else
          svg += "<circle cx=\"" + num(at.x) + "\" cy=\"" + num(at.y) + "\" r=\"" + num(5 + (k - 8) * 0.8) +
                 "\" fill=\"#c4bfcc\" opacity=\"" + num(std::max(0.0, 0.45 - 0.05 * (k - 8))) + "\"/>\n";
      }
    }
    svg += "</svg>\n";
    out.push_back(std::move(svg));
  }
  return out;
}

std::vector<std::string> chestIdleFrames(int count) {
  std::vector<std::string> out;
  for (int k = 0; k < count; ++k) {
    // A cosine, so the pulse starts at 0 with no speed, peaks at half the loop and comes back.
    // With count 8 the peak is at frame 4.
    const double beat = 0.5 - 0.5 * std::cos(2 * kPi * k / count);  // 0 at the loop's joint
    const double s = 1 + 0.025 * beat;
    std::string svg = header(256, 256);
    svg += chestDefs();
    svg += "<ellipse cx=\"128\" cy=\"222\" rx=\"" + num(92 + 4 * beat) + "\" ry=\"12\" fill=\"#000000\" opacity=\"0.4\"/>\n";
    svg += "<ellipse cx=\"128\" cy=\"140\" rx=\"" + num(104 + 10 * beat) + "\" ry=\"" + num(80 + 8 * beat) +
           "\" fill=\"url(#fxChestGlow)\" opacity=\"" + num(0.3 + 0.3 * beat) + "\"/>\n";
    // Breathing about the chest's foot, so it stays on the ground.
    svg += "<g transform=\"translate(128 216) scale(" + num(s) + ") translate(-128 -216)\">\n";
    svg += chestBody(130);
    svg += closedLid();
    // Light leaking through the seam under the lid: something shines inside.
    svg += "<rect x=\"52\" y=\"127\" width=\"152\" height=\"5\" rx=\"2.5\" fill=\"#fff4c2\" opacity=\"" +
           num(0.35 + 0.5 * beat) + "\"/>\n";
    svg += "</g>\n";
    const P twinkles[3] = {{62, 84}, {198, 96}, {150, 60}};
    for (int i = 0; i < 3; ++i) {
      // The offset is a third of `count`, whatever its value, so the twinkles stay evenly spread
      // and each closes its own loop. With count 12, i = 1 is 4 frames ahead and peaks at frame 2.
      const double tw = 0.5 - 0.5 * std::cos(2 * kPi * (k + i * count / 3.0) / count);
      svg += sparkle(twinkles[i], 6 + 12 * tw, tw);
    }
    svg += "</svg>\n";
    out.push_back(std::move(svg));
  }
  return out;
}

}  // namespace frames
