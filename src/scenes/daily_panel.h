#pragma once

namespace platform {
class Node;
}

namespace game {

// The lobby's daily reward: the calendar button at the top-left corner of `canvas` and the
// calendar panel, hidden until the button (or a reward waiting at the lobby's start) opens
// it. The panel sits on a canvas of its own above `canvas`, so nothing the lobby adds later
// draws over it. The days come from assets/daily_rewards.json.
void buildDailyReward(platform::Node& canvas);

}  // namespace game
