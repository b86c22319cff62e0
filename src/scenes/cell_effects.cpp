#include "scenes/cell_effects.h"

#include "platform/scene/node.h"
#include "platform/media/resources.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/ui/sprite_renderer.h"
#include "shell/twinkle.h"
#include "slot/machine_data.h"

namespace game {

namespace {

namespace ui = platform::ui;
using platform::Node;

// A sprite of `picture` under `n`, `size` world units across, in the cell's own units (the
// highlighted symbol is 1.08 across).
ui::SpriteRenderer& sprite(Node& n, const std::string& name, const char* picture, float size, int order) {
  Node& child = n.createChild(name);
  auto& s = child.add<ui::SpriteRenderer>();
  if (platform::Scene* scene = n.scene()) s.setPicture(scene->services().resources.load(picture));
  s.size = {size, size};
  s.sortingOrder = order;
  return s;
}

platform::PrefabRef glow() {
  static const platform::PrefabRef prefab = platform::makePrefab("glow", [](Node& n) {
    // Under the symbol (which draws at 0, or 1 for the wild), over the reels' backing.
    auto& halo = sprite(n, "Halo", "art/ui/wheel_glow", 1.6f, -1);
    auto& pulse = halo.node().add<Twinkle>();
    pulse.period = 1.4f;
    pulse.grow = 0.06f;
    pulse.low = 0.55f;
  });
  return prefab;
}

platform::PrefabRef sparkle() {
  static const platform::PrefabRef prefab = platform::makePrefab("sparkle", [](Node& n) {
    struct Star {
      float x, y, size, phase;
    };
    // Over the symbol's corners, a third of a pulse apart.
    constexpr Star kStars[] = {{-0.38f, 0.36f, 0.26f, 0}, {0.4f, 0.18f, 0.2f, 1.0f / 3}, {-0.12f, -0.4f, 0.22f, 2.0f / 3}};
    int k = 0;
    for (const Star& st : kStars) {
      auto& star = sprite(n, "Star" + std::to_string(++k), "art/ui/star", st.size, 3);
      star.node().setLocalPosition({st.x, st.y, 0});
      auto& pulse = star.node().add<Twinkle>();
      pulse.period = 0.9f;
      pulse.phase = st.phase;
      pulse.grow = 0.3f;
      pulse.low = 0;
    }
  });
  return prefab;
}

// Every effect by the name a data file gives it.
struct Named {
  std::string name;
  platform::PrefabRef (*make)();
};
const std::vector<Named>& effects() {
  static const std::vector<Named> all{{"glow", glow}, {"sparkle", sparkle}};
  return all;
}

}  // namespace

platform::PrefabRef cellEffect(std::string_view name) {
  for (const Named& e : effects())
    if (e.name == name) return e.make();
  return nullptr;
}

const std::vector<std::string>& cellEffectNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Named& e : effects()) out.push_back(e.name);
    return out;
  }();
  return names;
}

void checkCellEffects(const MachineData& machine) {
  for (const SymbolData& s : machine.symbols) {
    if (s.effect.empty() || cellEffect(s.effect)) continue;
    std::string known;
    for (const std::string& name : cellEffectNames()) known += (known.empty() ? "\"" : ", \"") + name + "\"";
    throw MachineDataError(machine.file.filename().string() + ": symbol \"" + s.name +
                           "\" names the unknown effect \"" + s.effect + "\"; the effects are " + known);
  }
}

}  // namespace game
