#pragma once

#include <string>
#include <vector>

namespace frames {

// A chest that shakes, opens and shows coins (`full`) or an empty inside.
std::vector<std::string> chestFrames(bool full, int count = 16);
// A closed chest waiting for a tap: it breathes, light leaks from under its lid and sparkles
// twinkle over it. The loop joins up.
std::vector<std::string> chestIdleFrames(int count = 12);

}  // namespace frames
