/*
 * Draws a fairy and a wizard on a flying carpet as looping sequences of complete SVG documents.
 * The two public functions turn a frame number into a phase from 0 up to, but not including, 1,
 * and the frame builders derive every pose from that phase alone, so frames share no changing
 * state and can be built in any order. Movements run through whole cycles per loop, which is what
 * makes the last frame lead back into the first. Small helpers return markup as strings; SVG
 * paints in document order, so the order of appending decides what covers what. Gradients are
 * looked up by id inside the same document, so each frame carries its own definitions.
 */
#include "frames/character_art.h"

#include <cmath>
#include <numbers>

#include "frames/svg_kit.h"

namespace frames {

namespace {

// One full turn in radians: sin(kTau * t) makes one cycle per loop. Multiply t by whole numbers
// only, or the last frame will not join the first.
constexpr double kTau = 2 * std::numbers::pi;

// The characters' ink: a deep purple outline that reads on every machine's backdrop.
constexpr const char* kInk = "#2a0f45";

// The content goes in as it is, so it must be complete elements ending in a line break. In a
// transform list SVG applies the rightmost entry to the content first.
std::string group(const std::string& transform, const std::string& content) {
  return "<g transform=\"" + transform + "\">\n" + content + "</g>\n";
}

// Degrees, not radians. SVG's y axis points down, so a positive angle turns clockwise on screen.
std::string rotate(double degrees, P about) {
  return "rotate(" + num(degrees) + " " + num(about.x) + " " + num(about.y) + ")";
}

// `extra` is pasted in as raw attributes. It must not name `d` or `fill` again, as a repeated
// attribute makes the XML invalid.
std::string path(const std::string& d, const std::string& fill, const std::string& extra = "") {
  return "<path d=\"" + d + "\" fill=\"" + fill + "\"" + (extra.empty() ? "" : " " + extra) + "/>\n";
}

// The stroke is centred on the edge, so half of it lies outside the shape: the default width of 3
// makes the shape 1.5 larger all round.
std::string inked(const std::string& d, const std::string& fill, double width = 3) {
  return path(d, fill, "stroke=\"" + std::string(kInk) + "\" stroke-width=\"" + num(width) +
                           "\" stroke-linejoin=\"round\"");
}

// A limb: the ink underneath, the fill on top, both with round ends.
std::string limb(const std::string& d, const std::string& colour, double width) {
  auto line = [&](const std::string& stroke, double w) {
    return "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + stroke + "\" stroke-width=\"" + num(w) +
           "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
  };
  // The ink is 4 wider than the fill, which leaves 2 showing on each side: a limb of width 8 lies
  // on a line of width 12. The order matters, as the ink would otherwise hide the colour.
  return line(kInk, width + 4) + line(colour, width);
}

// Opacity is written only below 1, which is SVG's default. A transform given in `extra` turns the
// ellipse where it already stands, so callers repeat the centre inside rotate() to spin it in
// place.
std::string ellipse(P c, double rx, double ry, const std::string& fill, double opacity = 1,
                    const std::string& extra = "") {
  std::string s = "<ellipse cx=\"" + num(c.x) + "\" cy=\"" + num(c.y) + "\" rx=\"" + num(rx) + "\" ry=\"" +
                  num(ry) + "\" fill=\"" + fill + "\"";
  if (opacity < 1) s += " opacity=\"" + num(opacity) + "\"";
  if (!extra.empty()) s += " " + extra;
  return s + "/>\n";
}

std::string circle(P c, double r, const std::string& fill, double opacity = 1, const std::string& extra = "") {
  return ellipse(c, r, r, fill, opacity, extra);
}

// A five-pointed star of outer radius r, its top point up.
std::string starPoints(P c, double r, double turnDegrees = 0) {
  std::vector<P> ps;
  // Ten corners 36 degrees apart, starting at -90, which is straight up because y grows downwards.
  // Even corners lie on the outer radius and odd ones at 0.45 of it: for r = 15 the inner corners
  // sit 6.75 from the centre.
  for (int i = 0; i < 10; ++i) {
    const double a = (-90 + turnDegrees + 36 * i) * std::numbers::pi / 180;
    const double rr = i % 2 ? r * 0.45 : r;
    ps.push_back({c.x + rr * std::cos(a), c.y + rr * std::sin(a)});
  }
  return points(ps);
}

std::string star(P c, double r, const std::string& fill, double turnDegrees = 0) {
  const std::string pts = starPoints(c, r, turnDegrees);
  // The same polygon twice: the dark one has a stroke of 5 that reaches 2.5 past the edge, then
  // the coloured one covers the middle. The fill keeps its full size, which a single stroked
  // polygon would eat into.
  return "<polygon points=\"" + pts + "\" fill=\"" + std::string(kInk) + "\" stroke=\"" + kInk +
         "\" stroke-width=\"5\" stroke-linejoin=\"round\"/>\n" + "<polygon points=\"" + pts + "\" fill=\"" + fill +
         "\"/>\n";
}

// ---- the fairy ----

// Her wings on one side, beating about the shoulder; `far` is the pair behind her body.
std::string fairyWings(double beat, bool far) {
  // Both wings turn about this point, and their outlines start and end close to it, so they stay
  // attached at any angle.
  const P shoulder{112, 110};
  // Two beats a loop: quick wings on a slower bob.
  const double upper = (far ? -16 : 0) + 22 * std::sin(2 * kTau * beat);
  // The lower wing runs 0.6 radians ahead of the upper one and swings less, so the two do not move
  // as one stiff piece.
  const double lower = (far ? -10 : 0) + 14 * std::sin(2 * kTau * beat + 0.6);
  const std::string fill = far ? "url(#fyWingFar)" : "url(#fyWing)";
  const std::string edge = "stroke=\"#ffffff\" stroke-width=\"2.5\" stroke-opacity=\"" +
                           std::string(far ? "0.5" : "0.9") + "\" stroke-linejoin=\"round\"";
  std::string up = path("M112 108 C100 70 60 20 32 30 C6 40 22 86 58 104 C78 114 98 116 112 116 Z", fill, edge);
  std::string low = path("M112 116 C84 116 48 128 40 152 C34 172 60 178 82 160 C98 146 108 130 112 120 Z", fill, edge);
  // Veins and shine go on the near pair only. They are added to the wing's own string before it is
  // rotated, so they turn with it.
  if (!far) {
    const std::string vein = "fill=\"none\" stroke=\"#ffffff\" stroke-width=\"1.6\" stroke-opacity=\"0.7\" "
                             "stroke-linecap=\"round\"";
    up += "<path d=\"M110 110 C90 84 64 52 38 40 M108 112 C90 102 62 90 30 58\" " + vein + "/>\n";
    low += "<path d=\"M110 120 C92 132 68 148 48 160\" " + vein + "/>\n";
    up += ellipse({62, 52}, 16, 8, "#ffffff", 0.55, "transform=\"rotate(-38 62 52)\"");
    up += circle({42, 44}, 5, "#ffffff", 0.7);
    low += circle({56, 158}, 4, "#ffffff", 0.6);
  }
  return group(rotate(upper, shoulder), up) + group(rotate(lower, shoulder), low);
}

// Gradients here use SVG's default units, a share of the painted shape's own box, so one
// definition fits a thin arm as well as the face. The ids are used as url(#...) in the drawing
// code below; a renamed id must change in both places. fyHair is the general gold: belt and tiara
// use it too.
std::string fairyDefs() {
  std::string d = "<defs>\n";
  d += "<radialGradient id=\"fyHalo\" cx=\"50%\" cy=\"50%\" r=\"50%\" fx=\"50%\" fy=\"50%\">" +
       stops({{0, "#fff4c2@0.55"}, {0.45, "#ff6fc8@0.22"}, {1, "#ff6fc8@0"}}) + "</radialGradient>\n";
  d += "<linearGradient id=\"fyWing\" x1=\"100%\" y1=\"100%\" x2=\"0%\" y2=\"0%\">" +
       stops({{0, "#ffffff@0.85"}, {0.45, "#bff0ff@0.72"}, {1, "#e08cff@0.62"}}) + "</linearGradient>\n";
  d += "<linearGradient id=\"fyWingFar\" x1=\"100%\" y1=\"100%\" x2=\"0%\" y2=\"0%\">" +
       stops({{0, "#d8f4ff@0.6"}, {1, "#9b2fe0@0.45"}}) + "</linearGradient>\n";
  d += "<radialGradient id=\"fySkin\" cx=\"40%\" cy=\"35%\" r=\"70%\" fx=\"40%\" fy=\"35%\">" +
       stops({{0, "#fff3ea"}, {0.6, "#ffd9c2"}, {1, "#eaa584"}}) + "</radialGradient>\n";
  d += "<linearGradient id=\"fyHair\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">" + goldStops() +
       "</linearGradient>\n";
  d += "<radialGradient id=\"fyDress\" cx=\"45%\" cy=\"30%\" r=\"75%\" fx=\"45%\" fy=\"30%\">" +
       stops({{0, "#f6d2ff"}, {0.35, "#e08cff"}, {0.75, "#9b2fe0"}, {1, "#4a0a80"}}) + "</radialGradient>\n";
  d += "<linearGradient id=\"fyPetal\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">" +
       stops({{0, "#e08cff"}, {0.6, "#9b2fe0"}, {1, "#ff6fc8"}}) + "</linearGradient>\n";
  d += "<linearGradient id=\"fyPetalDeep\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">" +
       stops({{0, "#9b2fe0"}, {0.7, "#4a0a80"}, {1, "#ff6fc8"}}) + "</linearGradient>\n";
  d += "<radialGradient id=\"fyStar\" cx=\"45%\" cy=\"40%\" r=\"60%\" fx=\"45%\" fy=\"40%\">" +
       stops({{0, "#fffbe6"}, {0.45, "#ffd966"}, {1, "#c8811a"}}) + "</radialGradient>\n";
  d += "<radialGradient id=\"fyStarGlow\" cx=\"50%\" cy=\"50%\" r=\"50%\" fx=\"50%\" fy=\"50%\">" +
       stops({{0, "#fff4c2@0.9"}, {0.4, "#ffd966@0.45"}, {1, "#ffd966@0"}}) + "</radialGradient>\n";
  d += "<linearGradient id=\"fyShoe\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">" +
       stops({{0, "#ff9ad8"}, {1, "#c21f7a"}}) + "</linearGradient>\n";
  d += "</defs>\n";
  return d;
}

// Builds one frame for phase `t`, layer by layer from back to front: halo, far wings, back arm,
// legs, skirt, bodice, near wings, head, wand arm, then sparkles. Moving a block changes what it
// hides.
std::string fairyFrame(double t) {
  const double bob = 3 * std::sin(kTau * t);
  // The 1.2 radians keep head and hair out of step with the bob, so she does not rise and nod at
  // the same instant.
  const double sway = std::sin(kTau * t + 1.2);
  std::string svg = header(240, 240) + fairyDefs();
  // Added straight to the document and not to `body`, so the halo stays still while she bobs in
  // front of it.
  svg += circle({118, 112}, 108, "url(#fyHalo)");

  std::string body;
  body += fairyWings(t, true);
  // The back arm, then the legs trailing behind her skirt.
  body += limb("M110 116 C100 124 96 132 98 140", "url(#fySkin)", 8);
  // The legs get the same angle with opposite signs, so they scissor by up to 6 degrees each way.
  // Each shoe shares a group with its leg and so stays on the foot.
  const double kick = 6 * std::sin(kTau * t + 2);
  body += group(rotate(kick, {122, 150}), limb("M118 152 C112 166 104 178 94 186", "url(#fySkin)", 9) +
                                              ellipse({90, 189}, 9, 5.5, "url(#fyShoe)", 1,
                                                      "stroke=\"#2a0f45\" stroke-width=\"2.5\" "
                                                      "transform=\"rotate(-30 90 189)\""));
  body += group(rotate(-kick, {128, 150}), limb("M130 152 C130 168 126 180 118 192", "url(#fySkin)", 9) +
                                               ellipse({114, 195}, 9, 5.5, "url(#fyShoe)", 1,
                                                       "stroke=\"#2a0f45\" stroke-width=\"2.5\" "
                                                       "transform=\"rotate(-20 114 195)\""));
  // The petal skirt, deep petals behind light ones, flaring with the beat.
  const P waist{124, 134};
  // One petal with its root at the origin, hanging 40 down. The transforms below rotate it about
  // that root first and then move it to the waist; the other order would swing it round the canvas
  // corner.
  const std::string petal = "M0 0 C-15 9 -14 30 0 40 C14 30 15 9 0 0 Z";
  const double flare = 4 * std::sin(kTau * t);
  // Flare is added to the size of the angle, so the sides open together: at flare 4 the petals at
  // -62 and 62 go to -66 and 66. The middle one counts as not negative and just sways from 0 to 4.
  // The list order puts it on top of the outer two.
  for (double a : {-62.0, 62.0, 0.0})
    body += group("translate(" + num(waist.x) + " " + num(waist.y) + ") rotate(" + num(a + (a < 0 ? -flare : flare)) + ")",
                  inked(petal, "url(#fyPetalDeep)", 2.5));
  for (double a : {-32.0, 32.0})
    body += group("translate(" + num(waist.x) + " " + num(waist.y) + ") rotate(" + num(a + (a < 0 ? -flare : flare)) + ")",
                  inked(petal, "url(#fyPetal)", 2.5));
  // Bodice with a gold belt and a gem.
  body += inked("M110 104 C112 98 136 98 138 104 L142 134 C132 140 116 140 106 134 Z", "url(#fyDress)");
  body += path("M107 128 C118 133 130 133 141 128 L142 134 C132 139 116 139 106 134 Z", "url(#fyHair)",
               "stroke=\"#3d2204\" stroke-width=\"1.5\"");
  body += circle({124, 134}, 4, "#ff6fc8", 1, "stroke=\"#3d2204\" stroke-width=\"1.5\"");
  body += ellipse({118, 110}, 6, 3, "#ffffff", 0.5);
  // The near wings go over the bodice but before the head, so hair and face stay in front of them.
  body += fairyWings(t, false);

  // Head: hair behind, the ponytail streaming back, ear, face, bangs, tiara.
  std::string head;
  // Up to 6 units up or down. Only the outer points of the two hair strands get it, while the
  // points where they join the head are fixed, so the ponytail waves without coming loose.
  const double tip = 6 * sway;
  head += inked("M102 58 C80 46 60 " + num(58 + tip) + " 42 " + num(50 + tip) + " C52 " + num(76 + tip) + " 76 " +
                    num(84 + tip) + " 98 80 Z",
                "url(#fyHair)");
  head += inked("M106 56 C92 60 84 " + num(72 + tip) + " 70 " + num(82 + tip) + " C86 " + num(86 + tip) +
                    " 100 80 106 72 Z",
                "url(#fyHair)", 2.5);
  // The hair behind the head is a full disc; the face painted over it leaves a rim of hair
  // showing.
  head += circle({124, 70}, 34, "url(#fyHair)", 1, "stroke=\"#2a0f45\" stroke-width=\"3\"");
  head += limb("M124 100 L124 106", "url(#fySkin)", 8);
  // Drawn after the neck, whose upper end it covers.
  head += inked("M101 66 C95 90 106 104 127 104 C150 104 163 88 160 68 C156 52 104 50 101 66 Z", "url(#fySkin)");
  head += inked("M106 86 L88 72 L104 76 Z", "url(#fySkin)", 2.5);  // a pointed ear
  // The right eye is a little narrower and shorter than the left one, which helps to turn the face
  // towards the right.
  head += ellipse({138, 74}, 5.5, 7.5, kInk);
  head += ellipse({152, 73}, 4.5, 7, kInk);
  head += circle({136.5, 71}, 2.2, "#ffffff");
  head += circle({150.8, 70.2}, 1.8, "#ffffff");
  head += circle({139.5, 77}, 1.1, "#ffffff", 0.8);
  head += ellipse({130, 88}, 6, 3.6, "#ff7a9a", 0.55);
  head += ellipse({154, 86}, 4.5, 3.2, "#ff7a9a", 0.55);
  head += "<path d=\"M140 90 C143 95 149 95 151 89\" fill=\"none\" stroke=\"#7d0a14\" stroke-width=\"2.2\" "
          "stroke-linecap=\"round\"/>\n";
  // The fringe comes after the face and covers its top edge, so the hairline needs no matching
  // outline in the face path.
  head += inked("M90 76 C84 44 112 28 136 34 C154 38 167 54 162 72 C158 64 152 60 147 62 C144 55 138 52 132 57 "
                "C127 50 119 51 116 59 C110 53 101 57 99 70 C96 70 92 72 90 76 Z",
                "url(#fyHair)", 2.5);
  head += ellipse({120, 44}, 14, 5, "#ffffff", 0.45, "transform=\"rotate(-14 120 44)\"");
  head += "<polygon points=\"112,40 116,26 122,36 128,22 134,36 140,28 140,42\" fill=\"url(#fyHair)\" "
          "stroke=\"#3d2204\" stroke-width=\"2\" stroke-linejoin=\"round\"/>\n";
  head += circle({128, 34}, 3.5, "#ff6fc8", 1, "stroke=\"#3d2204\" stroke-width=\"1.2\"");
  // The head turns about the neck between -10 and -6 degrees. The whole body leans 14 degrees
  // forward later, so the head ends up tilted by only 4 to 8.
  body += group(rotate(-8 + 2 * sway, {124, 104}), head);

  // The front arm holding the wand out ahead of her.
  const double wave = 6 * std::sin(kTau * t + 0.4);
  std::string wand;
  // The wand is a dark line of 7 under a gold one of 3.5, leaving 1.75 of outline on each side. It
  // starts at (162, 108), where the arm ends.
  wand += "<path d=\"M162 108 L182 70\" stroke=\"#3d2204\" stroke-width=\"7\" stroke-linecap=\"round\"/>\n";
  wand += "<path d=\"M162 108 L182 70\" stroke=\"#ffd966\" stroke-width=\"3.5\" stroke-linecap=\"round\"/>\n";
  wand += circle({184, 66}, 26, "url(#fyStarGlow)");
  wand += star({184, 66}, 15, "url(#fyStar)", 10 * std::sin(kTau * t));
  wand += ellipse({180, 61}, 5, 3, "#ffffff", 0.7);
  // Arm, hand and wand turn as one group about the shoulder, so the wand cannot slip out of the
  // hand. The hand comes before the wand, so the shaft shows across it.
  body += group(rotate(wave, {138, 112}),
                limb("M138 112 C148 116 156 112 162 108", "url(#fySkin)", 8) + circle({163, 107}, 5.5, "url(#fySkin)", 1,
                                                                                  "stroke=\"#2a0f45\" stroke-width=\"2.5\"") +
                    wand);

  // The lean is applied first and the bob second, so she moves straight up and down on screen and
  // not along her tilted axis.
  svg += group("translate(0 " + num(bob) + ") " + rotate(14, {124, 130}), body);

  // Twinkles round the wand and a little dust falling behind her.
  for (int i = 0; i < 3; ++i) {
    // `tw` runs from 0 to 1 and sets both numbers passed to sparkle, so a twinkle peaks and dies
    // in both at once. The three are a third of a loop apart; 3.0 is needed because i / 3 in
    // integers would be 0 for all of them.
    const double tw = 0.5 + 0.5 * std::sin(kTau * (t + i / 3.0));
    // The sparkles lie outside the body group, so the bob is added by hand to keep them level with
    // her.
    svg += sparkle({206 - 24 * i + 6 * std::cos(kTau * (t + i / 3.0)), 40 + 30 * i + bob}, 10 * tw, tw);
  }
  for (int i = 0; i < 4; ++i) {
    // Each speck's age, from 0 to just under 1, spaced a quarter apart. At t = 0.5 the speck i = 3
    // has 1.25, which wraps to 0.25: it has drifted 15 left and 10 down, and its size argument is
    // 7 * 0.75 = 5.25.
    const double life = std::fmod(t + i / 4.0, 1.0);
    // Both sparkle values shrink to nothing as life nears 1, which hides the jump back to the
    // starting point.
    svg += sparkle({78 - 60 * life, 170 + 40 * life + bob}, 7 * (1 - life), 0.9 * (1 - life));
  }
  svg += "</svg>\n";
  return svg;
}

// ---- the wizard ----

std::string wizardDefs() {
  std::string d = "<defs>\n";
  d += "<radialGradient id=\"wzHalo\" cx=\"50%\" cy=\"50%\" r=\"50%\" fx=\"50%\" fy=\"50%\">" +
       stops({{0, "#fff4c2@0.45"}, {0.5, "#3fd6e8@0.16"}, {1, "#3fd6e8@0"}}) + "</radialGradient>\n";
  d += "<linearGradient id=\"wzCarpet\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">" +
       stops({{0, "#d0365a"}, {0.5, "#a01c3e"}, {1, "#6e1430"}}) + "</linearGradient>\n";
  d += "<linearGradient id=\"wzGold\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">" + goldStops() + "</linearGradient>\n";
  d += "<radialGradient id=\"wzRobe\" cx=\"40%\" cy=\"25%\" r=\"80%\" fx=\"40%\" fy=\"25%\">" +
       stops({{0, "#6aa8ff"}, {0.4, "#1f4fb8"}, {1, "#0a1f5a"}}) + "</radialGradient>\n";
  d += "<linearGradient id=\"wzHat\" x1=\"0%\" y1=\"0%\" x2=\"100%\" y2=\"100%\">" +
       stops({{0, "#4f86f0"}, {0.5, "#1f4fb8"}, {1, "#0a2a78"}}) + "</linearGradient>\n";
  d += "<radialGradient id=\"wzSkin\" cx=\"40%\" cy=\"35%\" r=\"70%\" fx=\"40%\" fy=\"35%\">" +
       stops({{0, "#fff3ea"}, {0.6, "#ffd4b8"}, {1, "#e49a78"}}) + "</radialGradient>\n";
  d += "<linearGradient id=\"wzBeard\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">" +
       stops({{0, "#ffffff"}, {0.7, "#eae6f2"}, {1, "#b9b2c8"}}) + "</linearGradient>\n";
  d += "<radialGradient id=\"wzOrb\" cx=\"40%\" cy=\"35%\" r=\"65%\" fx=\"40%\" fy=\"35%\">" +
       stops({{0, "#ffffff"}, {0.35, "#a8f4ff"}, {0.8, "#3fd6e8"}, {1, "#0f5a82"}}) + "</radialGradient>\n";
  d += "<radialGradient id=\"wzOrbGlow\" cx=\"50%\" cy=\"50%\" r=\"50%\" fx=\"50%\" fy=\"50%\">" +
       stops({{0, "#a8f4ff@0.85"}, {0.45, "#3fd6e8@0.35"}, {1, "#3fd6e8@0"}}) + "</radialGradient>\n";
  d += "</defs>\n";
  return d;
}

// The carpet's centre line at `u` (0 the tail, 1 the front): ripples run back from the front.
double carpetY(double u, double t) {
  // The front is lifted by 6 and has no ripple, since (1 - u) is 0 there; the tail swings by the
  // full 7. As t grows a given crest moves to a smaller u, so waves travel to the tail. At u =
  // 0.5, t = 0 the result is 170 - 1.5 - 1.67, about 166.8. Keep u within 0 to 1: beyond 1, pow
  // would get a negative base with a fractional exponent and return NaN.
  return 170 - 6 * u * u + 7 * std::pow(1 - u, 1.3) * std::sin(kTau * (1.2 * u + t));
}

std::string carpet(double t) {
  const double x0 = 32, x1 = 254;
  const int steps = 24;
  // Maps carpet coordinates to the canvas. The near edge is shifted 9 left and 15 down, the far
  // edge 9 right and 15 up, which slants the carpet as if seen from above. All parts of it go
  // through this function and so follow the same ripple.
  auto at = [&](double u, double across) {  // across: -1 far edge, +1 near edge
    return P{x0 + (x1 - x0) * u - 9 * across, carpetY(u, t) + 15 * across};
  };
  // Samples one long edge at 25 points, tail to front or back again. The direction matters when
  // two edges are joined into one outline.
  auto edge = [&](double across, bool forward) {
    std::vector<P> ps;
    for (int i = 0; i <= steps; ++i) {
      const double u = static_cast<double>(forward ? i : steps - i) / steps;
      ps.push_back(at(u, across));
    }
    return ps;
  };
  std::string out;
  // The near side's thickness, then the top with its gold border and inlays.
  std::vector<P> side = edge(1, true);
  // Goes back along the same edge 6 lower, closing a thin band under the near side.
  for (int i = steps; i >= 0; --i) {
    const P p = at(static_cast<double>(i) / steps, 1);
    side.push_back({p.x, p.y + 6});
  }
  out += "<polygon points=\"" + points(side) + "\" fill=\"#3a0a1e\" stroke=\"" + std::string(kInk) +
         "\" stroke-width=\"3\" stroke-linejoin=\"round\"/>\n";
  std::vector<P> top = edge(-1, true);
  // The far edge runs forwards and the near edge backwards, so the outline goes round once. With
  // both in the same direction the polygon would cross itself like a bow tie.
  for (const P& p : edge(1, false)) top.push_back(p);
  out += "<polygon points=\"" + points(top) + "\" fill=\"url(#wzCarpet)\" stroke=\"" + std::string(kInk) +
         "\" stroke-width=\"3\" stroke-linejoin=\"round\"/>\n";
  for (double across : {-0.62, 0.62}) {
    std::vector<P> line;
    // The first and last samples are left out, so the gold lines stop short of the carpet's ends.
    for (int i = 1; i < steps; ++i) line.push_back(at(static_cast<double>(i) / steps, across));
    out += "<polyline points=\"" + points(line) + "\" fill=\"none\" stroke=\"#ffd966\" stroke-width=\"2.5\" "
           "stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
  }
  for (int i = 1; i <= 7; ++i) {
    // Seven inlays at 1/8 to 7/8 of the length. Odd ones are teal, so the row starts and ends with
    // the same colour. They ride up and down with the ripple but keep their shape.
    const double u = i / 8.0;
    const P c = at(u, 0);
    const std::vector<P> diamond = {{c.x - 8, c.y}, {c.x, c.y - 5}, {c.x + 8, c.y}, {c.x, c.y + 5}};
    out += "<polygon points=\"" + points(diamond) + "\" fill=\"" + (i % 2 ? "#2ec4b6" : "#ffd966") +
           "\" stroke=\"#3d2204\" stroke-width=\"1.2\"/>\n";
  }
  // Tassels at the four corners, swinging behind the flight.
  for (double u : {0.0, 1.0})
    for (double across : {-1.0, 1.0}) {
      const P c = at(u, across);
      // The phase depends on the corner: front and tail are half a cycle apart and the two sides
      // 0.4 of a cycle, so no two tassels swing together.
      const double swing = 5 * std::sin(kTau * (t + u * 0.5 + across * 0.2));
      // The end lies left of its corner, trailing behind the flight, and 3 to 13 below it.
      // Comparing u with 0 exactly is fine, as u comes straight from the list of literals.
      const P end{c.x - (u == 0 ? 12 : 8), c.y + 8 + swing};
      out += "<path d=\"M" + num(c.x) + " " + num(c.y) + " L" + num(end.x) + " " + num(end.y) +
             "\" stroke=\"#3d2204\" stroke-width=\"4\" stroke-linecap=\"round\"/>\n";
      out += "<path d=\"M" + num(c.x) + " " + num(c.y) + " L" + num(end.x) + " " + num(end.y) +
             "\" stroke=\"#ffd966\" stroke-width=\"2\" stroke-linecap=\"round\"/>\n";
      out += circle(end, 3.5, "url(#wzGold)", 1, "stroke=\"#3d2204\" stroke-width=\"1.2\"");
    }
  return out;
}

// Builds one frame for phase `t`. The rider is collected in `man`, with fixed coordinates for a
// carpet at height 170, and is moved onto the rippling carpet only at the end.
std::string wizardFrame(double t) {
  const double bob = 3 * std::sin(kTau * t);
  const double wind = std::sin(kTau * t);
  std::string svg = header(280, 220) + wizardDefs();
  svg += ellipse({146, 112}, 136, 104, "url(#wzHalo)");

  std::string all = carpet(t);
  std::string man;
  // The robe, sitting cross-legged, with gold stars and a gold hem.
  man += inked("M96 170 C94 134 116 106 148 102 C180 104 200 132 206 166 C190 174 116 176 96 170 Z", "url(#wzRobe)");
  man += inked("M168 160 C180 148 204 150 212 162 C206 172 178 174 168 168 Z", "url(#wzRobe)", 2.5);
  man += path("M98 166 C124 172 180 172 206 162 L207 168 C182 178 122 178 97 172 Z", "url(#wzGold)",
              "stroke=\"#3d2204\" stroke-width=\"1.5\"");
  // These stars have no outline, so they use the bare corner points and not star(), which would
  // add ink.
  for (const P& p : {P{118, 140}, P{140, 156}, P{170, 134}, P{124, 120}})
    man += "<polygon points=\"" + starPoints(p, 6) + "\" fill=\"#ffd966\"/>\n";
  man += ellipse({132, 118}, 16, 7, "#ffffff", 0.22, "transform=\"rotate(-30 132 118)\"");

  // The beard, its loose end blowing back.
  const double blow = 5 * wind;
  // Only the lower points move with `blow`, while both upper ends stay put under the chin. A
  // positive wind moves the tip to the left, away from the flight, and the bottom follows by half
  // as much. The face is painted later and hides the beard's upper edge.
  man += inked("M134 90 C124 106 " + num(118 - blow) + " 124 " + num(114 - blow) + " 142 C128 136 " +
                   num(132 - blow * 0.5) + " 146 148 146 C162 142 170 130 172 116 C174 102 168 94 160 92 Z",
               "url(#wzBeard)", 2.5);
  man += "<path d=\"M138 108 C136 118 134 126 " + num(128 - blow) + " 134 M150 110 C150 122 148 132 146 140 "
         "M160 106 C162 116 162 124 160 132\" fill=\"none\" stroke=\"#b9b2c8\" stroke-width=\"1.6\" "
         "stroke-linecap=\"round\"/>\n";

  // The face: happy closed eyes, a round nose, a curly moustache, bushy brows.
  man += inked("M132 84 C130 72 140 62 154 62 C168 62 176 72 174 86 C172 98 162 104 152 104 C140 104 132 96 132 84 Z",
               "url(#wzSkin)");
  man += "<path d=\"M146 81 C149 77 153 77 156 81 M162 80 C165 76 169 76 171 80\" fill=\"none\" stroke=\"" +
         std::string(kInk) + "\" stroke-width=\"2.4\" stroke-linecap=\"round\"/>\n";
  man += path("M142 75 C146 69 154 69 158 74 C152 73 147 74 142 75 Z M160 73 C164 68 171 69 174 74 C169 73 164 73 160 73 Z",
              "#ffffff", "stroke=\"#b9b2c8\" stroke-width=\"1\"");
  man += ellipse({146, 90}, 6, 4, "#ff7a9a", 0.5);
  // The moustache covers the join of face and beard, and the nose, drawn next, covers the middle
  // of the moustache.
  man += inked("M146 98 C150 92 158 92 162 96 C166 92 174 92 178 98 C172 104 166 102 162 99 C158 103 150 104 146 98 Z",
               "url(#wzBeard)", 2);
  man += circle({166, 88}, 7, "#ff9a8a", 1, "stroke=\"#2a0f45\" stroke-width=\"2.5\"");
  man += circle({164, 86}, 2.2, "#ffffff", 0.8);

  // The hat: a tall cone whose tip flops back in the wind, a gold band, a moon and stars.
  const P tip{104 - 6 * wind, 13 + 3 * wind};
  // The curve points near the top are offsets from `tip` and move with it; the two ends at the
  // brim are constants, so the hat stays on the head. The star below uses the same `tip`.
  man += inked("M124 62 C136 46 140 30 " + num(tip.x + 18) + " " + num(tip.y + 8) + " C" + num(tip.x + 8) + " " +
                   num(tip.y) + " " + num(tip.x) + " " + num(tip.y) + " " + num(tip.x) + " " + num(tip.y) + " C" +
                   num(tip.x + 28) + " " + num(tip.y - 6) + " 168 18 184 58 Z",
               "url(#wzHat)");
  man += path("M128 54 C146 48 166 48 182 52 L184 58 C166 54 146 54 126 60 Z", "url(#wzGold)",
              "stroke=\"#3d2204\" stroke-width=\"1.5\"");
  man += "<polygon points=\"" + starPoints({156, 34}, 7, 12) + "\" fill=\"#ffd966\" stroke=\"#3d2204\" stroke-width=\"1\"/>\n";
  man += path("M142 24 C136 28 136 36 142 40 C138 34 139 29 145 25 Z", "#fff4c2");
  man += star(tip, 6, "url(#wzGold)");
  // The brim is painted after cone and band, so that it hides the cone's lower edge.
  man += ellipse({152, 62}, 44, 9, "url(#wzHat)", 1, "stroke=\"#2a0f45\" stroke-width=\"3\"");
  man += ellipse({142, 59}, 18, 2.5, "#ffffff", 0.3);

  // The arm and the staff held out ahead, its orb glowing.
  const double lift = 3 * std::sin(kTau * t + 0.8);
  std::string staff;
  // The foot of the staff is fixed and only its top moves, by up to 3. The orb's height uses the
  // same `lift`, which keeps it on the end.
  staff += "<path d=\"M200 170 L224 " + num(56 + lift) + "\" stroke=\"#3d2204\" stroke-width=\"8\" stroke-linecap=\"round\"/>\n";
  staff += "<path d=\"M200 170 L224 " + num(56 + lift) + "\" stroke=\"#c8811a\" stroke-width=\"4\" stroke-linecap=\"round\"/>\n";
  const P orb{226, 48 + lift};
  // The glow pulses twice a loop, its radius going from 27 to 33. Two is a whole number, so the
  // loop still closes.
  staff += circle(orb, 30 + 3 * std::sin(kTau * t * 2), "url(#wzOrbGlow)");
  staff += circle(orb, 11, "url(#wzOrb)", 1, "stroke=\"#2a0f45\" stroke-width=\"2.5\"");
  staff += circle({orb.x - 3.5, orb.y - 4}, 3, "#ffffff", 0.85);
  staff += path("M" + num(orb.x - 12) + " " + num(orb.y + 8) + " C" + num(orb.x - 6) + " " + num(orb.y + 14) + " " +
                    num(orb.x + 6) + " " + num(orb.y + 14) + " " + num(orb.x + 12) + " " + num(orb.y + 8) +
                    " L" + num(orb.x + 8) + " " + num(orb.y + 16) + " L" + num(orb.x - 8) + " " + num(orb.y + 16) + " Z",
                "url(#wzGold)", "stroke=\"#3d2204\" stroke-width=\"1.5\" stroke-linejoin=\"round\"");
  man += staff;
  // Sleeve, cuff and hand follow 0.4 of the staff's lift. The hand, at height 124, is (170 - 124)
  // / (170 - 56), about 0.4, of the way up the staff, so it moves just as the shaft does there.
  // They come after the staff so that the hand appears to grip it.
  man += inked("M158 116 C172 112 190 114 206 " + num(116 + lift * 0.4) + " L208 " + num(130 + lift * 0.4) +
                   " C192 132 174 132 160 130 Z",
               "url(#wzRobe)", 2.5);
  man += path("M198 " + num(115 + lift * 0.4) + " L206 " + num(116 + lift * 0.4) + " L208 " + num(130 + lift * 0.4) +
                  " L200 " + num(131 + lift * 0.4) + " Z",
              "url(#wzGold)", "stroke=\"#3d2204\" stroke-width=\"1.2\"");
  man += circle({212, 124 + lift * 0.4}, 7, "url(#wzSkin)", 1, "stroke=\"#2a0f45\" stroke-width=\"2.5\"");

  // Moves the rider with the carpet at u = 0.55, roughly below him: from about 4.3 up to 0.7 down.
  // Without it the ripple would pass through him. He is added after the carpet and so sits on top.
  all += group("translate(0 " + num(carpetY(0.55, t) - 170) + ")", man);
  // The bob moves carpet and rider together, on top of the ripple.
  svg += group("translate(0 " + num(bob) + ")", all);

  // Twinkles round the orb, and the odd spark left behind.
  for (int i = 0; i < 3; ++i) {
    const double tw = 0.5 + 0.5 * std::sin(kTau * (t + i / 3.0));
    svg += sparkle({246.0 - 18 * i, 22 + 26 * i + bob}, 10 * tw, tw);
  }
  for (int i = 0; i < 3; ++i) {
    // The same wrapped age as the fairy's dust, with three sparks a third of a loop apart. Each
    // starts near the tail, drifts 20 left and 18 down, and has shrunk to almost nothing when it
    // wraps.
    const double life = std::fmod(t + i / 3.0, 1.0);
    svg += sparkle({30 - 20 * life, 160 + 18 * life + bob}, 7 * (1 - life), 0.85 * (1 - life));
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace

std::vector<std::string> fairyFrames(int count) {
  std::vector<std::string> out;
  // Phases are k / count, for example 0, 1/12 ... 11/12. Phase 1 is left out because it would
  // repeat frame 0 and make the loop stall. The cast avoids integer division, which would give 0
  // every time. A count of 0 or less returns an empty list.
  for (int k = 0; k < count; ++k) out.push_back(fairyFrame(static_cast<double>(k) / count));
  return out;
}

std::vector<std::string> wizardFrames(int count) {
  std::vector<std::string> out;
  // Phases are spaced as for the fairy. With 12 frames each of the orb's two pulses gets 6 frames;
  // a much smaller count would make the faster motions jump.
  for (int k = 0; k < count; ++k) out.push_back(wizardFrame(static_cast<double>(k) / count));
  return out;
}

}  // namespace frames
