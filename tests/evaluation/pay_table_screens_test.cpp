#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evaluation/pay_table_screens.h"
#include "platform/scene/node.h"
#include "platform/scene/prefab.h"
#include "platform/scene/scene.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_image.h"
#include "slot/pay_table.h"
#include "support/engine_fixture.h"
#include "support/screen_rows.h"

namespace {

using game::ItemBonus;
using game::ItemLine;
using game::ItemPay;
using game::ItemRule;
using game::PayTable;
using game::TyleStyle;
using platform::Node;
using testing_support::rowText;
using testing_support::rowsBeside;
namespace ui = platform::ui;

TEST(PayTexts, ListOnlyTheCountsThatPayEachWithItsMultiplier) {
  struct Case {
    std::vector<int> pays;
    std::string counts, values;
  };
  const Case cases[] = {
      {{0, 0, 5, 20, 100}, "3:\n4:\n5:\n", "5\n20\n100\n"},
      {{0, 2, 0, 10, 50}, "2:\n4:\n5:\n", "2\n10\n50\n"},
      {{0, 0, 0, 0, 0}, "", ""},
      {{}, "", ""},
      {{-3, 1, 0, -1, 7}, "2:\n5:\n", "1\n7\n"},
  };
  for (const Case& c : cases) {
    const game::PayTexts t = game::payTexts(c.pays);
    EXPECT_EQ(t.counts, c.counts);
    EXPECT_EQ(t.values, c.values);
  }
}

// Row templates as a scene would make them: each carries its row component and the labels
// and images the component fills.
ui::Label& childLabel(Node& n, const char* name) { return n.createChild(name).add<ui::Label>(); }
ui::UiImage& childImage(Node& n, const char* name) { return n.createChild(name).add<ui::UiImage>(); }

platform::PrefabRef payRow() {
  return platform::makePrefab("PayRow", [](Node& n) {
    auto& item = n.add<ItemPay>();
    item.sprite = &childImage(n, "Picture");
    item.label = &childLabel(n, "Counts");
    item.value = &childLabel(n, "Values");
  });
}
template <class Item>
platform::PrefabRef describedRow(const char* name) {
  return platform::makePrefab(name, [](Node& n) {
    auto& item = n.add<Item>();
    item.sprite = &childImage(n, "Picture");
    item.description = &childLabel(n, "Description");
  });
}
platform::PrefabRef dot() {
  return platform::makePrefab("Dot", [](Node& n) { n.add<ui::UiImage>(); });
}
platform::PrefabRef lineRow() {
  return platform::makePrefab("LineRow", [](Node& n) {
    auto& item = n.add<ItemLine>();
    item.colorEnable = {1, 1, 0, 1};
    item.colorDisable = {0, 0, 1, 1};
    item.number = &childLabel(n, "Number");
    item.pointLine = &n.createChild("Dots").instantiate(dot());
  });
}

// A pay table on its own, with small lists whose rows show each fault, and screens whose
// templates sit among other children: a header, and a copy of the same template that the
// table did not make.
class Screens : public testing_support::EngineFixture {
 public:
  PayTable* table = nullptr;
  Node* pays = nullptr;
  Node* rules = nullptr;
  Node* payTemplate = nullptr;
  Node* foreignRow = nullptr;
  platform::PictureRef cherry, scatter, wild, ruleArt;

