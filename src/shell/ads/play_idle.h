#pragma once

namespace game {

// Whether an advertisement may take the screen now: always outside a machine; in a machine
// only while it waits for the player, with no spin in flight, no automatic play or free
// spins, and no feature panel, double-up table or offer open.
bool playIsIdle();

}  // namespace game
