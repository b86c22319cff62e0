// Outcome shaping on the machine: the spin permissions, the landing rules that rewrite each
// reel's window as it lands and the closing sequence with the mystery fill. The rules
// themselves are the plain functions of slot/outcome_core.h; here they meet the tiles, the
// sounds and the anticipation of the later reels.
#include <algorithm>

#include "platform/scene/node.h"
#include "platform/random.h"
#include "platform/services.h"
#include "slot/outcome_core.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"
#include "slot/tile.h"

namespace game {

void SlotMachine::RandomStateResult() {
  const float v = services().random.value();
  const SpinPermissions p = drawPermissions(v, totalSpin, timeCounter, totalFreeSpins);
  allowScatter = p.allowScatter;
  allow2Scatter = p.allow2Scatter;
  allowWild = p.allowWild;
  allowBonus = p.allowBonus;
  allowOther = p.allowOther;
  allowWin = p.allowWin;
  sScatter = 0;
  sOther = 0;
}

int32_t SlotMachine::RandomType() { return randomType(symbolRules(), services().random); }

int32_t SlotMachine::GetColumn(int32_t index) { return getColumn(symbolRules(), index); }

void SlotMachine::ChangeResult(int32_t column, std::array<Tile*, 3> tiles) {
  LandingState state;
  state.permissions = {allowScatter, allow2Scatter, allowWild, allowBonus, allowOther, allowWin};
  state.sScatter = sScatter;
  state.sOther = sOther;
  state.indexRandom = indexRandom;
  for (Tile* t : result) state.result.push_back(t->GetTileType());
  const LandingOutcome landed =
      changeResult(column, {tiles[0]->GetTileType(), tiles[1]->GetTileType(), tiles[2]->GetTileType()},
                   state, symbolRules(), services().random);
  sScatter = state.sScatter;
  sOther = state.sOther;
  for (size_t r = 0; r < tiles.size(); ++r)
    if (tiles[r]->GetTileType() != landed.cells[r]) tiles[r]->SetTileType(landed.cells[r]);
  if (column == 0) result.clear();
  result.insert(result.end(), tiles.begin(), tiles.end());

  const auto reel = static_cast<size_t>(column);
  for (const LandingEvent& e : landed.events) {
    if (e.kind == LandingEvent::Kind::ScatterSound) {
      // Each scatter counted has its own clip; later ones repeat the last clip.
      if (!soundScatter.empty())
        playClip(soundScatter[static_cast<size_t>(
            std::clamp(e.scatter, 0, static_cast<int32_t>(soundScatter.size()) - 1))]);
      continue;
    }
    // Two scatters have sounded: every later reel rolls on, its effect showing.
    if (wassc[reel]) continue;
    wassc[reel] = true;
    if (reel < objsc.size()) objsc[reel]->setActive(false);
    for (size_t i = reel + 1; i < wassc.size(); ++i) {
      wassc[i] = true;
      if (i < objsc.size()) objsc[i]->setActive(true);
    }
    if (anticipationSound && !anticipationSound->isPlaying() && column < 4) {
      anticipationSound->setLoop(true);
      anticipationSound->play();
    }
  }
  // The last reel has landed: the reels fall silent and the window goes to evaluation.
  if (column == 4) {
    if (spinSound) spinSound->stop();
    if (anticipationSound) anticipationSound->stop();
    ChangeColumn(result);
  }
}

void SlotMachine::ChangeColumn(std::vector<Tile*> tiles) { startSequence(closingSequence(std::move(tiles))); }

platform::Sequence SlotMachine::closingSequence(std::vector<Tile*> tiles) {
  keepCheck = false;
  co_await platform::wait(1.0);
  if (indexRandom != -1 && tiles.size() >= 15) {
    Window window{};
    for (size_t i = 0; i < 15; ++i) window[i / 3][i % 3] = tiles[i]->GetTileType();
    const MysteryFill fill = mysteryFill(window, indexRandom, symbolRules());
    if (fill.keepCheck) {
      // Three scatters among the filling reels award the next ten spins before the fill.
      if (fill.award) {
        totalFreeSpins += PayData::totalFreeSpins;
        FXRandom();
        SetFreeSpins(totalFreeSpins);
        co_await platform::wait(PayData::timeShowChoise);
      }
      keepCheck = true;
      // The mystery symbol spreads over its reels one cell at a time.
      for (const auto& [reel, row] : fill.cells) {
        tiles[static_cast<size_t>(reel * 3 + row)]->SetTileType(indexRandom);
        if (soundRandom.size() > 1) playClip(soundRandom[1]);
        co_await platform::wait(0.25);
      }
    }
  }
  co_await platform::wait(0.25);
  FindMatch(0, 2);
}

}  // namespace game
