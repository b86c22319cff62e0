// The double-up card game's pictures: a 52-card deck with its back, and the card table.
#include "frames/cards.h"

#include <fstream>
#include <map>
#include <system_error>

#include "frames/svg_kit.h"

namespace frames {

namespace {

// A card is 200 x 280; its body spans (6, 4) to (194, 272), the margin below holds its shadow.
constexpr int kCardW = 200, kCardH = 280;
// The nested rectangles of a card are derived from these by insets, and their corner radius
// shrinks along with the inset so that the curves stay nearly parallel.
constexpr double kBodyX = 6, kBodyY = 4, kBodyW = 188, kBodyH = 268, kBodyR = 16;

// Inks on the ivory face.
constexpr const char* kRedInk = "#c0121f";
constexpr const char* kBlackInk = "#1b1424";

// Suit pips on a 100 x 100 box, y down, each a list of shapes filled alike.
const std::vector<std::string>& pipShapes(const std::string& suit) {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid. Each string must be one self-closing element, because fillShapes cuts its last two
  // characters to append attributes.
  static const std::map<std::string, std::vector<std::string>> shapes = {
      {"Diamonds", {"<path d=\"M50 2 Q66 30 90 50 Q66 70 50 98 Q34 70 10 50 Q34 30 50 2 Z\"/>"}},
      {"Hearts",
       {"<path d=\"M50 94 C36 80 4 60 4 32 C4 14 17 4 30 4 C40 4 47 10 50 19 C53 10 60 4 70 4 C83 4 96 14 "
        "96 32 C96 60 64 80 50 94 Z\"/>"}},
      {"Spade",
       {"<path d=\"M50 4 C64 22 96 40 96 62 C96 77 85 86 72 86 C63 86 56 82 53 75 C54 86 58 92 66 97 L34 97 "
        "C42 92 46 86 47 75 C44 82 37 86 28 86 C15 86 4 77 4 62 C4 40 36 22 50 4 Z\"/>"}},
      {"Clubs",
       {"<circle cx=\"50\" cy=\"27\" r=\"21\"/>", "<circle cx=\"27\" cy=\"58\" r=\"21\"/>",
        "<circle cx=\"73\" cy=\"58\" r=\"21\"/>", "<circle cx=\"50\" cy=\"50\" r=\"13\"/>",
        "<path d=\"M46 54 C46 76 41 89 33 97 L67 97 C59 89 54 76 54 54 Z\"/>"}},
  };
  // An unknown suit throws std::out_of_range. The keys have to match the names in cardSuits()
  // letter for letter, including the singular Spade.
  return shapes.at(suit);
}

// Where a soft gloss sits on each pip, in its box: cx, cy, rx, ry.
struct Gloss {
  double cx, cy, rx, ry;
};
Gloss pipGloss(const std::string& suit) {
  if (suit == "Diamonds") return {44, 34, 8, 5};
  if (suit == "Hearts") return {28, 22, 11, 6};
  if (suit == "Spade") return {36, 52, 11, 6};
  // Clubs, and any name not tested above, end here: the gloss lies on the upper left of the top
  // circle, whose centre is (50, 27).
  return {43, 20, 9, 5};
}

// `shapes` with one fill and, when `stroke` is set, an outline of `width` box units round it.
std::string fillShapes(const std::vector<std::string>& shapes, const std::string& fill,
                       const std::string& stroke = {}, double width = 0) {
  std::string attrs = " fill=\"" + fill + "\"";
  if (!stroke.empty())
    attrs += " stroke=\"" + stroke + "\" stroke-width=\"" + num(width) + "\" stroke-linejoin=\"round\"";
  std::string out;
  // Drops the closing slash and bracket, adds the shared attributes and closes the element again.
  for (const std::string& s : shapes) out += s.substr(0, s.size() - 2) + attrs + "/>\n";
  return out;
}

// A pip of `size` pixels centred on (cx, cy): a dark edge, the suit's gradient, a gloss.
// `gradient` is a userSpaceOnUse gradient over the pip's 100-unit box.
std::string pip(const CardSuit& suit, double cx, double cy, double size, const std::string& gradient,
                bool gloss) {
  // The scale also applies to stroke widths: the edge of 4 units below is 1.2 px wide on a 30 px
  // corner pip.
  const double k = size / 100;
  // SVG applies the scale first and the translation second, which puts the box's middle on (cx,
  // cy). For size 84 at (100, 142) the offset is (58, 100), and 58 + 50 * 0.84 = 100.
  std::string out = "<g transform=\"translate(" + num(cx - size / 2) + " " + num(cy - size / 2) + ") scale(" +
                    num(k) + ")\">\n";
  const auto& shapes = pipShapes(suit.name);
  // The outlined dark copy has to come first. The gradient copy then hides the inner half of its
  // stroke, leaving a rim of 2 box units.
  out += fillShapes(shapes, suit.red ? "#5a0610" : "#000000", suit.red ? "#5a0610" : "#000000", 4);
  // The gradient is found by id, so the document that receives this pip must define it in its
  // defs.
  out += fillShapes(shapes, "url(#" + gradient + ")");
  if (gloss) {
    const Gloss g = pipGloss(suit.name);
    out += "<ellipse cx=\"" + num(g.cx) + "\" cy=\"" + num(g.cy) + "\" rx=\"" + num(g.rx) + "\" ry=\"" +
           num(g.ry) + "\" fill=\"#ffffff\" opacity=\"0.42\"/>\n";
  }
  return out + "</g>\n";
}

// The two pip gradients every card defines, over the pip box.
std::string pipGradients() {
  // User space coordinates make one gradient run down the whole pip. With the default bounding box
  // units it would start afresh in each circle of the clubs.
  return "<linearGradient id=\"pipRed\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"100\">" +
         stops({{0, "#ff6a5e"}, {0.45, "#e0242f"}, {1, "#8a0c18"}}) + "</linearGradient>\n" +
         "<linearGradient id=\"pipBlack\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"100\">" +
         stops({{0, "#6a6378"}, {0.4, "#2b2533"}, {1, "#0c0a10"}}) + "</linearGradient>\n";
}

// These ids must stay the same as the ones pipGradients() defines.
std::string pipGradientOf(const CardSuit& s) { return s.red ? "pipRed" : "pipBlack"; }

// Rank glyphs as centre lines on a box 100 units high, y down; width in the same units.
struct RankGlyph {
  // How far the part reaches to the right, used for centring and for placing the next part. The
  // stroke extends beyond it by half its thickness.
  double width;
  const char* d;
};
// The keys are the strings of cardRanks(). The rank 10 is the one entry with two parts, which
// rankMark lays side by side.
const std::map<std::string, std::vector<RankGlyph>>& rankGlyphs() {
  static const std::map<std::string, std::vector<RankGlyph>> g = {
      {"A", {{60, "M0 100 L30 0 L60 100 M12 64 L48 64"}}},
      {"02", {{60, "M4 24 C6 8 18 0 32 0 C48 0 58 10 58 26 C58 44 40 58 0 100 L60 100"}}},
      {"03", {{60, "M4 14 C12 4 22 0 32 0 C48 0 58 10 58 25 C58 40 46 48 28 48 C48 48 60 58 60 74 C60 90 48 100 30 "
                   "100 C18 100 8 95 2 86"}}},
      {"04", {{62, "M46 100 L46 0 L0 70 L62 70"}}},
      {"05", {{60, "M56 0 L10 0 L4 44 C12 38 22 36 30 36 C48 36 60 48 60 68 C60 88 48 100 30 100 C18 100 8 95 2 86"}}},
      {"06", {{62, "M54 8 C48 2 40 0 32 0 C12 0 2 22 2 52 C2 84 14 100 32 100 C50 100 60 88 60 70 C60 52 48 42 32 42 "
                   "C18 42 6 50 2 62"}}},
      {"07", {{60, "M0 0 L60 0 C40 30 26 62 22 100"}}},
      {"08", {{62, "M31 48 C14 48 6 38 6 24 C6 10 16 0 31 0 C46 0 56 10 56 24 C56 38 48 48 31 48 C12 48 2 60 2 74 C2 "
                   "90 14 100 31 100 C48 100 60 90 60 74 C60 60 50 48 31 48"}}},
      {"09", {{62, "M58 38 C54 50 44 58 30 58 C14 58 2 46 2 29 C2 12 14 0 30 0 C48 0 60 14 60 44 C60 78 48 100 28 100 "
                   "C18 100 10 96 6 90"}}},
      {"10", {{18, "M0 18 L18 0 L18 100"},
              {56, "M28 0 C46 0 56 22 56 50 C56 78 46 100 28 100 C10 100 0 78 0 50 C0 22 10 0 28 0 Z"}}},
      {"J", {{52, "M50 0 L50 70 C50 90 40 100 26 100 C12 100 2 92 0 78"}}},
      {"Q", {{62, "M31 0 C49 0 62 22 62 50 C62 78 49 100 31 100 C13 100 0 78 0 50 C0 22 13 0 31 0 Z M38 72 L62 104"}}},
      {"K", {{60, "M0 0 L0 100 M58 0 L0 62 M20 42 L60 100"}}},
  };
  return g;
}

// The rank in ink, `height` pixels tall, its top centred on (cx, top).
std::string rankMark(const std::string& rank, double cx, double top, double height, const char* ink) {
  // A rank without glyphs throws std::out_of_range, so a new entry in cardRanks() needs one here
  // too.
  const auto& parts = rankGlyphs().at(rank);
  constexpr double gap = 14;
  double width = 0;
  // The gap is added before every part but the first. For 10 the sum is 18 + 14 + 56 = 88 units.
  for (size_t i = 0; i < parts.size(); ++i) width += parts[i].width + (i ? gap : 0);
  const double k = height / 100;
  // "10" is squeezed so that it keeps to the corner's column.
  const double squeeze = parts.size() > 1 ? 0.72 : 1.0;
  // The squeeze works on x alone, so the height stays the same. At 42 px, 10 is 88 * 0.42 * 0.72 =
  // 26.6 px wide, close to the 25.2 px of an ace.
  std::string out = "<g transform=\"translate(" + num(cx - width * k * squeeze / 2) + " " + num(top) + ") scale(" +
                    num(k * squeeze) + " " + num(k) + ")\">\n";
  double x = 0;
  for (const RankGlyph& part : parts) {
    out += "<path d=\"" + std::string(part.d) + "\" transform=\"translate(" + num(x) +
           " 0)\" fill=\"none\" stroke=\"" + ink + "\" stroke-width=\"15\" stroke-linecap=\"round\" "
           "stroke-linejoin=\"round\"/>\n";
    // Left edge of the next part: the zero of 10 starts at 18 + 14 = 32. The gap added after the
    // last part has no effect.
    x += part.width + gap;
  }
  return out + "</g>\n";
}

// Without an ry attribute SVG uses rx for both radii. The attrs text is pasted in unchanged, so it
// must be complete, well-formed attributes.
std::string roundedRect(double x, double y, double w, double h, double r, const std::string& attrs) {
  return "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" + num(h) + "\" rx=\"" +
         num(r) + "\" " + attrs + "/>\n";
}

// The card's body as every card shares it: shadow, dark edge and gold rim, and `inside`
// painted over the rim's middle.
std::string cardBody(const std::string& insideFill, const std::string& insideStroke) {
  std::string out;
  // Three translucent layers overlap, so the shadow darkens from its edge inwards. Each starts 1
  // px further in and loses 1 px at the bottom; the largest ends at y = 8 + 270 = 278, still on
  // the 280 px canvas.
  for (int i = 0; i < 3; ++i)
    out += roundedRect(kBodyX - 1 + i, kBodyY + 4 + i, kBodyW + 2 - 2 * i, kBodyH + 2 - 2 * i, kBodyR + 1 - i,
                       "fill=\"#000000\" fill-opacity=\"" + num(0.12 + 0.05 * i) + "\"");
  // The order makes the rings, since later rectangles cover earlier ones: 1.5 px of dark edge stay
  // visible, then about 4.5 px of gold up to the inside, which starts at 6 px.
  out += roundedRect(kBodyX, kBodyY, kBodyW, kBodyH, kBodyR, "fill=\"#3d2204\"");
  out += roundedRect(kBodyX + 1.5, kBodyY + 1.5, kBodyW - 3, kBodyH - 3, kBodyR - 1.5, "fill=\"url(#cardGold)\"");
  out += roundedRect(kBodyX + 6, kBodyY + 6, kBodyW - 12, kBodyH - 12, kBodyR - 5,
                     "fill=\"" + insideFill + "\" stroke=\"" + insideStroke + "\" stroke-width=\"1.2\"");
  return out;
}

// Defines cardGold, which cardBody() and the frames on both sides of a card refer to, so a
// document that uses cardBody() needs these defs. The extra text must consist of complete
// definitions.
std::string cardDefs(const std::string& extra) {
  return "<defs>\n<linearGradient id=\"cardGold\" x1=\"0%\" y1=\"0%\" x2=\"100%\" y2=\"100%\">" + goldStops() +
         "</linearGradient>\n" + extra + "</defs>\n";
}

// A small gold crown over the middle of a court card, its box 56 x 34 from (x, y).
std::string crown(double x, double y) {
  // Drawn on a box 100 units wide with its base at y = 56. The scale of 0.56 gives the 56 px
  // width.
  const std::string shape = "M8 56 L4 14 L28 34 L50 4 L72 34 L96 14 L92 56 Z";
  std::string out = "<g transform=\"translate(" + num(x) + " " + num(y) + ") scale(0.56)\">\n";
  // A dark copy with a thick stroke goes underneath and leaves a rim of 4.5 units round the gold
  // one.
  out += "<path d=\"" + shape + "\" fill=\"#3d2204\" stroke=\"#3d2204\" stroke-width=\"9\" stroke-linejoin=\"round\"/>\n";
  // crownGold is not part of cardDefs(); face() adds it, and another caller would have to do the
  // same.
  out += "<path d=\"" + shape + "\" fill=\"url(#crownGold)\"/>\n";
  out += "<rect x=\"8\" y=\"44\" width=\"84\" height=\"12\" fill=\"#c8811a\"/>\n";
  for (double cx : {4.0, 50.0, 96.0}) {
    // The balls sit on the tips of the path above: the middle tip is at y = 4, the outer two at y
    // = 14. Comparing doubles is exact here because both sides are the same literal.
    const double cy = cx == 50.0 ? 4 : 14;
    out += "<circle cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"7\" fill=\"#3d2204\"/>\n";
    out += "<circle cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"5\" fill=\"#fff4c2\"/>\n";
  }
  for (double cx : {30.0, 50.0, 70.0})
    out += "<circle cx=\"" + num(cx) + "\" cy=\"50\" r=\"4\" fill=\"#e0242f\" stroke=\"#3d2204\" stroke-width=\"1.5\"/>\n";
  return out + "</g>\n";
}

// Builds a complete SVG document for one card. The definitions come first, then body, printed
// frame, corner indices and the centre, each painted over what came before. Every face gets the
// full set of gradients, even those its rank does not use.
std::string face(const CardSuit& suit, const std::string& rank) {
  const char* ink = suit.red ? kRedInk : kBlackInk;
  const std::string gradient = pipGradientOf(suit);
  std::string extra = pipGradients();
  extra += "<linearGradient id=\"ivory\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">" +
           stops({{0, "#fffdf6"}, {0.6, "#faf1dc"}, {1, "#efe0bd"}}) + "</linearGradient>\n";
  extra += "<linearGradient id=\"crownGold\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">" + goldStops() +
           "</linearGradient>\n";
  extra += "<radialGradient id=\"aceGlow\" cx=\"50%\" cy=\"50%\" r=\"50%\" fx=\"50%\" fy=\"50%\">" +
           stops({{0, "#ffd966@0.55"}, {0.6, "#f2b233@0.18"}, {1, "#f2b233@0"}}) + "</radialGradient>\n";
  // The id is the same for both colours and the stops differ. That works because each card is a
  // document of its own.
  extra += "<linearGradient id=\"courtTint\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">" +
           (suit.red ? stops({{0, "#fff1ec"}, {1, "#f6d3cb"}}) : stops({{0, "#f4f1f8"}, {1, "#d9d3e3"}})) +
           "</linearGradient>\n";

  std::string svg = header(kCardW, kCardH) + cardDefs(extra);
  svg += cardBody("url(#ivory)", "#c8811a");
  // A thin printed frame and a faint gloss across the top of the face.
  svg += roundedRect(kBodyX + 14, kBodyY + 14, kBodyW - 28, kBodyH - 28, 8,
                     "fill=\"none\" stroke=\"#d9b45a\" stroke-width=\"1.2\" stroke-opacity=\"0.8\"");
  svg += "<ellipse cx=\"100\" cy=\"36\" rx=\"70\" ry=\"18\" fill=\"#ffffff\" opacity=\"0.35\"/>\n";

  // The corner index, and the same turned round for the opposite corner.
  const std::string corner = rankMark(rank, 38, 24, 42, ink) + pip(suit, 38, 88, 30, gradient, false);
  // The index is the rank at y 24 to 66 with a 30 px pip centred at y = 88, both in a column round
  // x = 38.
  svg += corner;
  // A half turn about the card's centre maps (x, y) to (200 - x, 280 - y), so the rank's top
  // centre (38, 24) lands on (162, 256).
  svg += "<g transform=\"rotate(180 100 140)\">\n" + corner + "</g>\n";

  // The big suit in the middle: an ace glows, a court card sits in a framed panel under a crown.
  if (rank == "A") {
    // The glow reaches 12 px beyond the ring of radius 54 and is painted first, so it shows on
    // both sides of it.
    svg += "<circle cx=\"100\" cy=\"142\" r=\"66\" fill=\"url(#aceGlow)\"/>\n";
    svg += "<circle cx=\"100\" cy=\"142\" r=\"54\" fill=\"none\" stroke=\"#3d2204\" stroke-width=\"5\"/>\n";
    // 3 px of gold on a 5 px dark stroke of the same radius leave a 1 px dark line on either side.
    // The court panel uses the same trick.
    svg += "<circle cx=\"100\" cy=\"142\" r=\"54\" fill=\"none\" stroke=\"url(#cardGold)\" stroke-width=\"3\"/>\n";
    svg += pip(suit, 100, 142, 84, gradient, true);
  } else if (rank == "J" || rank == "Q" || rank == "K") {
    svg += roundedRect(60, 80, 80, 124, 8, "fill=\"url(#courtTint)\" stroke=\"#3d2204\" stroke-width=\"5\"");
    svg += roundedRect(60, 80, 80, 124, 8, "fill=\"none\" stroke=\"url(#cardGold)\" stroke-width=\"3\"");
    // The panel spans x 60 to 140 and y 80 to 204. The crown takes x 72 to 128 and ends near y =
    // 124, and the 62 px pip starts at y = 133, so they stay apart and share the centre line x =
    // 100. Moving one means checking the others.
    svg += crown(72, 90);
    svg += pip(suit, 100, 164, 62, gradient, true);
  } else {
    // Number cards show one large pip whatever their value; the corner index alone tells the rank.
    svg += pip(suit, 100, 142, 92, gradient, true);
  }
  return svg + "</svg>\n";
}

// Uses the same body as the faces, so front and back have the same outline when a card is turned.
// One picture serves the whole deck.
std::string back() {
  std::string extra = "<radialGradient id=\"backPurple\" cx=\"50%\" cy=\"45%\" r=\"65%\" fx=\"50%\" fy=\"45%\">" +
                      stops({{0, "#6a2a96"}, {0.55, "#3a1460"}, {1, "#1d0b33"}}) + "</radialGradient>\n";
  extra += "<radialGradient id=\"medal\" cx=\"40%\" cy=\"35%\" r=\"70%\" fx=\"40%\" fy=\"35%\">" +
           stops({{0, "#7a3aaa"}, {1, "#2a0f45"}}) + "</radialGradient>\n";
  std::string svg = header(kCardW, kCardH) + cardDefs(extra);
  svg += cardBody("url(#backPurple)", "#3d2204");
  // A lattice of small gold diamonds, each inside the purple.
  for (int row = 0; row < 10; ++row)
    for (int col = 0; col < 7; ++col) {
      // The step of 24 leaves 2 px between diamonds 22 px wide. Centres run from (28, 26) to (172,
      // 242), so the tips reach x 17 to 183 and y 15 to 253, inside the purple that spans 12 to
      // 188 and 10 to 266.
      const double cx = 28 + 24 * col, cy = 26 + 24 * row;
      const std::vector<P> d = {{cx, cy - 11}, {cx + 11, cy}, {cx, cy + 11}, {cx - 11, cy}};
      svg += "<polygon points=\"" + points(d) +
             "\" fill=\"none\" stroke=\"#ffd966\" stroke-width=\"1.2\" stroke-opacity=\"0.28\"/>\n";
    }
  // Painted after the lattice, so the line crosses over the outermost diamonds instead of being
  // broken by them.
  svg += roundedRect(24, 22, 152, 232, 7, "fill=\"none\" stroke=\"url(#cardGold)\" stroke-width=\"2.5\"");
  // The medallion: a gold ring round a purple well with a gold star.
  svg += "<circle cx=\"100\" cy=\"138\" r=\"44\" fill=\"#3d2204\"/>\n";
  // The rings come from shrinking discs, largest first: radius 44 to 41 is dark, 41 to 33 gold, 33
  // to 31 dark, and the purple well fills the rest.
  svg += "<circle cx=\"100\" cy=\"138\" r=\"41\" fill=\"url(#cardGold)\"/>\n";
  svg += "<circle cx=\"100\" cy=\"138\" r=\"33\" fill=\"#3d2204\"/>\n";
  svg += "<circle cx=\"100\" cy=\"138\" r=\"31\" fill=\"url(#medal)\"/>\n";
  // Four points, clockwise from the top. The tips lie 26 px from the medallion's centre (100,
  // 138), and the inner corners 6 px off it in x and y, so the star stays within the well of
  // radius 31.
  const std::vector<P> star = {{100, 112}, {106, 132}, {126, 138}, {106, 144}, {100, 164}, {94, 144}, {74, 138}, {94, 132}};
  svg += "<polygon points=\"" + points(star) + "\" fill=\"#3d2204\" stroke=\"#3d2204\" stroke-width=\"4\" "
         "stroke-linejoin=\"round\"/>\n";
  svg += "<polygon points=\"" + points(star) + "\" fill=\"url(#cardGold)\"/>\n";
  svg += "<ellipse cx=\"90\" cy=\"122\" rx=\"16\" ry=\"7\" fill=\"#ffffff\" opacity=\"0.3\"/>\n";
  svg += "<ellipse cx=\"100\" cy=\"40\" rx=\"72\" ry=\"16\" fill=\"#ffffff\" opacity=\"0.12\"/>\n";
  return svg + "</svg>\n";
}

// A rounded rectangle as a path, for frames cut with the even-odd rule.
std::string roundedPath(double x, double y, double w, double h, double r) {
  // Runs clockwise from the end of the top left corner, with four quarter arcs. The radius must
  // not exceed half the width or height, or the straight runs would double back.
  return "M" + num(x + r) + " " + num(y) + " H" + num(x + w - r) + " A" + num(r) + " " + num(r) + " 0 0 1 " +
         num(x + w) + " " + num(y + r) + " V" + num(y + h - r) + " A" + num(r) + " " + num(r) + " 0 0 1 " +
         num(x + w - r) + " " + num(y + h) + " H" + num(x + r) + " A" + num(r) + " " + num(r) + " 0 0 1 " + num(x) +
         " " + num(y + h - r) + " V" + num(y + r) + " A" + num(r) + " " + num(r) + " 0 0 1 " + num(x + r) + " " +
         num(y) + " Z";
}

// The table's felt, light grey so that the machine's colour tints it.
std::string felt() {
  std::string svg = header(1280, 720);
  svg += "<defs>\n<radialGradient id=\"felt\" cx=\"50%\" cy=\"46%\" r=\"62%\" fx=\"50%\" fy=\"46%\">" +
         stops({{0, "#ffffff"}, {0.55, "#c9c9c9"}, {1, "#5c5c5c"}}) + "</radialGradient>\n</defs>\n";
  // The felt starts 16 px in while the rim's opening starts at 22 px, so it reaches 6 px under the
  // rim and no gap shows when the two pictures are stacked.
  svg += roundedRect(16, 16, 1248, 688, 64, "fill=\"url(#felt)\"");
  // A faint woven pattern and the printed line of a card table.
  for (int row = 0; row < 9; ++row)
    for (int col = 0; col < 18; ++col) {
      // Odd rows move by half a step of 64, which staggers the diamonds.
      const double cx = 96 + 64 * col + (row % 2 ? 32 : 0), cy = 88 + 68 * row;
      // In odd rows the last column would be at 96 + 64 * 17 + 32 = 1216, too close to the printed
      // line at 1222. Even rows end at 1184 and keep all 18.
      if (cx > 1190) continue;
      const std::vector<P> d = {{cx, cy - 7}, {cx + 7, cy}, {cx, cy + 7}, {cx - 7, cy}};
      svg += "<polygon points=\"" + points(d) + "\" fill=\"#ffffff\" opacity=\"0.07\"/>\n";
    }
  svg += roundedRect(58, 58, 1164, 604, 40, "fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2\" stroke-opacity=\"0.16\"");
  return svg + "</svg>\n";
}

// The gold rim round the felt, open in the middle.
std::string rim() {
  std::string svg = header(1280, 720);
  // The gradient is tied to the canvas from y 0 to 720, so it does not depend on the box of the
  // path that uses it.
  svg += "<defs>\n<linearGradient id=\"rimGold\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"0\" "
         "y2=\"720\">" + stops({{0, "#fff4c2"}, {0.1, "#ffd966"}, {0.5, "#c8811a"}, {0.9, "#f2b233"}, {1, "#7a4508"}}) +
         "</linearGradient>\n";
  svg += "<linearGradient id=\"studGold\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">" + goldStops() +
         "</linearGradient>\n</defs>\n";
  // Two outlines in one path with the even-odd rule leave the middle unpainted. Both run
  // clockwise, so the default nonzero rule would fill the opening and hide the felt.
  svg += "<path d=\"" + roundedPath(4, 4, 1272, 712, 74) + " " + roundedPath(22, 22, 1236, 676, 58) +
         "\" fill=\"#3d2204\" fill-rule=\"evenodd\"/>\n";
  // Gold from 7 to 19 px over dark from 4 to 22 px leaves 3 px of dark edge on either side.
  svg += "<path d=\"" + roundedPath(7, 7, 1266, 706, 71) + " " + roundedPath(19, 19, 1242, 682, 61) +
         "\" fill=\"url(#rimGold)\" fill-rule=\"evenodd\"/>\n";
  svg += "<path d=\"" + roundedPath(8.5, 8.5, 1263, 703, 70) + "\" fill=\"none\" stroke=\"#fff4c2\" stroke-width=\"1.5\" "
         "stroke-opacity=\"0.7\"/>\n";
  svg += "<path d=\"" + roundedPath(22, 22, 1236, 676, 58) + "\" fill=\"none\" stroke=\"#3d2204\" stroke-width=\"2\"/>\n";
  // The studs lie on the middle of the gold band, (7 + 19) / 2 = 13 px from the canvas edge, so
  // the opposite sides are at 720 - 13 = 707 and 1280 - 13 = 1267. A change to the band's width
  // has to move them too.
  for (const P& at : std::vector<P>{{640, 13}, {640, 707}, {13, 360}, {1267, 360}, {320, 13}, {960, 13}, {320, 707},
                                    {960, 707}}) {
    svg += "<circle cx=\"" + num(at.x) + "\" cy=\"" + num(at.y) + "\" r=\"8\" fill=\"#3d2204\"/>\n";
    svg += "<circle cx=\"" + num(at.x) + "\" cy=\"" + num(at.y) + "\" r=\"6\" fill=\"url(#studGold)\"/>\n";
    svg += "<circle cx=\"" + num(at.x - 2) + "\" cy=\"" + num(at.y - 2) + "\" r=\"2\" fill=\"#ffffff\" opacity=\"0.8\"/>\n";
  }
  return svg + "</svg>\n";
}

// Where a card goes on the table: a faint gold outline of the card's body.
std::string slot() {
  // Takes canvas and body from the card constants, so a card placed at the same spot covers the
  // outline exactly. Plain colours are used, so no defs are needed.
  std::string svg = header(kCardW, kCardH);
  svg += roundedRect(kBodyX, kBodyY, kBodyW, kBodyH, kBodyR,
                     "fill=\"#000000\" fill-opacity=\"0.18\" stroke=\"#ffd966\" stroke-width=\"3\" stroke-opacity=\"0.5\"");
  svg += roundedRect(kBodyX + 10, kBodyY + 10, kBodyW - 20, kBodyH - 20, kBodyR - 6,
                     "fill=\"none\" stroke=\"#ffd966\" stroke-width=\"1.5\" stroke-opacity=\"0.22\"");
  return svg + "</svg>\n";
}

// Selects the gradients, the shadow, the vertical offset and the strength of the highlights in
// suitButton().
enum class Look { Normal, Pressed, Disabled };

// A round gold button, 120 x 120, with the suit on an ivory face. Pressed sits 3 px lower and
// darker; disabled wears the grey set with its silver rim.
std::string suitButton(const CardSuit& suit, Look look) {
  const bool grey = look == Look::Disabled;
  const double drop = look == Look::Pressed ? 3 : 0;
  std::string defs = "<defs>\n";
  // The look changes the stops behind fixed ids, so the shapes further down refer to the same
  // names in each case.
  defs += "<linearGradient id=\"rim\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">" +
          (grey ? stops({{0, "#e6e2ea"}, {0.5, "#a39ca8"}, {1, "#4a4550"}}) : goldStops()) + "</linearGradient>\n";
  defs += "<radialGradient id=\"disc\" cx=\"45%\" cy=\"35%\" r=\"70%\" fx=\"45%\" fy=\"35%\">" +
          (grey ? stops({{0, "#c4bfcc"}, {1, "#7a7386"}})
           : look == Look::Pressed ? stops({{0, "#efe3c6"}, {1, "#c9b48a"}})
                                   : stops({{0, "#fffdf6"}, {0.7, "#f6ead0"}, {1, "#e2cfa4"}})) +
          "</radialGradient>\n";
  defs += "<linearGradient id=\"pipGrey\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"100\">" +
          stops({{0, "#5a5462"}, {1, "#2a2630"}}) + "</linearGradient>\n";
  defs += pipGradients() + "</defs>\n";
  std::string svg = header(120, 120) + defs;
  // A pressed button has no shadow, which makes it look pushed down to the table. The others get
  // three overlapping discs, each 1 px lower and 1 px smaller in radius than the last.
  if (look != Look::Pressed)
    for (int i = 0; i < 3; ++i)
      svg += "<circle cx=\"60\" cy=\"" + num(64 + i) + "\" r=\"" + num(57 - i) + "\" fill=\"#000000\" fill-opacity=\"" +
             num(0.12 + 0.05 * i) + "\"/>\n";
  // The shared centre of the button: 58, or 61 when pressed. The layers below take their y from
  // it, so they move together. With radius 56 the pressed disc ends at y = 117, within the 120 px
  // canvas.
  const double cy = 58 + drop;
  svg += "<circle cx=\"60\" cy=\"" + num(cy) + "\" r=\"56\" fill=\"" + std::string(grey ? "#1a171e" : "#3d2204") + "\"/>\n";
  svg += "<circle cx=\"60\" cy=\"" + num(cy) + "\" r=\"54\" fill=\"url(#rim)\"/>\n";
  svg += "<circle cx=\"60\" cy=\"" + num(cy) + "\" r=\"45\" fill=\"url(#disc)\" stroke=\"" +
         std::string(grey ? "#1a171e" : "#3d2204") + "\" stroke-width=\"1.5\"/>\n";
  if (grey) {
    // Same size and place as the 56 px pip in the other branch, since 28 is half of 56. It is
    // built by hand because pip() would add a red or black edge and a gloss, which the grey look
    // leaves out.
    const double k = 0.56;
    svg += "<g transform=\"translate(" + num(60 - 28) + " " + num(cy - 28) + ") scale(" + num(k) + ")\">\n" +
           fillShapes(pipShapes(suit.name), "url(#pipGrey)") + "</g>\n";
  } else {
    svg += pip(suit, 60, cy, 56, pipGradientOf(suit), true);
  }
  // The highlight dims with the state, 0.4 at rest, 0.2 pressed and 0.15 disabled, and it is
  // painted over the pip.
  svg += "<ellipse cx=\"60\" cy=\"" + num(cy - 30) + "\" rx=\"30\" ry=\"9\" fill=\"#ffffff\" opacity=\"" +
         num(grey ? 0.15 : look == Look::Pressed ? 0.2 : 0.4) + "\"/>\n";
  svg += "<circle cx=\"60\" cy=\"" + num(cy) + "\" r=\"53\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"1.5\" "
         "stroke-opacity=\"" + num(grey ? 0.3 : 0.6) + "\"/>\n";
  return svg + "</svg>\n";
}

// Returns an empty string on success, otherwise a message for the first failure. It stops there,
// and files written before it stay on disk.
std::string writeAll(const std::filesystem::path& outDir, const std::vector<CardPicture>& pictures) {
  std::error_code ec;
  for (const CardPicture& p : pictures) {
    const auto file = outDir / p.path;
    // Folders that already exist are not an error, so this can run again for each picture.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return "cannot make " + file.parent_path().string() + ": " + ec.message();
    // Binary mode keeps the line endings the same on every platform. An existing file is replaced.
    std::ofstream f(file, std::ios::binary);
    f << p.svg;
    // A stream that could not be opened stays in its failed state through the write, so that case
    // is reported here as well.
    if (!f) return "cannot write " + file.string();
  }
  return {};
}

}  // namespace

// The first field picks the pip shapes and names the deck files, the second names the button
// files, and the flag chooses red or black ink. The list lives as long as the program, so
// references into it stay valid.
const std::vector<CardSuit>& cardSuits() {
  static const std::vector<CardSuit> suits = {
      {"Diamonds", "diamonds", true}, {"Hearts", "hearts", true}, {"Spade", "spade", false}, {"Clubs", "clubs", false}};
  return suits;
}

// These strings serve as glyph keys and as parts of file names, which is why the numbers have two
// digits.
const std::vector<std::string>& cardRanks() {
  static const std::vector<std::string> ranks = {"A", "02", "03", "04", "05", "06", "07",
                                                 "08", "09", "10", "J", "Q", "K"};
  return ranks;
}

// Gives 4 * 13 = 52 faces, suit by suit, and the back as the 53rd picture. Paths are relative to
// the output folder, such as Cards/Hearts_07.svg.
std::vector<CardPicture> deckPictures() {
  std::vector<CardPicture> out;
  for (const CardSuit& suit : cardSuits())
    for (const std::string& rank : cardRanks())
      out.push_back({"Cards/" + std::string(suit.name) + "_" + rank + ".svg", face(suit, rank)});
  out.push_back({"Cards/FaceDown.svg", back()});
  return out;
}

// Gives the three table pictures and 4 * 3 = 12 buttons, 15 in total, with paths such as
// CardTable/spade_pressed.svg.
std::vector<CardPicture> tablePictures() {
  std::vector<CardPicture> out = {{"CardTable/felt.svg", felt()}, {"CardTable/rim.svg", rim()},
                                  {"CardTable/slot.svg", slot()}};
  for (const CardSuit& suit : cardSuits())
    for (auto [look, name] : {std::pair{Look::Normal, "normal"}, std::pair{Look::Pressed, "pressed"},
                              std::pair{Look::Disabled, "disabled"}})
      out.push_back({"CardTable/" + std::string(suit.lower) + "_" + name + ".svg", suitButton(suit, look)});
  return out;
}

// Whatever else lies in the two folders is deleted first, so pictures under outdated names do not
// linger. An empty result means that both sets were written.
std::string writeCardPictures(const std::filesystem::path& outDir) {
  std::error_code ec;
  // Only the folders these pictures own: frames and sounds share the output root.
  for (const char* owned : {"Cards", "CardTable"}) std::filesystem::remove_all(outDir / owned, ec);
  // The deck goes first; if it fails, the table pictures are not attempted.
  if (std::string error = writeAll(outDir, deckPictures()); !error.empty()) return error;
  return writeAll(outDir, tablePictures());
}

}  // namespace frames
