// The machine's state as the headless driver shows it.
#include "slot/slot_machine.h"
#include "slot/tile.h"

namespace game {

// Copies slots 2, 3 and 4 of each reel into w[reel][row], so row 0 is slot 2. Reels not in
// lineList stay 0, which reads the same as tile type 0.
std::array<std::array<int32_t, 3>, 5> SlotMachine::window() const {
  std::array<std::array<int32_t, 3>, 5> w{};
  // The size checks let this run before InitArena; a reel enters lineList only once its items are
  // filled.
  for (size_t reel = 0; reel < lineList.size() && reel < w.size(); ++reel)
    for (size_t row = 0; row < 3; ++row) w[reel][row] = lineList[reel]->items[2 + row]->GetTileType();
  return w;
}

// Takes a snapshot: the values are copied into the JSON, so later play does not alter it.
platform::Json SlotMachine::dumpState() const {
  platform::Json j = {
      {"money", money},
      {"lanes", lanes},
      {"betIndex", betIndex},
      {"bet", bet},
      {"totalBet", totalBet},
      {"totalSpin", totalSpin},
      {"evaluations", evaluations},
      {"totalFreeSpins", totalFreeSpins},
      {"isAuto", isAuto},
      {"isInput", isInput},
      {"inRisk", inRisk},
      {"inBonus", inBonus},
      {"inFlight", spinInFlight},
      {"featureOpen", featureOpen},
      {"offerOpen", offerOpen},
      {"rankOpen", rankOpen},
      {"choosingMystery", choosingMystery},
      {"lastWin", lastWin},
      {"indexRandom", indexRandom},
      {"timeCounter", timeCounter},
      {"keepCheck", keepCheck},
      {"allowWin", allowWin},
      {"allowWild", allowWild},
      {"allowScatter", allowScatter},
      {"allow2Scatter", allow2Scatter},
      {"allowBonus", allowBonus},
      {"allowOther", allowOther},
      {"scatterIndex", scatterIndex},
      {"wildIndex", wildIndex},
      {"bonusIndex", bonusIndex},
      {"otherIndex", otherIndex},
      {"totalFeeWin", totalFeeWin},
      {"showTotalWin", showTotalWin},
      {"bigWinValue", bigWinValue},
      {"bingoList", bingoList},
      {"typeList", typeList},
      {"countList", countList},
  };
  platform::Json w = platform::Json::array();
  // One array per reel, three types in each: j["window"][1][0] is slot 2 of the second reel. The
  // loop keeps the array returned by window() alive until it ends.
  for (auto& reel : window()) w.push_back(reel);
  j["window"] = std::move(w);
  return j;
}

}  // namespace game
