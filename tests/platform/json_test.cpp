/*
 * Checks typed lookups in a JSON document and a parser that reports failure through its result.
 * The lookups mainly read one shared constant document holding a value of each kind; the default
 * passed in also selects the type asked for, and comes back when the stored value cannot supply
 * that type.
 */
#include "platform/storage/json.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

const Json kDoc = Json::parse(R"({"count": 3, "big": 5000000000, "neg": -2, "ratio": 2.5,
                                  "name": "reels", "on": true, "list": [1, 2], "null": null})");

TEST(JsonValue, ReadsMatchingTypes) {
  EXPECT_EQ(jsonValue(kDoc, "count", 0), 3);
  // A plain 0 would ask for int, which is too narrow for 5000000000.
  EXPECT_EQ(jsonValue<int64_t>(kDoc, "big", 0), 5000000000);
  EXPECT_DOUBLE_EQ(jsonValue(kDoc, "ratio", 0.0), 2.5);
  EXPECT_DOUBLE_EQ(jsonValue(kDoc, "count", 0.0), 3.0);
  EXPECT_EQ(jsonValue(kDoc, "name", "x"), "reels");
  EXPECT_TRUE(jsonValue(kDoc, "on", false));
  EXPECT_EQ(jsonValue(kDoc, "list", std::vector<int>{}), (std::vector<int>{1, 2}));
}

TEST(JsonValue, FallsBackOnMissingWrongTypeOrOutOfRange) {
  EXPECT_EQ(jsonValue(kDoc, "missing", 7), 7);
  EXPECT_EQ(jsonValue(kDoc, "name", 7), 7);
  EXPECT_EQ(jsonValue(kDoc, "on", 7), 7);
  EXPECT_EQ(jsonValue(kDoc, "ratio", 7), 7);
  EXPECT_EQ(jsonValue(kDoc, "null", 7), 7);
  EXPECT_EQ(jsonValue(kDoc, "big", 7), 7);
  EXPECT_EQ(jsonValue(kDoc, "neg", 7u), 7u);
  EXPECT_EQ(jsonValue(kDoc, "count", "x"), "x");
  EXPECT_FALSE(jsonValue(kDoc, "count", false));
  EXPECT_EQ(jsonValue(kDoc, "name", std::vector<int>{9}), (std::vector<int>{9}));
  // Neither an array nor a null document has keys, so the lookup must give the default instead of
  // throwing.
  EXPECT_EQ(jsonValue(Json::array({1}), "count", 7), 7);
  EXPECT_EQ(jsonValue(Json(), "count", 7), 7);
}

TEST(ParseJson, ParsesValidAndRejectsBrokenWithoutThrowing) {
  const auto ok = parseJson(R"({"a": [1, {"b": "c"}]})");
  ASSERT_TRUE(ok);
  EXPECT_EQ((*ok)["a"][1]["b"], "c");
  EXPECT_EQ(parseJson("42"), Json(42));

  for (const char* bad : {"", "{", "{\"a\":}", "[1,2", "nul", "{} trailing"})
    EXPECT_FALSE(parseJson(bad)) << bad;
}

}  // namespace
}  // namespace platform
