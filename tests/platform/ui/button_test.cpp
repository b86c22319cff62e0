/*
 * Drives buttons and toggles with pointer events and by-name calls, then checks which handlers ran
 * and in what order. The button fixture writes the handlers of one button into a string log, so a
 * test compares a whole sequence; tests with several rounds clear the log between them. Where a
 * table changes the button's state, each row carries its own undo, because the rows share that one
 * button. The toggle fixture puts two toggles into one group and follows how the group passes the
 * on state between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_image.h"
#include "ui_fixture.h"

using platform::Color;
using platform::Node;
using platform::Vec2;
using namespace platform::ui;

namespace {

class ButtonClicks : public ui_test::UiFixture {
 protected:
  // Built while the members initialise, after the base fixture, so canvas can be used here. The
  // box covers x 100 to 300 and y 100 to 180.
  Button& spin = button(canvas, "Spin", {100, 100, 200, 80});
  std::vector<std::string> log;
  static constexpr Vec2 kInside{150, 140};
  static constexpr Vec2 kOutside{600, 600};

  void SetUp() override {
    spin.onPress.add([this] { log.push_back("press"); });
    spin.onRelease.add([this] { log.push_back("release"); });
    spin.onClick.add([this] { log.push_back("click"); });
  }
};

TEST_F(ButtonClicks, ClickNeedsPressAndReleaseOverTheButton) {
  tap(kInside);
  EXPECT_EQ(log, (std::vector<std::string>{"press", "release", "click"}));

  log.clear();
  down(kInside);
  move(kOutside);
  up(kOutside);
  // The release handler runs even when the pointer has left the button; only the click depends on
  // where the release happens.
  EXPECT_EQ(log, (std::vector<std::string>{"press", "release"}));

  log.clear();
  // A press that starts on empty canvas belongs to no button, so letting go over Spin runs none of
  // its handlers.
  down(kOutside);
  up(kInside);
  EXPECT_TRUE(log.empty());
}

TEST_F(ButtonClicks, ReleaseOverAnotherButtonClicksNeither) {
  Button& other = button(canvas, "Other", {400, 100, 100, 80});
  int otherClicks = 0;
  other.onClick.add([&] { ++otherClicks; });
  down(kInside);
  // The point lies in Other, which covers x 400 to 500 and y 100 to 180, but the press was made on
  // Spin, so neither gets a click.
  up({450, 140});
  EXPECT_EQ(log, (std::vector<std::string>{"press", "release"}));
  EXPECT_EQ(otherClicks, 0);
}

TEST_F(ButtonClicks, NoClickWhenNotInteractableInactiveOrInvisible) {
  struct Case {
    const char* what;
    // The lambdas in the table capture nothing, so they convert to plain function pointers.
    void (*before)(Button&);
    void (*undo)(Button&);
  };
  const Case cases[] = {
      {"not interactable", [](Button& b) { b.setInteractable(false); },
       [](Button& b) { b.setInteractable(true); }},
      {"inactive", [](Button& b) { b.node().setActive(false); },
       [](Button& b) { b.node().setActive(true); }},
      {"invisible", [](Button& b) { b.node().setVisible(false); },
       [](Button& b) { b.node().setVisible(true); }},
      {"parent invisible", [](Button& b) { b.node().parent()->setVisible(false); },
       [](Button& b) { b.node().parent()->setVisible(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    c.before(spin);
    tap(kInside);
    EXPECT_TRUE(log.empty());
    // The by-name click is refused under the same conditions as a pointer tap.
    EXPECT_FALSE(ui.clickByName(*scene, "Spin"));
    // Without this the next row would start with the button still blocked and would prove nothing
    // about its own change.
    c.undo(spin);
  }
  // Changed between press and release: the press ends without a click.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " after the press");
    log.clear();
    down(kInside);
    c.before(spin);
    up(kInside);
    // Only clicks are counted; whether the release handler still runs is left open here.
    EXPECT_EQ(std::count(log.begin(), log.end(), "click"), 0);
    c.undo(spin);
  }
}

TEST_F(ButtonClicks, LooksFollowTheState) {
  UiImage& image = *spin.node().get<UiImage>();
  move(kInside);
  EXPECT_EQ(spin.state(), Selectable::State::Hover);
  EXPECT_EQ(image.tint, spin.looks.hover);
  down(kInside);
  EXPECT_EQ(image.tint, spin.looks.pressed);
  move(kOutside);  // held but no longer over it
  EXPECT_EQ(image.tint, spin.looks.normal);
  up(kOutside);
  spin.setInteractable(false);
  EXPECT_EQ(spin.state(), Selectable::State::Disabled);
  EXPECT_EQ(image.tint, spin.looks.disabled);
  EXPECT_EQ(image.shownColor().a, spin.looks.disabled.a);
}

TEST_F(ButtonClicks, ClickByNameFindsTheLiveButton) {
  Node& popup = canvas.createChild("Popup");
  Button& hidden = button(popup, "Close", {0, 0, 10, 10});
  // Only the parent goes inactive; the button's own flags stay as they were, so the by-name lookup
  // has to take ancestors into account.
  popup.setActive(false);
  int hiddenClicks = 0;
  hidden.onClick.add([&] { ++hiddenClicks; });

  EXPECT_TRUE(ui.clickByName(*scene, "Spin"));
  EXPECT_EQ(log, (std::vector<std::string>{"press", "release", "click"}));
  EXPECT_FALSE(ui.clickByName(*scene, "Close"));
  EXPECT_FALSE(ui.clickByName(*scene, "Nope"));
  popup.setActive(true);
  EXPECT_TRUE(ui.clickByName(*scene, "Close"));
  EXPECT_EQ(hiddenClicks, 1);

  log.clear();
  // The two halves of a by-name click, called apart: together they leave the same log as one
  // clickByName.
  EXPECT_TRUE(ui.pressByName(*scene, "Spin"));
  EXPECT_TRUE(spin.held());
  // Naming the wrong button fails and leaves the press in place, which is why the next release can
  // still end in a click.
  EXPECT_FALSE(ui.releaseByName(*scene, "Close"));
  EXPECT_TRUE(ui.releaseByName(*scene, "Spin"));
  EXPECT_EQ(log, (std::vector<std::string>{"press", "release", "click"}));
}

// The driver's release ends a press whatever became of the button since, with the same
// handlers a real pointer-up would run there, and never a click.
TEST_F(ButtonClicks, ReleaseByNameEndsAPressWhoseButtonChanged) {
  struct Case {
    const char* what;
    void (*change)(Button&);
    void (*undo)(Button&);
  };
  const Case cases[] = {
      {"hidden", [](Button& b) { b.node().setActive(false); },
       [](Button& b) { b.node().setActive(true); }},
      {"parent hidden", [](Button& b) { b.node().parent()->setActive(false); },
       [](Button& b) { b.node().parent()->setActive(true); }},
      {"invisible", [](Button& b) { b.node().setVisible(false); },
       [](Button& b) { b.node().setVisible(true); }},
      {"not interactable", [](Button& b) { b.setInteractable(false); },
       [](Button& b) { b.setInteractable(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    down(kInside);
    c.change(spin);
    up(kInside);
    c.undo(spin);
    // The pointer run records what the same change does to a real press, so the by-name run is
    // compared with observed behaviour instead of a fixed list.
    const std::vector<std::string> byPointer = log;

    log.clear();
    // Asserted because without a held press the rest of the row has no meaning.
    ASSERT_TRUE(ui.pressByName(*scene, "Spin"));
    c.change(spin);
    EXPECT_TRUE(ui.releaseByName(*scene, "Spin"));
    EXPECT_EQ(log, byPointer);
    EXPECT_EQ(std::count(log.begin(), log.end(), "click"), 0);
    EXPECT_EQ(ui.pressed(), nullptr);
    EXPECT_FALSE(ui.releaseByName(*scene, "Spin"));  // that press is over
    c.undo(spin);
    EXPECT_FALSE(spin.held());

    // Nothing of the old press lingers: the button clicks as before.
    log.clear();
    EXPECT_TRUE(ui.clickByName(*scene, "Spin"));
    EXPECT_EQ(log, (std::vector<std::string>{"press", "release", "click"}));
  }
}

TEST_F(ButtonClicks, ReleaseByNameNeedsAPressHeldOnThatName) {
  button(canvas, "Other", {400, 100, 100, 80});
  EXPECT_FALSE(ui.releaseByName(*scene, "Spin"));  // never pressed
  ASSERT_TRUE(ui.pressByName(*scene, "Spin"));
  EXPECT_FALSE(ui.releaseByName(*scene, "Other"));
  EXPECT_TRUE(spin.held());
  // A press by name lets go of the one held before.
  ASSERT_TRUE(ui.pressByName(*scene, "Other"));
  EXPECT_FALSE(spin.held());
  EXPECT_FALSE(ui.releaseByName(*scene, "Spin"));
  EXPECT_TRUE(ui.releaseByName(*scene, "Other"));
  // The log only hears Spin, so this says that losing its press to Other did not count as a click
  // on Spin.
  EXPECT_EQ(std::count(log.begin(), log.end(), "click"), 0);
}

TEST_F(ButtonClicks, ReleaseByNameOfAButtonDestroyedWhileHeldTouchesNothing) {
  ASSERT_TRUE(ui.pressByName(*scene, "Spin"));
  spin.node().destroy();
  // Once the node is gone, spin is a dangling reference; the checks below use only ui and log.
  frame();
  // The held press is still matched by name and ended, so the call succeeds, yet no release is
  // logged because there is no button left to tell.
  EXPECT_TRUE(ui.releaseByName(*scene, "Spin"));
  EXPECT_EQ(log, (std::vector<std::string>{"press"}));
}

TEST_F(ButtonClicks, ForgetsAButtonDestroyedWhileHeld) {
  down(kInside);
  spin.node().destroy();
  frame();
  EXPECT_EQ(ui.pressed(), nullptr);
  EXPECT_EQ(ui.hovered(), nullptr);
  up(kInside);  // must not touch the dead button
}

class Toggles : public ui_test::UiFixture {
 protected:
  // Declared ahead of the toggles, since members initialise in order and makeToggle takes the
  // group's address.
  ToggleGroup& group = canvas.add<ToggleGroup>();
  Toggle& makeToggle(const char* name, float x) {
    Node& n = box(canvas, name, {x, 0, 50, 50});
    n.add<UiImage>();
    auto& t = n.add<Toggle>();
    t.checkmark = &n.createChild("Check");
    t.setGroup(&group);
    return t;
  }
  // A covers x 0 to 50 and B x 100 to 150, so taps at x 25 and 125 land in the middle of each.
  Toggle& a = makeToggle("A", 0);
  Toggle& b = makeToggle("B", 100);
};

TEST_F(Toggles, GroupKeepsOneOn) {
  std::vector<bool> aChanges;
  a.onValueChanged.add([&](bool on) { aChanges.push_back(on); });
  tap({25, 25});
  EXPECT_TRUE(a.isOn());
  EXPECT_TRUE(a.checkmark->visible());
  tap({25, 25});  // switching off the only one on is not allowed
  EXPECT_TRUE(a.isOn());
  tap({125, 25});
  EXPECT_FALSE(a.isOn());
  EXPECT_FALSE(a.checkmark->visible());
  EXPECT_EQ(group.activeToggle(), &b);
  // The refused second tap reports nothing: the first tap gives true, and false comes only when B
  // takes over.
  EXPECT_EQ(aChanges, (std::vector<bool>{true, false}));

  // With this set, tapping the toggle that is on switches it off and leaves the group with no
  // active toggle.
  group.allowSwitchOff = true;
  tap({125, 25});
  EXPECT_EQ(group.activeToggle(), nullptr);
}

}  // namespace
