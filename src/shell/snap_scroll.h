#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/dump_source.h"
#include "platform/math.h"

namespace platform {
class Node;
}
namespace platform::ui {
class ScrollView;
}

namespace game {

// A scroll list that snaps: every frame it picks the item nearest to a centre marker, tells it
// "Selected", grows it a little past full size and shrinks the others below 0.85, and while
// the pointer is up glides the content so that the picked item sits on the marker. It lives
// on a node with a ScrollView; SpawnData sets it up and items join with addItem, which puts
// item i one `bttnDistance` further along the axis, so that item i reaches the marker when the
// content is at bttnDistance * i (the negative of that for a horizontal list). Any number of
// items works, none included: the per-item distances follow the list every frame, and an item
// that is destroyed leaves the list.
class SnapScroll : public platform::Component, public platform::DumpSource {
 public:
  enum class StyleList { Vertical = 0, Horizontal = 1 };

  StyleList styleList = StyleList::Vertical;
  // Gap between items, added to the item size.
  int spacing = 50;
  // The centre marker.
  platform::Node* centerFrame = nullptr;
  // The item template: its size along the axis sets the step between items.
  platform::Node* itemSpawn = nullptr;
  // The items, in list order.
  std::vector<platform::Node*> lstObj;
  // The scroll view on this node and its content, which the list moves.
  platform::ui::ScrollView* RectPanel = nullptr;
  platform::Node* ScrollPanel = nullptr;
  // Per item, the distance to the centre marker along the axis, in canvas pixels.
  std::vector<float> distance;
  // Step between item positions: spacing + the template's size along the axis.
  int bttnDistance = 0;
  // The item nearest to the marker; Selected is the same, for others to read.
  int minButtonNum = 0;
  int Selected = 0;
  // Whether the per-frame step runs (SpawnData turns it on).
  bool enable = false;
  float minDistance = 0;
  // Base of the grow and shrink steps.
  platform::Vec3 scale{0.0085f, 0.0085f, 0.0085f};

  ~SnapScroll() override;

  // Starts the list over for `countPawn` items: destroys the old items but the first, takes the
  // scroll view's content, and sizes the step from the template.
  void SpawnData(int countPawn);
  // Puts `item` under the content in the next slot along the axis and adds it to the list.
  void addItem(platform::Node& item);
  // Glides the list to item `index` (clamped to the list) even though another one is nearer,
  // until that one is the nearest; a press of the pointer lets it go. For arrow keys.
  void glideTo(int index);
  // The item the list is gliding to: glideTo's, or else the nearest.
  int targetIndex() const { return glideTarget_ >= 0 ? glideTarget_ : minButtonNum; }

  // Steps of the per-frame step.
  void ScaleUpAndScaleDown(int index);
  void LerpToTargetPosition(float pos);

  std::string dumpKey() const override { return "snapScroll"; }
  platform::Json dumpState() const override;

 protected:
  void update(float dt) override;

 private:
  friend class SnapScrollItem;
  bool horizontal() const { return styleList == StyleList::Horizontal; }
  // The pivot's canvas coordinate along the scroll axis.
  float axisPosition(const platform::Node& n) const;
  bool pointerHeld() const;
  void forget(platform::Node& item);
  // Tells every item's tracker that this list no longer holds it.
  void unlinkItems();

  float frameTime_ = 0;
  int glideTarget_ = -1;  // set by glideTo until reached
};

}  // namespace game
