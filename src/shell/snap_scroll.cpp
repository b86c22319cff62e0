#include "shell/snap_scroll.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "platform/ui/input.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"

namespace game {

namespace ui = platform::ui;

// Rides on each item of a SnapScroll and takes the item out of the list when the item goes,
// so the list never holds a node that no longer exists. The two unlink each other, whichever
// is destroyed first.
class SnapScrollItem : public platform::Component {
 public:
  explicit SnapScrollItem(SnapScroll& list) : list_(&list) {}
  ~SnapScrollItem() override {
    if (list_) list_->forget(node());
  }
  SnapScroll* list_;
};

namespace {
SnapScrollItem* trackerOf(const platform::Node& item, const SnapScroll* list) {
  for (size_t i = 0; i < item.componentCount(); ++i)
    if (auto* t = dynamic_cast<SnapScrollItem*>(&item.component(i)); t && t->list_ == list)
      return t;
  return nullptr;
}
}  // namespace

SnapScroll::~SnapScroll() { unlinkItems(); }

void SnapScroll::unlinkItems() {
  for (platform::Node* item : lstObj)
    if (SnapScrollItem* t = trackerOf(*item, this)) t->list_ = nullptr;
}

void SnapScroll::forget(platform::Node& item) { std::erase(lstObj, &item); }

void SnapScroll::SpawnData(int countPawn) {
  enable = false;
  for (size_t i = 1; i < lstObj.size(); ++i) lstObj[i]->destroy();
  // The spared first item stays in the scene but is no item of the new list.
  unlinkItems();
  lstObj.clear();
  RectPanel = node().get<ui::ScrollView>();
  if (!RectPanel) return;  // nothing to move: the list stays off
  RectPanel->horizontal = horizontal();
  RectPanel->vertical = !horizontal();
  // The list brings its content back itself, to any item, past the viewport's edges, and its
  // glide is the motion after a drag: a flung content would fight it for seconds.
  RectPanel->movement = ui::ScrollView::Movement::Unrestricted;
  RectPanel->inertia = false;
  ScrollPanel = RectPanel->content;
  lstObj.reserve(static_cast<size_t>(std::max(countPawn, 0)));
  distance.assign(lstObj.size(), 0);
  distance.reserve(lstObj.capacity());
  // A new list has nothing picked yet.
  minButtonNum = Selected = 0;
  glideTarget_ = -1;
  const platform::Vec2 size = itemSpawn ? ui::spaceOf(*itemSpawn).size() : platform::Vec2{};
  bttnDistance = spacing + static_cast<int>(horizontal() ? size.x : size.y);
  enable = true;
}

void SnapScroll::addItem(platform::Node& item) {
  if (ScrollPanel && item.parent() != ScrollPanel) item.setParent(*ScrollPanel);
  const float slot = static_cast<float>(bttnDistance) * static_cast<float>(lstObj.size());
  if (auto* t = item.get<ui::RectTransform>()) t->anchorMin = t->anchorMax = t->pivot = {0.5f, 0.5f};
  const platform::Vec3 p = item.localPosition();
  item.setLocalPosition(horizontal() ? platform::Vec3{slot, 0, p.z} : platform::Vec3{0, -slot, p.z});
  lstObj.push_back(&item);
  if (trackerOf(item, this)) return;
  // An item that was in a list before keeps its tracker for the new one.
  if (SnapScrollItem* idle = trackerOf(item, nullptr)) {
    idle->list_ = this;
  } else {
    item.add<SnapScrollItem>(*this);
  }
}

void SnapScroll::glideTo(int index) {
  if (lstObj.empty()) return;
  glideTarget_ = std::clamp(index, 0, static_cast<int>(lstObj.size()) - 1);
}

float SnapScroll::axisPosition(const platform::Node& n) const {
  const platform::Vec2 p = ui::spaceOf(n).toCanvas.apply({0, 0});
  return horizontal() ? p.x : p.y;
}

bool SnapScroll::pointerHeld() const {
  if (RectPanel && RectPanel->dragging()) return true;
  return scene().hasServices() && services().input.pointerHeld();
}

void SnapScroll::update(float dt) {
  if (!enable) return;
  frameTime_ = dt;
  distance.resize(lstObj.size());
  const float centre = centerFrame ? axisPosition(*centerFrame) : 0;
  for (size_t i = 0; i < lstObj.size(); ++i) {
    // Destroyed this frame: gone at its end, so there is nothing to measure.
    if (lstObj[i]->destroyPending()) return;
    distance[i] = std::abs(centre - axisPosition(*lstObj[i]));
  }
  minDistance = distance.empty() ? 0 : *std::min_element(distance.begin(), distance.end());
  // An empty list glides home.
  if (lstObj.empty()) minButtonNum = Selected = 0;
  for (size_t i = 0; i < distance.size(); ++i) {
    if (distance[i] != minDistance) continue;
    minButtonNum = Selected = static_cast<int>(i);
    lstObj[i]->send("Selected", std::any(0));
    ScaleUpAndScaleDown(static_cast<int>(i));
  }
  if (glideTarget_ == minButtonNum || glideTarget_ >= static_cast<int>(lstObj.size()))
    glideTarget_ = -1;
  if (pointerHeld()) {
    glideTarget_ = -1;
    return;
  }
  const int index = targetIndex();
  const int target = horizontal() ? -(bttnDistance * index) : bttnDistance * index;
  LerpToTargetPosition(static_cast<float>(target));
}

void SnapScroll::ScaleUpAndScaleDown(int index) {
  const float t = std::clamp(frameTime_ * 0.5f, 0.0f, 1.0f);
  for (size_t j = 0; j < lstObj.size(); ++j) {
    platform::Node& item = *lstObj[j];
    const platform::Vec3 s = item.localScale();
    const platform::Vec3 step = platform::lerp(scale, s, t);
    if (static_cast<int>(j) == index) {
      if (s.x <= 1) item.setLocalScale(s + step);
    } else if (s.x >= 0.85f) {
      item.setLocalScale(s - step);
    }
  }
}

void SnapScroll::LerpToTargetPosition(float pos) {
  if (!ScrollPanel) return;
  const float t = std::clamp(frameTime_ * 5, 0.0f, 1.0f);
  platform::Vec3 p = ScrollPanel->localPosition();
  float& along = horizontal() ? p.x : p.y;
  along += (pos - along) * t;
  ScrollPanel->setLocalPosition(p);
}

platform::Json SnapScroll::dumpState() const {
  platform::Json items = platform::Json::array();
  for (const platform::Node* item : lstObj) items.push_back(item->name());
  const platform::Vec3 p = ScrollPanel ? ScrollPanel->localPosition() : platform::Vec3{};
  return {{"node", node().path()},
          {"items", std::move(items)},
          {"selected", Selected},
          {"content", horizontal() ? p.x : p.y}};
}

}  // namespace game