  void SetUp() override {
    platform::Scene& s = emptyScene();
    cherry = services().resources.load("art/machines/Game/cherry");
    scatter = services().resources.load("art/machines/Game/scatter");
    wild = services().resources.load("art/machines/Game/wild");
    ruleArt = services().resources.load("art/machines/Game/bonus");
    s.construct([&] {
      pays = &s.root().createChild("Pays");
      pays->createChild("Header");
      payTemplate = &pays->instantiate(payRow());
      foreignRow = &pays->instantiate(payRow());
      foreignRow->get<ItemPay>()->label->setText("1:\n");  // pays, so it stays shown
      rules = &s.root().createChild("Rules");
      table = &s.root().createChild("Table").add<PayTable>();
      table->settingPays = {{"cherry", cherry, TyleStyle::Normal, "", nullptr, nullptr, {0, 0, 5, 20, 100}},
                            {"scatter", scatter, TyleStyle::Scatter, "", nullptr, nullptr, {0, 0, 0, 0, 0}},
                            {"plum", cherry, TyleStyle::Normal, "", nullptr, nullptr, {0, 2, 0, 10, 50}},
                            {"wild", wild, TyleStyle::Wild, "", nullptr, nullptr, {0, 0, 25, 100, 1000}},
                            {"scatter2", ruleArt, TyleStyle::Scatter, "", nullptr, nullptr, {}}};
      table->settingRules = {{ruleArt, "Three BONUS symbols open the wheel."}, {nullptr, "Wins pay from the left."}};
      table->settingBonus = {{TyleStyle::Scatter, "Free spins.", nullptr},
                             {TyleStyle::Bonus, "No such symbol here.", nullptr},
                             {TyleStyle::Wild, "Double up.", nullptr}};
      table->itemPay = payTemplate;
      table->itemRule = &rules->instantiate(describedRow<ItemRule>("RuleRow"));
      table->itemBonus = &s.root().createChild("Features").instantiate(describedRow<ItemBonus>("FeatureRow"));
      table->itemLine = &s.root().createChild("Lines").instantiate(lineRow());
    });
  }
};

TEST_F(Screens, EachSymbolGetsARowOfItsPaysAndOnlyPayingRowsStayShown) {
  const auto rows = rowsBeside<ItemPay>(*payTemplate);
  ASSERT_EQ(rows.size(), 6u);  // five of the table's and the one it did not make
  EXPECT_EQ(rows[0], foreignRow);
  const std::vector<Node*> made(rows.begin() + 1, rows.end());
  EXPECT_EQ(rowText(*made[0], "Counts"), "3:\n4:\n5:\n");
  EXPECT_EQ(rowText(*made[0], "Values"), "5\n20\n100\n");
  EXPECT_EQ(made[0]->find("Picture")->get<ui::UiImage>()->picture, cherry);
  EXPECT_EQ(rowText(*made[2], "Counts"), "2:\n4:\n5:\n");
  EXPECT_EQ(rowText(*made[3], "Values"), "25\n100\n1000\n");
  // The symbols that pay nothing on the lines hide their rows as they come alive.
  const std::vector<bool> shown{true, false, true, true, false};
  for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i]->activeSelf(), shown[i]) << i;
  EXPECT_FALSE(payTemplate->activeSelf());
  // The rows follow the other children, in list order.
  EXPECT_EQ(pays->child(0)->name(), "Header");
  EXPECT_EQ(pays->child(3), made[0]);
}

TEST_F(Screens, RebuildingReplacesOnlyTheRowsItMadeAndLeavesTheOtherChildren) {
  table->settingPays.pop_back();
  table->CreatePay();
  table->CreatePay();
  // The old rows are off at once and gone by the end of the frame.
  const auto rows = rowsBeside<ItemPay>(*payTemplate);
  size_t shownNow = 0;
  for (Node* r : rows) shownNow += r->activeSelf() && r != foreignRow;
  EXPECT_EQ(shownNow, 3u);  // cherry, plum and wild; the scatter's row hides
  frame();
  ASSERT_EQ(pays->childCount(), 7u);  // the header, the template, the foreign row, four rows
  EXPECT_EQ(pays->child(0)->name(), "Header");
  EXPECT_EQ(pays->child(1), payTemplate);
  EXPECT_EQ(pays->child(2), foreignRow);
  EXPECT_TRUE(foreignRow->activeSelf());
  EXPECT_EQ(rowsBeside<ItemPay>(*payTemplate).size(), 5u);
  EXPECT_EQ(rowText(*pays->child(5), "Counts"), "2:\n4:\n5:\n");
}

