#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace frames {

// Small pieces of SVG text shared by the frame generators.

struct P {
  double x, y;
};

// A coordinate with at most two decimals and no trailing zeros ("12.5", "-3", never "-0").
std::string num(double v);
// "x,y x,y ..." for a polygon or polyline.
std::string points(const std::vector<P>& ps);
// The root element of a w x h picture, with its viewBox.
std::string header(int w, int h);
// Gradient stops from (offset, colour) pairs; "#ffffff@0.5" is a colour with its opacity.
std::string stops(std::initializer_list<std::pair<double, std::string>> list);
// The house gold: highlight, light gold, gold, amber, deep amber.
std::string goldStops();
// A 4-pointed sparkle centred on c; nothing when too faint or too small to see.
std::string sparkle(P c, double r, double opacity);
// 0 to 1 with soft ends, clamped outside [0, 1].
double ease01(double x);

}  // namespace frames
