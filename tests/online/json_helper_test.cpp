/*
 * Checks how JsonHelper::FromJson turns a JSON text into rows of UserRank. The text must be an
 * object with an array named Items; otherwise there is no value, which differs from a list with no
 * rows. Inside the array the reading is lenient: a missing or mistyped member is left empty or
 * zero, and an element that is no object is skipped.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "online/json_helper.h"
#include "online/user_rank.h"
#include "platform/storage/json.h"

namespace {

using game::JsonHelper;
using game::UserRank;

bool sameRow(const UserRank& a, const UserRank& b) {
  return a.User == b.User && a.Name == b.Name && a.EXP == b.EXP && a.Level == b.Level &&
         a.Rank == b.Rank && a.Credit == b.Credit && a.Avatar == b.Avatar;
}

TEST(JsonHelper, ReadsOnlyTheWrappedList) {
  // The fields go in by position: User, Name, EXP, Level, Rank, Credit, Avatar. Only Level is a
  // number; EXP and Credit keep their commas as text.
  const UserRank ann{"dev-1", "Ann", "1,200", 7, "1", "6,000,000", "3"};
  struct Case {
    const char* what;
    std::string body;
    // nullopt stands for a text that cannot be read, an empty vector for a readable board without
    // rows.
    std::optional<std::vector<UserRank>> rows;
  } cases[] = {
      {"a board",
       R"({"Items":[{"User":"dev-1","Name":"Ann","EXP":"1,200","Level":7,"Rank":"1","Credit":"6,000,000","Avatar":"3"}]})",
       std::vector<UserRank>{ann}},
      {"no rows", R"({"Items":[]})", std::vector<UserRank>{}},
      {"a bare array", R"([{"User":"dev-1","Name":"Ann"}])", std::nullopt},
      {"an error page", "<html><body>502 Bad Gateway</body></html>", std::nullopt},
      {"an empty body", "", std::nullopt},
      {"no Items", R"({"Rows":[]})", std::nullopt},
      {"Items in another case", R"({"items":[]})", std::nullopt},
      {"Items not an array", R"({"Items":{"User":"dev-1"}})", std::nullopt},
      {"cut short", R"({"Items":[{"User":"dev-1",)", std::nullopt},
      {"null", "null", std::nullopt},
      {"missing members",
       R"({"Items":[{"Name":"Bob"}]})",
       std::vector<UserRank>{{"", "Bob", "", 0, "", "", ""}}},
      {"members of other types",
       R"({"Items":[{"User":1,"Name":null,"EXP":5,"Level":"7","Rank":1,"Credit":2.5,"Avatar":[3]}]})",
       std::vector<UserRank>{{"", "", "", 0, "", "", ""}}},
      {"a level beyond 32 bits", R"({"Items":[{"Level":4294967296}]})",
       std::vector<UserRank>{{"", "", "", 0, "", "", ""}}},
      {"elements that are no rows", R"({"Items":[1,"x",null,{"Name":"Cy"}]})",
       std::vector<UserRank>{{"", "Cy", "", 0, "", "", ""}}},
  };
  for (const Case& c : cases) {
    const auto rows = JsonHelper::FromJson<UserRank>(c.body);
    // Both optionals must agree before either is opened, and the sizes must agree before the rows
    // are indexed.
    ASSERT_EQ(rows.has_value(), c.rows.has_value()) << c.what;
    if (!rows) continue;
    ASSERT_EQ(rows->size(), c.rows->size()) << c.what;
    for (size_t i = 0; i < rows->size(); ++i) EXPECT_TRUE(sameRow((*rows)[i], (*c.rows)[i])) << c.what << " row " << i;
  }
}

TEST(JsonHelper, ReadsAtMostAHundredRowsInTheirOrder) {
  platform::Json items = platform::Json::array();
  for (int i = 1; i <= 150; ++i) items.push_back({{"Rank", std::to_string(i)}, {"Level", i}});
  const auto rows = JsonHelper::FromJson<UserRank>(platform::Json{{"Items", items}}.dump());
  ASSERT_TRUE(rows);
  // Of 150 rows the first 100 remain; the rest are dropped from the end.
  ASSERT_EQ(rows->size(), JsonHelper::kMaxItems);
  EXPECT_EQ(rows->front().Rank, "1");
  EXPECT_EQ(rows->back().Rank, "100");
  EXPECT_EQ(rows->back().Level, 100);
}

TEST(JsonHelper, DeepOrHugeJunkIsUnreadableNotAnException) {
  // A parser that calls itself for each bracket would go 100,000 levels deep here.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_FALSE(JsonHelper::FromJson<UserRank>(deep));
  // A mebibyte of spaces is legal JSON whitespace, so size alone is no reason to refuse: the
  // optional holds an empty list.
  const std::string wide = "{\"Items\":[" + std::string(1 << 20, ' ') + "]}";
  EXPECT_TRUE(JsonHelper::FromJson<UserRank>(wide));
}

}  // namespace
