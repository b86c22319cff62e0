/*
 * Exercises the node hierarchy: lookup, reparenting, sibling order, transforms, messages and
 * prefab copies. The fixture builds a small panel of cells before each test, and the tests add
 * nodes of their own beside it. Messages reach a component through handlers it registers in awake,
 * so a receiver must have awoken before a send can succeed.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/prefab.h"
#include "support/scene_fixture.h"

using platform::Component;
using platform::Node;
using platform::Vec3;

namespace {

class NodeTree : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    Node& panel = root().createChild("Panel");
    Node& grid = panel.createChild("Grid");
    for (int i = 0; i < 3; ++i) grid.createChild("Cell" + std::to_string(i));
  }
};

TEST_F(NodeTree, LooksUpByIndexNameAndPath) {
  Node* grid = root().findPath("Panel/Grid");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->child(2)->name(), "Cell2");
  EXPECT_EQ(grid->child(3), nullptr);
  EXPECT_EQ(grid->find("Cell1"), grid->child(1));
  EXPECT_EQ(root().findPath("Panel/Grid/Cell1"), grid->child(1));
  // A missing step in the middle ends the search with null instead of skipping ahead.
  EXPECT_EQ(root().findPath("Panel/Nope/Cell1"), nullptr);
  EXPECT_EQ(root().findDescendant("Cell0"), grid->child(0));
  EXPECT_EQ(grid->child(1)->path(), "Panel/Grid/Cell1");
}

TEST_F(NodeTree, ReparentingKeepsLocalTransformAndUpdatesActivity) {
  Node& cell = *root().findPath("Panel/Grid/Cell0");
  Node& other = root().createChild("Other");
  other.setActive(false);
  cell.setLocalPosition({1, 2, 0});
  cell.setParent(other);
  EXPECT_EQ(cell.parent(), &other);
  EXPECT_EQ(cell.localPosition(), (Vec3{1, 2, 0}));
  EXPECT_FALSE(cell.activeInHierarchy());
  EXPECT_EQ(root().findPath("Panel/Grid")->childCount(), 2u);
  // Grid lies under Panel, so this move would close a loop in the tree.
  EXPECT_THROW(root().find("Panel")->setParent(*root().findPath("Panel/Grid")),
               std::logic_error);
}

TEST_F(NodeTree, SiblingIndexMovesANode) {
  Node& grid = *root().findPath("Panel/Grid");
  grid.child(0)->setSiblingIndex(2);
  EXPECT_EQ(grid.child(2)->name(), "Cell0");
  EXPECT_EQ(grid.child(0)->name(), "Cell1");
}

TEST_F(NodeTree, WorldPositionFollowsParentScaleAndRotation) {
  Node& parent = root().createChild("Wheel");
  parent.setLocalPosition({10, 0, 0});
  parent.setLocalScale({2, 2, 1});
  parent.setLocalEuler({0, 0, 90});
  Node& c = parent.createChild("Sector");
  c.setLocalPosition({1, 0, 0});
  // Scale, then rotation, then offset: (1,0,0) becomes (2,0,0), turns 90 degrees to (0,2,0) and
  // lands at (10,2,0).
  const Vec3 w = c.worldPosition();
  EXPECT_NEAR(w.x, 10, 1e-5);
  EXPECT_NEAR(w.y, 2, 1e-5);
  // The inverse path: subtracting the parent's position gives (0,-4,0), turning back gives
  // (-4,0,0), and halving gives (-2,0,0).
  c.setWorldPosition({10, -4, 0});
  EXPECT_NEAR(c.localPosition().x, -2, 1e-5);
  EXPECT_NEAR(c.localPosition().y, 0, 1e-5);
}

struct Counter : Component {
  int hits = 0;
  int last = 0;
  void awake() override {
    receive("RollCells", [this](const std::any& a) {
      ++hits;
      // The pointer form of any_cast yields null for another type or no payload, so such a message
      // counts as a hit but leaves last unchanged.
      if (auto* v = std::any_cast<int>(&a)) last = *v;
    });
  }
};

TEST_F(NodeTree, MessagesByNameReachReceiversOnly) {
  Node& n = root().createChild("Reel");
  auto& c = n.add<Counter>();
  EXPECT_TRUE(n.send("RollCells", 3));
  EXPECT_EQ(c.hits, 1);
  EXPECT_EQ(c.last, 3);
  EXPECT_FALSE(n.send("Unknown"));
  EXPECT_FALSE(root().send("RollCells"));
}

TEST_F(NodeTree, DelayedMessageArrivesAtItsDeadlineAndDiesWithTheNode) {
  Node& n = root().createChild("Reel");
  auto& c = n.add<Counter>();
  n.sendDelayed("RollCells", 0.25, 7);
  advance(0.25 - 1.0 / 60);
  EXPECT_EQ(c.hits, 0);
  frame();
  EXPECT_EQ(c.hits, 1);
  EXPECT_EQ(c.last, 7);

  Node& gone = root().createChild("Gone");
  gone.add<Counter>();
  // The message must leave the scheduler with its node, or it would fire during the later advance
  // of 0.2 seconds.
  gone.sendDelayed("RollCells", 0.1);
  gone.destroy();
  frame();
  EXPECT_EQ(scene->scheduler().size(), 0u);
  advance(0.2);  // must not touch the destroyed node
}

TEST_F(NodeTree, PrefabInstancesAreFreshAndRememberTheirTemplate) {
  int builds = 0;
  auto coin = platform::makePrefab("Coin", [&](Node& n) {
    ++builds;
    n.createChild("Shine");
    n.add<Counter>();
  });
  Node& a = root().instantiate(coin);
  a.setLocalPosition({5, 5, 0});
  // Cloning runs the builder again instead of copying a, so b does not inherit the position
  // (5,5,0).
  Node& b = a.cloneUnder(root());
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(b.name(), "Coin");
  EXPECT_EQ(b.prefab(), coin);
  EXPECT_EQ(b.localPosition(), (Vec3{}));
  ASSERT_NE(b.find("Shine"), nullptr);
  EXPECT_TRUE(b.send("RollCells"));  // awake already ran: the receiver is registered
  // Panel was built by hand and has no template to instantiate.
  EXPECT_THROW(root().find("Panel")->cloneUnder(root()), std::logic_error);
}

}  // namespace
