// The reel arena: five reels of seven tiles, and the slow rotation of the background.
#include <memory>

#include "platform/scene/node.h"
#include "platform/ui/number_text.h"
#include "platform/random.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/ui/sprite_renderer.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"
#include "slot/tile.h"

namespace game {

using platform::Node;

void SlotMachine::InitArena() {
  lines.clear();
  lineList.clear();
  objsc.clear();
  for (int32_t r = 0; r < totalLine; ++r) {
    // The grouping node keeps its place at the world origin, wherever the machine is.
    Node& base = node().createChild("Base" + platform::formatCounter3(r + 1));
    base.setWorldPosition({0, 0, 0});
    Node& reel = base.createChild("Line" + platform::formatCounter3(r + 1));
    Line& line = reel.add<Line>();
    line.idx = r;
    lines.push_back(&reel);
    // Reels sit at -4.5 to -0.5 reel spacings from the group's origin, one slot down.
    reel.setLocalPosition({(static_cast<float>(r) - 4.5f) * cellSize.x, -cellSize.y, 0});
    reel.setLocalScale({1, 1, 1});
    for (int32_t i = 0; i < totalCell; ++i) {
      Node& t = reel.instantiate(cellItemTemplate);
      t.setName("Tile" + platform::formatCounter3(i + 1));
      Tile* tile = t.get<Tile>();
      tile->height = cellSize.y;
      tile->slotMachine = this;
      tile->SetTileType(services().cosmeticRandom.range(0, totalSymbols));
      tile->lineScript = &line;
      line.items[static_cast<size_t>(i)] = tile;
      tile->idx = i;
      t.setLocalPosition(tile->slotPosition(static_cast<float>(i)));
      t.setLocalScale(cellScale);
      t.setLocalEuler({});
      if (i == 3 && realPartical) {
        Node& fx = reel.instantiate(realPartical);
        fx.setLocalPosition(t.localPosition());
        fx.setActive(false);
        objsc.push_back(&fx);
      }
    }
    lineList.push_back(&line);
  }
  ClearChoice();
}

void SlotMachine::UpdateBackground() {
  if (background.empty()) return;
  const int n = static_cast<int>(background.size());
  int index;
  do {
    index = services().cosmeticRandom.range(0, n);
  } while (index == lastBG && n > 1);
  lastBG = index;
  if (BG) BG->setPicture(background[static_cast<size_t>(index)]);
  if (n >= 2) delay(180, [this] { UpdateBackground(); });
}

}  // namespace game
