#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/draw_list.h"
#include "platform/math.h"

namespace platform::ui {

// A colour by name (white, black, red, green, blue, yellow, orange, cyan, magenta, grey or
// gray; any case) or as #RRGGBB / #RRGGBBAA.
std::optional<Color> parseColor(std::string_view s);

// Splits markup into runs: <color=NAME>, <color=#RRGGBB[AA]> and <b>, nested. A tag colour's
// alpha is multiplied by the base alpha so that fading a label fades its coloured parts.
// Unknown or malformed tags stay as literal text, an unmatched closing tag too, and tags left
// open run to the end. Neighbouring runs of the same look are merged; empty input gives no
// runs.
std::vector<TextRun> parseRichText(std::string_view text, Color base);
// The same into `out`, reusing its buffers.
void parseRichText(std::string_view text, Color base, std::vector<TextRun>& out);

}  // namespace platform::ui