TEST_F(Screens, AMissingTemplateSkipsItsScreenAndTheOthersStillBuild) {
  const size_t before = pays->childCount();
  table->itemPay = nullptr;
  table->CreatePay();
  frame();
  EXPECT_EQ(pays->childCount(), before);  // the earlier rows stay: that screen was skipped
  table->settingRules.push_back({nullptr, "A third rule."});
  table->CreateRule();
  frame();
  EXPECT_EQ(rowsBeside<ItemRule>(*table->itemRule).size(), 3u);
}

TEST_F(Screens, EmptyListsGiveEmptyScreensWithTheTemplateHidden) {
  table->settingRules.clear();
  table->CreateRule();
  frame();
  EXPECT_TRUE(rowsBeside<ItemRule>(*table->itemRule).empty());
  EXPECT_FALSE(table->itemRule->activeSelf());
}

TEST_F(Screens, RulesAndFeaturesShowTheirTextsAndPictures) {
  const auto ruleRows = rowsBeside<ItemRule>(*table->itemRule);
  ASSERT_EQ(ruleRows.size(), 2u);
  EXPECT_EQ(rowText(*ruleRows[0], "Description"), "Three BONUS symbols open the wheel.");
  EXPECT_EQ(ruleRows[0]->find("Picture")->get<ui::UiImage>()->picture, ruleArt);
  // A rule without a picture keeps the row's own (none in this template).
  EXPECT_EQ(ruleRows[1]->find("Picture")->get<ui::UiImage>()->picture, nullptr);

  const auto features = rowsBeside<ItemBonus>(*table->itemBonus);
  ASSERT_EQ(features.size(), 3u);
  EXPECT_EQ(rowText(*features[0], "Description"), "Free spins.");
  // The first symbol of the feature's style, in list order, lends its picture.
  EXPECT_EQ(features[0]->find("Picture")->get<ui::UiImage>()->picture, scatter);
  EXPECT_EQ(features[1]->find("Picture")->get<ui::UiImage>()->picture, nullptr);
  EXPECT_EQ(features[2]->find("Picture")->get<ui::UiImage>()->picture, wild);
}

// The dots of a line row in creation order: true where lit.
std::vector<bool> litDots(const Node& row) {
  std::vector<bool> lit;
  const Node& dots = *row.find("Dots");
  for (size_t i = 0; i < dots.childCount(); ++i) {
    const Node& d = *dots.child(i);
    if (d.destroyPending() || !d.activeSelf()) continue;
    lit.push_back(d.get<ui::UiImage>()->color.r == 1);
  }
  return lit;
}

TEST_F(Screens, EachPaylineIsFifteenDotsLitWhereTheLineRuns) {
  const auto lines = rowsBeside<ItemLine>(*table->itemLine);
  ASSERT_EQ(lines.size(), 9u);
  // Line 3 runs over rows 0, 1, 2, 1, 0: dots 0, 6, 12, 8 and 4, counted row by row.
  std::vector<bool> expected(15, false);
  for (int d : {0, 6, 12, 8, 4}) expected[static_cast<size_t>(d)] = true;
  EXPECT_EQ(litDots(*lines[3]), expected);
  EXPECT_EQ(rowText(*lines[3], "Number"), "4");
  std::vector<bool> middle(15, false);
  for (int d = 5; d < 10; ++d) middle[static_cast<size_t>(d)] = true;
  EXPECT_EQ(litDots(*lines[0]), middle);
  // Drawing a row again replaces its dots.
  lines[0]->get<ItemLine>()->UpdateData(3);
  frame();
  EXPECT_EQ(litDots(*lines[0]), expected);
  EXPECT_EQ(lines[0]->find("Dots")->childCount(), 16u);  // the dot template and fifteen
}

}  // namespace
