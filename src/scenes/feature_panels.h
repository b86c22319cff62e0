#pragma once

#include "platform/math.h"

namespace platform {
class Node;
}

namespace game {

class PayTable;
class SlotMachine;

// The feature panels of a slot scene, each built by its own file. Parents are the main game
// panel (hidden while a side game runs) or the canvas (stays over everything).

// The free-spin counter with the place where the mystery card rests during a series.
void buildFreeSpinsPanel(platform::Node& mainGame, SlotMachine& m);
// Where the mystery card rests during a series, as an offset from the canvas centre: in the
// free-spin panel, level with the reel window's centre, where the card first stood.
platform::Vec2 mysteryRestOffset();
// The booster badge, its countdown "BoosterLabel" and the cell grid the Other step moves;
// registered as the panel of the machine's Other feature.
void buildBoosterPanel(platform::Node& canvas, PayTable& table);
// The announcement card, the mystery card and its resting place (`cardRandom`).
void buildMysteryCard(platform::Node& canvas, SlotMachine& m);
// The free top-up offered when the balance runs low (`specialOffer`).
void buildSpecialOffer(platform::Node& canvas, SlotMachine& m);

}  // namespace game
