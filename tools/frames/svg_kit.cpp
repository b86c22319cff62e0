/*
 * Turns numbers, points and colours into the pieces of SVG text that the frame builders join into
 * pictures. The functions keep no state between calls and return what they make. Coordinates and
 * gradient offsets pass through num, so they share its rounding.
 */
#include "frames/svg_kit.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace frames {

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  // The two decimals guarantee a point, which stops the trimming: 120.00 gives 120, not 12. A tiny
  // negative such as -0.004 prints as -0.00 and ends as 0.
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::string points(const std::vector<P>& ps) {
  std::string out;
  for (const P& p : ps) out += (out.empty() ? "" : " ") + num(p.x) + "," + num(p.y);
  return out;
}

std::string header(int w, int h) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\">\n";
}

std::string stops(std::initializer_list<std::pair<double, std::string>> list) {
  std::string out;
  for (auto& [offset, colour] : list) {
    const size_t at = colour.find('@');  // "#ffffff@0.5": colour and opacity
    out += "<stop offset=\"" + num(offset) + "\" stop-color=\"" + colour.substr(0, at) + "\"";
    if (at != std::string::npos) out += " stop-opacity=\"" + colour.substr(at + 1) + "\"";
    out += "/>";
  }
  return out;
}

std::string goldStops() {
  return stops({{0, "#fff4c2"}, {0.3, "#ffd966"}, {0.55, "#f2b233"}, {0.8, "#c8811a"}, {1, "#7a4508"}});
}

std::string sparkle(P c, double r, double opacity) {
  if (opacity <= 0.01 || r <= 0.1) return {};
  // Four tips at distance r alternate with inner points 0.22 r off on both axes, which gives the
  // star its thin waist.
  const double k = r * 0.22;
  std::vector<P> ps = {{c.x, c.y - r}, {c.x + k, c.y - k}, {c.x + r, c.y}, {c.x + k, c.y + k},
                       {c.x, c.y + r}, {c.x - k, c.y + k}, {c.x - r, c.y}, {c.x - k, c.y - k}};
  return "<polygon points=\"" + points(ps) + "\" fill=\"#fff4c2\" opacity=\"" + num(opacity) + "\"/>\n";
}

double ease01(double x) { return x <= 0 ? 0 : x >= 1 ? 1 : 0.5 - 0.5 * std::cos(x * std::numbers::pi); }

}  // namespace frames
