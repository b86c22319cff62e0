#pragma once

namespace platform {
class Node;
}

namespace game {

// The lobby's fortune wheel: the "FortuneButton" in the top-right corner, ringed by a light
// flash, and the "FortunePanel" it opens over the lobby, built from assets/fortune_wheel.json:
// the wheel with its sectors, rim pins and pointer, the ring of lights, the coin and prize
// labels, the spin and close buttons.
void buildFortune(platform::Node& canvas);

}  // namespace game
