#pragma once

#include <string>
#include <vector>

namespace frames {

// The two characters of the wild show, drawn facing right; the game mirrors them when they
// fly left. Each sequence loops.

// A little fairy in a WILD-purple petal dress with a star wand, her wings beating.
std::vector<std::string> fairyFrames(int count = 12);
// A bearded wizard riding a rippling flying carpet, his hat tip and beard in the wind.
std::vector<std::string> wizardFrames(int count = 12);

}  // namespace frames
