#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/animator.h"
#include "platform/scene/node.h"
#include "platform/ui/number_text.h"
#include "platform/sdl/sdl_text_metrics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "scenes/scenes.h"
#include "shell/text_fit.h"
#include "slot/pay_data.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"
#include "support/engine_fixture.h"

namespace {

// A label as the player sees it: where its text is drawn on the canvas and the panel it
// shows with.
struct Shown {
  std::string path;
  const platform::Node* layer;  // the nearest panel above it that opens and closes, or its canvas
  bool modal;                   // that panel shades what is behind it
  bool fits;
  platform::Rect text;  // canvas pixels
};

bool hasChild(const platform::Node& n, const std::string& name) {
  for (size_t i = 0; i < n.childCount(); ++i)
    if (n.child(i)->name() == name) return true;
  return false;
}

// Whether a panel shades everything behind it: a veil under its body, or a backdrop of its
// own over the whole canvas.
bool shades(const platform::Node& panel) {
  if (hasChild(panel, "Veil")) return true;
  const auto* image = panel.get<platform::ui::UiImage>();
  const auto* rect = panel.get<platform::ui::RectTransform>();
  // Stretched over a parent that is the whole canvas; measured as laid out, whatever scale
  // its opening animation gives it now.
  const platform::Node* parent = panel.parent();
  return image && image->picture && rect && parent && parent->get<platform::ui::Canvas>() &&
         rect->anchorMin == platform::Vec2{0, 0} && rect->anchorMax == platform::Vec2{1, 1} &&
         rect->sizeDelta.x >= 0 && rect->sizeDelta.y >= 0;
}

// The canvas bounds of the text inside the label's box, placed as the label aligns it.
platform::Rect textRect(const platform::Node& n, const platform::ui::Label& label, platform::Vec2 text) {
  const platform::ui::UiSpace space = platform::ui::spaceOf(n);
  const platform::Rect& box = space.local;  // y up
  const float x = label.hAlign == platform::HAlign::Left     ? box.x
                  : label.hAlign == platform::HAlign::Center ? box.x + (box.w - text.x) / 2
                                                             : box.x + box.w - text.x;
  const float y = label.vAlign == platform::VAlign::Bottom   ? box.y
                  : label.vAlign == platform::VAlign::Middle ? box.y + (box.h - text.y) / 2
                                                             : box.y + box.h - text.y;
  return space.bounds({x, y, text.x, text.y});
}

// Every label with text under `n` that is live now, in drawing order.
void collect(const platform::Node& n, const platform::TextMetrics& metrics, const platform::Node* layer,
             bool modal, std::vector<Shown>& out) {
  if (!n.activeInHierarchy()) return;
  const auto* label = n.get<platform::ui::Label>();
  // A label's own animator only pops it; the panel it belongs to is further up.
  if (n.get<platform::ui::Canvas>() || (n.get<platform::Animator>() && !label)) {
    layer = &n;
    modal = shades(n);
  }
  if (label && !label->text().empty()) {
    const auto* rect = n.get<platform::ui::RectTransform>();
    const platform::Vec2 box = rect ? rect->size() : platform::Vec2{};
    const platform::Vec2 text = game::measureBlock(label->runs(), label->fontSize, label->wrap ? box.x : 0, metrics);
    // Half a pixel for rounding in the measure.
    const bool fits = rect && text.x <= box.x + 0.5f && text.y <= box.y + 0.5f;
    out.push_back({n.path(), layer, modal, fits, rect ? textRect(n, *label, text) : platform::Rect{}});
  }
  for (size_t i = 0; i < n.childCount(); ++i) collect(*n.child(i), metrics, layer, modal, out);
}

// The nodes under `n` switched off now (pages, sub-panels) that hold labels.
void hiddenParts(platform::Node& n, std::vector<platform::Node*>& out) {
  if (!n.activeSelf() && (n.get<platform::ui::Label>() || n.getInChildren<platform::ui::Label>())) out.push_back(&n);
  for (size_t i = 0; i < n.childCount(); ++i) hiddenParts(*n.child(i), out);
}

bool overlap(const platform::Rect& a, const platform::Rect& b) {
  // One pixel of touching is not an overlap.
  return a.x + 1 < b.x + b.w && b.x + 1 < a.x + a.w && a.y + 1 < b.y + b.h && b.y + 1 < a.y + a.h;
}

bool contains(const platform::Rect& outer, const platform::Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// The panel's opaque body: its own nine-slice picture or its first child's.
const platform::ui::UiImage* bodyOf(const platform::Node& layer) {
  auto body = [](const platform::Node& n) -> const platform::ui::UiImage* {
    const auto* image = n.get<platform::ui::UiImage>();
    return image && image->picture && !image->slice.empty() ? image : nullptr;
  };
  if (const auto* own = body(layer)) return own;
  for (size_t i = 0; i < layer.childCount(); ++i)
    if (const auto* first = body(*layer.child(i))) return first;
  return nullptr;
}

// Panels that never show together although neither shades the other, by node name.
bool neverTogether(const platform::Node& a, const platform::Node& b) {
  static const std::vector<std::pair<std::string, std::string>> pairs{
      // The countdown opens as the badge closes, in the same place.
      {"BoosterBadge", "BoosterCountdown"},
  };
  for (auto& [x, y] : pairs)
    if ((a.name() == x && b.name() == y) || (a.name() == y && b.name() == x)) return true;
  return false;
}

class Layout : public testing_support::EngineFixture {
 public:
  // Each fault once, with the first case that showed it.
  std::map<std::string, std::string> problems;

  void SetUp() override {
    useTextMetrics([] { return std::make_unique<platform::SdlTextMetrics>(); });
    ASSERT_TRUE(dynamic_cast<const platform::SdlTextMetrics&>(services().text).hasFonts());
    game::registerScenes(engine->scenes());
  }

  // Every label with text fits its box; two that can show at once keep apart.
  void check(const std::string& when) {
    std::vector<Shown> shown;
    collect(scene().root(), services().text, nullptr, false, shown);
    for (const Shown& s : shown)
      if (!s.fits) problems.emplace(s.path + " runs out of its box", when);
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const Shown& a = shown[i];
        const Shown& b = shown[j];  // drawn later, over a
        if (!overlap(a.text, b.text)) continue;
        if (a.layer != b.layer) {
          if (a.modal || b.modal || neverTogether(*a.layer, *b.layer)) continue;
          // A panel's body hides what lies wholly under it.
          const platform::ui::UiImage* body = bodyOf(*b.layer);
          if (body && contains(body->node().get<platform::ui::RectTransform>()->canvasRect(), a.text)) continue;
        }
        problems.emplace(a.path + " overlaps " + b.path, when);
      }
  }

  // The scene as it opens, then with each of its hidden pages and sub-panels shown in turn.
  void checkScene(const std::string& when) {
    check(when);
    std::vector<platform::Node*> parts;
    hiddenParts(scene().root(), parts);
    for (platform::Node* part : parts) {
      // A page shows instead of the page shown now, its sibling; a sub-panel over what is beside it.
      std::vector<platform::Node*> pages;
      platform::Node* parent = part->parent();
      for (size_t i = 0; parent && i < parent->childCount(); ++i) {
        platform::Node* sibling = parent->child(i);
        if (sibling != part && sibling->activeSelf() && !sibling->get<platform::ui::Label>() &&
            sibling->getInChildren<platform::ui::Label>())
          pages.push_back(sibling);
      }
      for (platform::Node* p : pages) p->setActive(false);
      part->setActive(true);
      frame();
      check(when + " with " + part->path() + " shown");
      part->setActive(false);
      for (platform::Node* p : pages) p->setActive(true);
    }
  }

  void report() {
    std::string all;
    for (auto& [what, when] : problems) all += what + " " + when + "\n";
    EXPECT_TRUE(problems.empty()) << all;
  }
};

TEST_F(Layout, EveryLabelOfEverySceneFitsAndKeepsClearOfItsNeighbours) {
  for (const std::string& name : engine->scenes().sceneNames()) {
    engine->scenes().loadNow(name);
    frame();
    checkScene("in " + name);
  }
  report();
}

TEST_F(Layout, TheMachinesValuesFitAtEveryBetStepAndTheLargestWin) {
  for (const std::string& name : engine->scenes().sceneNames()) {
    engine->scenes().loadNow(name);
    frame();
    game::SlotMachine* m = game::SlotMachine::Instance;
    if (!m || m->scene().name() != name) continue;
    // The most a spin pays on lines: the best five of a kind on every line.
    int32_t best = 0;
    for (const auto& pay : m->payTable->settingPays)
      for (int32_t p : pay.tylePay) best = std::max(best, p);
    for (int32_t step = 0; step < game::PayData::betSteps; ++step) {
      m->betIndex = step;
      m->lanes = game::PayData::lineCount;
      m->SetLine();
      const double largest = m->bet * best * game::PayData::lineCount;
      m->SetWin(largest, 0);
      m->bigWinLabel->setText(platform::formatGrouped(largest));
      m->moneyLabel->setText(platform::formatGrouped(largest));
      frame();
      check("in " + name + " at line bet " + platform::formatGrouped(m->bet));
    }
  }
  report();
}

}  // namespace
