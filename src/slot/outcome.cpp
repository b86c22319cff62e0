// Outcome shaping: the spin permissions and the landing rules that rewrite each reel's
// window as it lands.
#include <algorithm>

#include "platform/node.h"
#include "platform/random.h"
#include "platform/services.h"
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

int32_t SlotMachine::RandomType() {
  std::vector<int32_t> normals;
  for (size_t i = 0; i < payTable->settingPays.size(); ++i)
    if (payTable->settingPays[i].tyleStyle == TyleStyle::Normal)
      normals.push_back(static_cast<int32_t>(i));
  return normals[static_cast<size_t>(services().random.range(0, static_cast<int>(normals.size())))];
}

int32_t SlotMachine::GetColumn(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(payTable->settingPays.size())) return 3;
  const auto& pays = payTable->settingPays[static_cast<size_t>(index)].tylePay;
  for (size_t n = 0; n < pays.size(); ++n)
    if (pays[n] > 0) return static_cast<int32_t>(n) + 1;
  return 3;
}

void SlotMachine::ChangeResult(int32_t column, std::array<Tile*, 3> tiles) {
  auto redraw = [this](Tile* t) { t->SetTileType(RandomType()); };

  // 1. One scatter per reel at most; only the first Other symbol of the spin may stay.
  bool reelScatter = false;
  for (Tile* t : tiles) {
    if (t->GetTileType() == scatterIndex) {
      if (reelScatter) {
        redraw(t);
      } else {
        reelScatter = true;
      }
    }
    if (t->GetTileType() == otherIndex) {
      ++sOther;
      if (!allowOther || sOther >= 2) redraw(t);
    }
  }
  // 2.
  if (column == 0) result.clear();
  // 3. No wild on the first three reels of a spin that may not win.
  if (column <= 2 && !allowWin) {
    for (Tile* t : tiles)
      if (t->GetTileType() == wildIndex) redraw(t);
  }
  // 4. The second reel shares no symbol with the first, so no line can open with a match.
  if (column == 1 && !allowWin && indexRandom == -1 && result.size() >= 3) {
    std::vector<int32_t> candidates;
    for (size_t i = 0; i < payTable->settingPays.size(); ++i) {
      const auto sym = static_cast<int32_t>(i);
      if (payTable->settingPays[i].tyleStyle != TyleStyle::Normal) continue;
      if (std::any_of(result.begin(), result.begin() + 3,
                      [sym](Tile* t) { return t->GetTileType() == sym; }))
        continue;
      candidates.push_back(sym);
    }
    if (!candidates.empty()) {
      for (Tile* t : tiles)
        t->SetTileType(candidates[static_cast<size_t>(
            services().random.range(0, static_cast<int>(candidates.size())))]);
    }
  }
  // 5. A wild only ever stands in the middle row.
  const bool topWild = tiles[0]->GetTileType() == wildIndex;
  const bool bottomWild = tiles[2]->GetTileType() == wildIndex;
  if (topWild) {
    redraw(tiles[0]);
    tiles[1]->SetTileType(wildIndex);
  }
  if (bottomWild) {
    redraw(tiles[2]);
    tiles[1]->SetTileType(wildIndex);
  }
  // 6.
  result.insert(result.end(), tiles.begin(), tiles.end());
  // 7. Counts over every landed cell; re-draws touch only the reel that is landing.
  auto firstOnReel = [&](int32_t symbol) -> Tile* {
    for (Tile* t : tiles)
      if (t->GetTileType() == symbol) return t;
    return nullptr;
  };
  int32_t w = 0, s = 0, b = 0;
  for (Tile* entry : result) {
    const int32_t sym = entry->GetTileType();
    if (sym == wildIndex) {
      ++w;
      if (w >= 3 && !allowWild)
        if (Tile* t = firstOnReel(wildIndex)) redraw(t);
    }
    if (sym == scatterIndex) {
      const int32_t next = s + 1;
      if (!allow2Scatter) {
        Tile* t = firstOnReel(scatterIndex);
        if (!allowScatter && next >= 2 && t) {
          redraw(t);
        } else {
          s = next;
        }
      } else {
        s = next;
        if (s > 2)
          if (Tile* t = firstOnReel(scatterIndex)) {
            redraw(t);
            --s;
          }
      }
      if (s > sScatter) {
        if (!soundScatter.empty()) {
          const auto k = static_cast<size_t>(
              std::clamp(sScatter, 0, static_cast<int32_t>(soundScatter.size()) - 1));
          playClip(soundScatter[k]);
        }
        ++sScatter;
      }
    }
    if (sScatter >= 2 && !wassc[static_cast<size_t>(column)]) {
      wassc[static_cast<size_t>(column)] = true;
      if (static_cast<size_t>(column) < objsc.size()) objsc[static_cast<size_t>(column)]->setActive(false);
      for (int32_t i = column + 1; i < totalLine; ++i) {
        wassc[static_cast<size_t>(i)] = true;
        if (static_cast<size_t>(i) < objsc.size()) objsc[static_cast<size_t>(i)]->setActive(true);
      }
      if (anticipationSound && !anticipationSound->isPlaying() && column < 4) {
        anticipationSound->setLoop(true);
        anticipationSound->play();
      }
    }
    if (sym == bonusIndex) {
      ++b;
      if (b >= 3 && !allowBonus)
        if (Tile* t = firstOnReel(bonusIndex)) redraw(t);
    }
  }
  // 8.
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
  if (indexRandom != -1) {
    auto reelShows = [&](int32_t reel) {
      for (int32_t r = 0; r < 3; ++r)
        if (tiles[static_cast<size_t>(reel * 3 + r)]->GetTileType() == indexRandom) return true;
      return false;
    };
    int32_t n = 0;
    for (int32_t reel = 0; reel < totalLine; ++reel)
      if (reelShows(reel)) ++n;
    if (n >= GetColumn(indexRandom)) {
      const auto scatters = std::count_if(tiles.begin(), tiles.end(), [this](Tile* t) {
        return t->GetTileType() == scatterIndex;
      });
      if (scatters >= 3) {
        totalFreeSpins += PayData::totalFreeSpins;
        FXRandom();
        SetFreeSpins(totalFreeSpins);
        co_await platform::wait(PayData::timeShowChoise);
      }
      keepCheck = true;
      for (int32_t reel = 0; reel < totalLine; ++reel) {
        if (!reelShows(reel)) continue;
        for (int32_t r = 0; r < 3; ++r) {
          Tile* t = tiles[static_cast<size_t>(reel * 3 + r)];
          if (t->GetTileType() == indexRandom) continue;
          t->SetTileType(indexRandom);
          if (soundRandom.size() > 1) playClip(soundRandom[1]);
          co_await platform::wait(0.25);
        }
      }
    }
  }
  co_await platform::wait(0.25);
  FindMatch(0, 2);
}

}  // namespace game
