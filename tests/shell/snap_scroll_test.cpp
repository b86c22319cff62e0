/*
 * Tests SnapScroll, which picks the list item nearest a centre marker, tells it so, scales the
 * items and glides the content until the pick sits on the marker. The fixture builds a canvas with
 * a scroll view, a content node, a marker and an inactive template, and feeds pointer events
 * through the engine's input to the UI. Tests call start first, since SpawnData sets the step and
 * empties the list before items are added. They then move the content by hand or by a drag, run
 * frames, and read the selection, the scales and the content's position.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "platform/ui/input.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/place.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_system.h"
#include "shell/snap_scroll.h"
#include "support/engine_fixture.h"

namespace {

using platform::Node;
using platform::Vec2;
using game::SnapScroll;
namespace ui = platform::ui;

constexpr Vec2 kItemSize{200, 200};
// The middle of the canvas in pointer coordinates, over the list and its marker.
constexpr Vec2 kCentre{640, 360};

// Counts the "Selected" messages an item gets.
class SelectedProbe : public platform::Component {
 public:
  int count = 0;

 protected:
  void awake() override {
    receive("Selected", [this](const std::any& arg) {
      // The payload must be an int: any_cast throws on any other type, so a changed payload type
      // fails the test as well as a changed value.
      EXPECT_EQ(std::any_cast<int>(arg), 0);
      ++count;
    });
  }
};

// A list filling the canvas with its centre marker in the middle, items 200 x 200 with a
// spacing of 50, so one item to the next is 250. Pointer input goes through the engine's
// input and the UI, as in the game.
class SnapList : public testing_support::EngineFixture {
 protected:
  ui::UiSystem uiSystem;
  Node* list = nullptr;
  Node* content = nullptr;
  ui::ScrollView* scroll = nullptr;
  SnapScroll* snap = nullptr;
  Node* spawn = nullptr;

  void SetUp() override {
    emptyScene();
    // Without this hook, events pushed to the engine's input would not reach this UI system, and
    // so neither the scroll view nor a drag would react.
    engine->beforeStep = [this](platform::Scene& s) { uiSystem.handle(s, engine->input()); };
    Node& canvas = scene().root().createChild("Canvas");
    canvas.add<ui::Canvas>();
    list = &canvas.createChild("List");
    ui::stretch(*list);
    scroll = &list->add<ui::ScrollView>();
    content = &list->createChild("Content");
    ui::place(*content, ui::Anchor::Center, {0, 0}, kItemSize);
    scroll->content = content;
    Node& centre = list->createChild("Centre");
    ui::place(centre, ui::Anchor::Center, {0, 0}, kItemSize);
    spawn = &list->createChild("Template");
    ui::place(*spawn, ui::Anchor::Center, {0, 0}, kItemSize);
    // The template stays inactive; the tests use it for its size, which together with the spacing
    // gives the step.
    spawn->setActive(false);
    snap = &list->add<SnapScroll>();
    snap->centerFrame = &centre;
    snap->itemSpawn = spawn;
  }

  // With 0 items this only runs SpawnData, which is enough to check the step and the scroll view's
  // settings.
  void start(SnapScroll::StyleList style, int items) {
    snap->styleList = style;
    snap->SpawnData(items);
    for (int i = 0; i < items; ++i) addItem();
  }
  // Every item starts at the centre, and snap->addItem moves it to its slot: item 3 lands at 3 *
  // 250 = 750. The name uses the list's size before the item joins, so a fresh list gets Item0,
  // Item1 and so on.
  Node& addItem() {
    Node& item = content->createChild("Item" + std::to_string(snap->lstObj.size()));
    ui::place(item, ui::Anchor::Center, {0, 0}, kItemSize);
    item.add<SelectedProbe>();
    snap->addItem(item);
    return item;
  }
  Node& item(size_t i) { return *snap->lstObj.at(i); }
  int selectedMessages(size_t i) { return item(i).get<SelectedProbe>()->count; }

  bool horizontal() const { return snap->styleList == SnapScroll::StyleList::Horizontal; }
  // Position along the list's own axis, so that the same test can run for both styles.
  float contentAt() const {
    return horizontal() ? content->localPosition().x : content->localPosition().y;
  }
  void setContent(float along) {
    content->setLocalPosition(horizontal() ? platform::Vec3{along, 0, 0}
                                           : platform::Vec3{0, along, 0});
  }
  void pointer(platform::InputEvent::Kind kind, Vec2 at) {
    platform::InputEvent e;
    e.kind = kind;
    e.position = at;
    engine->input().push(e);
    frame();
  }
  // A drag over the list, `by` canvas pixels along x; the pointer lifts on the next frame.
  void drag(float by) {
    pointer(platform::InputEvent::Kind::PointerDown, kCentre);
    pointer(platform::InputEvent::Kind::PointerMove, kCentre + Vec2{by / 2, 0});
    pointer(platform::InputEvent::Kind::PointerMove, kCentre + Vec2{by, 0});
    platform::InputEvent up;
    up.kind = platform::InputEvent::Kind::PointerUp;
    up.position = kCentre + Vec2{by, 0};
    // No frame runs here, so the caller can still read the content where the drag left it, before
    // the release lets it glide.
    engine->input().push(up);
  }
  void clearMessages() {
    for (Node* n : snap->lstObj) n->get<SelectedProbe>()->count = 0;
  }
};

TEST_F(SnapList, TheStepIsTheSpacingPlusTheTemplatesSizeAlongTheAxis) {
  // 50 of spacing plus the template's width of 200.
  start(SnapScroll::StyleList::Horizontal, 0);
  EXPECT_EQ(snap->bttnDistance, 250);
  EXPECT_EQ(scroll->movement, ui::ScrollView::Movement::Unrestricted);
  EXPECT_FALSE(scroll->inertia);
  EXPECT_TRUE(scroll->horizontal);
  EXPECT_FALSE(scroll->vertical);
  snap->spacing = 7;
  ui::rectOf(*spawn).sizeDelta = {199.9f, 120.6f};
  start(SnapScroll::StyleList::Vertical, 0);
  // Vertical uses the height: 7 + 120 from 120.6.
  EXPECT_EQ(snap->bttnDistance, 127);  // the size cut toward zero
  EXPECT_FALSE(scroll->horizontal);
  EXPECT_TRUE(scroll->vertical);
}

struct DragCase {
  float drag;     // canvas pixels along x, negative to the left
  int expected;   // the item that ends on the marker
};

class SnapListDrags : public SnapList, public ::testing::WithParamInterface<DragCase> {};

TEST_P(SnapListDrags, PicksTheNearestItemAndCentresItWhenThePointerLifts) {
  start(SnapScroll::StyleList::Horizontal, 4);
  const DragCase c = GetParam();
  drag(c.drag);
  // This holds only while the pointer is still down; the next frame handles the release.
  EXPECT_FLOAT_EQ(contentAt(), c.drag);  // the drag itself moves the content
  advance(3);
  EXPECT_EQ(snap->Selected, c.expected);
  EXPECT_EQ(snap->minButtonNum, c.expected);
  // Item k sits at 250 * k in the content, so the content must stand at -250 * k to bring it to
  // the marker.
  EXPECT_NEAR(contentAt(), -250.0f * static_cast<float>(c.expected), 0.01f);
  EXPECT_FLOAT_EQ(snap->minDistance, snap->distance[static_cast<size_t>(c.expected)]);
  ASSERT_EQ(snap->distance.size(), 4u);
  clearMessages();
  // With the counts cleared, a single frame shows that the picked item is told once per frame and
  // the others not at all.
  frame();
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const bool picked = static_cast<int>(i) == c.expected;
    EXPECT_EQ(selectedMessages(i), picked ? 1 : 0);
    // The picked item grows just past full size, the others shrink just under 0.85.
    const float s = item(i).localScale().x;
    if (picked) {
      EXPECT_GT(s, 1.0f);
      EXPECT_LT(s, 1.02f);
    } else {
      EXPECT_LT(s, 0.85f);
      EXPECT_GT(s, 0.83f);
    }
  }
}

// The switch between items 0 and 1 lies at -125, hence -124 and -126. At -380 item 2 is 120 away
// and item 1 is 130 away, so 2 wins. Beyond either end the nearest item is still the first or last
// one, and the content comes back to it.
INSTANTIATE_TEST_SUITE_P(Positions, SnapListDrags,
                         ::testing::Values(DragCase{0, 0}, DragCase{-124, 0}, DragCase{-126, 1},
                                           DragCase{-380, 2}, DragCase{-760, 3},
                                           DragCase{300, 0},      // past the start
                                           DragCase{-2000, 3}));  // past the end

TEST_F(SnapList, OnATieEveryTiedItemIsToldAndTheLastOneWins) {
  start(SnapScroll::StyleList::Horizontal, 3);
  setContent(-125);  // halfway between items 0 and 1
  snap->enable = true;
  // pointer() runs exactly one frame, so each tied item, 125 from the marker, has one message.
  pointer(platform::InputEvent::Kind::PointerDown, kCentre);  // hold, so nothing moves
  EXPECT_EQ(selectedMessages(0), 1);
  EXPECT_EQ(selectedMessages(1), 1);
  EXPECT_EQ(selectedMessages(2), 0);
  EXPECT_EQ(snap->Selected, 1);
}

struct AxisCase {
  SnapScroll::StyleList style;
  float target;  // where the content glides with item 3 nearest
};

class SnapListAxes : public SnapList, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(SnapListAxes, WithTheFourthItemNearestTheContentGlidesToItsSlot) {
  start(GetParam().style, 5);
  // At nine tenths of the target the content is at 675 in size: item 3 is 75 away and item 2 is
  // 175 away, so item 3 is already nearest.
  setContent(GetParam().target * 0.9f);
  advance(3);
  EXPECT_EQ(snap->Selected, 3);
  EXPECT_NEAR(contentAt(), GetParam().target, 0.01f);
}

// The signs differ because vertical items run downward, so the content has to move up to reach
// item 3.
INSTANTIATE_TEST_SUITE_P(Axes, SnapListAxes,
                         ::testing::Values(AxisCase{SnapScroll::StyleList::Horizontal, -750},
                                           AxisCase{SnapScroll::StyleList::Vertical, 750}));

TEST_F(SnapList, GlidesAFifthOfTheWayEachFrameAtSixtyFramesASecond) {
  start(SnapScroll::StyleList::Horizontal, 2);
  // Item 1 is 50 from the marker and item 0 is 200 away, so the glide heads for -250.
  setContent(-200);
  frame();
  // t = frame time * 5 = 1/12 of the way from -200 to -250.
  EXPECT_NEAR(contentAt(), -200 - 50.0f / 12, 1e-3f);
}

TEST_F(SnapList, WhileThePointerIsHeldItemsArePickedButTheContentStays) {
  start(SnapScroll::StyleList::Horizontal, 4);
  setContent(-380);
  pointer(platform::InputEvent::Kind::PointerDown, kCentre);
  advance(2);
  EXPECT_FLOAT_EQ(contentAt(), -380);
  // The pick is made during the hold, 120 against 130, and the release then glides the remaining
  // 120 to -500.
  EXPECT_EQ(snap->Selected, 2);
  EXPECT_GT(item(2).localScale().x, 1.0f);
  EXPECT_LT(item(0).localScale().x, 0.85f);
  pointer(platform::InputEvent::Kind::PointerUp, kCentre);
  advance(3);
  EXPECT_NEAR(contentAt(), -500, 0.01f);
}

TEST_F(SnapList, AnEmptyListSelectsNothingAndGlidesHome) {
  start(SnapScroll::StyleList::Horizontal, 3);
  setContent(-500);
  advance(1);
  ASSERT_EQ(snap->Selected, 2);
  Node* first = &item(0);
  Node* second = &item(1);
  // The list is empty as soon as SpawnData returns, but the old nodes are checked only after a
  // frame has run.
  snap->SpawnData(0);
  EXPECT_TRUE(snap->lstObj.empty());
  frame();
  // Every old item is gone but the first, which SpawnData spares.
  EXPECT_EQ(content->childCount(), 1u);
  EXPECT_EQ(content->child(0), first);
  EXPECT_NE(content->child(0), second);
  const int before = first->get<SelectedProbe>()->count;
  advance(3);
  // The spared item is still a child of the content but no longer in the list, so it gets no more
  // messages.
  EXPECT_EQ(first->get<SelectedProbe>()->count, before);
  EXPECT_TRUE(snap->distance.empty());
  EXPECT_EQ(snap->minDistance, 0);
  EXPECT_EQ(snap->Selected, 0);
  EXPECT_NEAR(contentAt(), 0, 0.01f);
  // The spared item can join the new list; going, it leaves it.
  snap->addItem(*first);
  EXPECT_EQ(snap->lstObj, std::vector<Node*>{first});
  first->destroy();
  frame();
  // Nobody calls the list here: destroying the node is enough to take it out of lstObj.
  EXPECT_TRUE(snap->lstObj.empty());
}

// The spared item is moved out from under the list so that the two die in the opposite order to
// usual, list first. Destroying the item afterwards must not reach back into the list that is
// gone.
TEST_F(SnapList, ASparedItemOutlivesItsList) {
  start(SnapScroll::StyleList::Horizontal, 2);
  snap->SpawnData(0);
  Node& spared = *content->child(0);
  spared.setParent(scene().root());
  list->destroy();
  frame();
  spared.destroy();
  frame();  // the sanitizers see a tracker that still points at the list
  EXPECT_EQ(scene().root().find("Item0"), nullptr);
}

TEST_F(SnapList, OneItemIsAlwaysTheChosenOne) {
  start(SnapScroll::StyleList::Vertical, 1);
  // At 900 the lone item is far off the marker, yet it is picked, since nothing is nearer.
  setContent(900);
  advance(3);
  EXPECT_EQ(snap->Selected, 0);
  EXPECT_GT(selectedMessages(0), 0);
  EXPECT_NEAR(contentAt(), 0, 0.01f);
  EXPECT_GT(item(0).localScale().x, 1.0f);
}

TEST_F(SnapList, NothingHappensBeforeSpawnData) {
  snap->styleList = SnapScroll::StyleList::Horizontal;
  Node& loose = content->createChild("Loose");
  ui::place(loose, ui::Anchor::Center, {0, 0}, kItemSize);
  // Pushing straight into lstObj skips both SpawnData and addItem, so the list has an item but was
  // never started.
  snap->lstObj.push_back(&loose);
  setContent(-300);
  advance(1);
  EXPECT_FALSE(snap->enable);
  EXPECT_FLOAT_EQ(contentAt(), -300);
  EXPECT_TRUE(snap->distance.empty());
  // The raw pointer was put in by hand, so it is taken out by hand before the node goes.
  snap->lstObj.clear();
}

TEST_F(SnapList, ItemsThatComeAndGoAreMeasuredEveryFrame) {
  start(SnapScroll::StyleList::Horizontal, 2);
  advance(0.5);
  EXPECT_EQ(snap->distance.size(), 2u);
  addItem();
  Node& fourth = addItem();
  EXPECT_FLOAT_EQ(fourth.localPosition().x, 750);  // the next slot along the axis
  // Item 3 is then 10 from the marker, which makes it the pick.
  drag(-740);
  advance(3);
  EXPECT_EQ(snap->distance.size(), 4u);
  EXPECT_EQ(snap->Selected, 3);
  EXPECT_NEAR(contentAt(), -750, 0.01f);

  // The chosen item goes: the list keeps the other three and settles on the nearest.
  fourth.destroy();
  frame();
  ASSERT_EQ(snap->lstObj.size(), 3u);
  advance(3);
  EXPECT_EQ(snap->distance.size(), 3u);
  // The content stood at -750 for the lost item; of the remaining slots 0, 250 and 500, the last
  // is nearest.
  EXPECT_EQ(snap->Selected, 2);
  EXPECT_NEAR(contentAt(), -500, 0.01f);
}

TEST_F(SnapList, GlideToMovesToAnItemThatIsNotTheNearest) {
  start(SnapScroll::StyleList::Horizontal, 3);
  advance(1);
  // Item 0 is centred at this point, so without a target that overrides the nearest pick the
  // content would not move.
  snap->glideTo(2);
  EXPECT_EQ(snap->targetIndex(), 2);
  advance(3);
  EXPECT_EQ(snap->Selected, 2);
  EXPECT_NEAR(contentAt(), -500, 0.01f);
  snap->glideTo(9);  // past the end: the last item
  EXPECT_EQ(snap->targetIndex(), 2);
  // Below the start the index is held to the first item, just as 9 was held to the last.
  snap->glideTo(-4);
  advance(3);
  EXPECT_EQ(snap->Selected, 0);
  EXPECT_NEAR(contentAt(), 0, 0.01f);
}

TEST_F(SnapList, APressLetsGoOfAGlide) {
  start(SnapScroll::StyleList::Horizontal, 3);
  advance(1);
  snap->glideTo(2);
  // One frame covers a twelfth of the 500, about 42, well short of the 125 where item 1 would
  // become nearest.
  frame();
  pointer(platform::InputEvent::Kind::PointerDown, kCentre);
  pointer(platform::InputEvent::Kind::PointerUp, kCentre);
  advance(3);
  EXPECT_EQ(snap->Selected, 0);  // it had not got far: the first item was still nearest
  EXPECT_NEAR(contentAt(), 0, 0.01f);
}

TEST_F(SnapList, ItemsDestroyedWithTheListLeaveNothingBehind) {
  start(SnapScroll::StyleList::Horizontal, 3);
  advance(0.5);
  // Items and list go down together here, unlike the earlier cases where one outlives the other.
  list->destroy();
  frame();
  EXPECT_EQ(scene().root().findDescendant("Item0"), nullptr);
}

TEST_F(SnapList, TheDumpShowsTheItemsAndTheChoice) {
  start(SnapScroll::StyleList::Horizontal, 3);
  // Exactly on item 1's slot, so the selection is 1 and the glide has nothing left to cover.
  setContent(-250);
  advance(1);
  const platform::Json state = snap->dumpState();
  EXPECT_EQ(state["node"], "Canvas/List");
  EXPECT_EQ(state["items"], (platform::Json{"Item0", "Item1", "Item2"}));
  EXPECT_EQ(state["selected"], 1);
  EXPECT_NEAR(state["content"].get<float>(), -250, 0.01f);
}

}  // namespace
