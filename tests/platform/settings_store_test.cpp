/*
 * Checks the in-memory settings store, in which a key holds either an int or a text. Reading a key
 * as the other kind gives the caller's default, just as a missing key does. Setting a key replaces
 * both its value and its kind, and entries lists what is stored in key order. Each test starts
 * with a fresh store from the fixture.
 */
#include "platform/storage/settings_store.h"

#include <gtest/gtest.h>

#include <climits>

namespace platform {
namespace {

class MemorySettingsStoreTest : public ::testing::Test {
protected:
  MemorySettingsStore store;
};

TEST_F(MemorySettingsStoreTest, MissingKeysGiveTheDefault) {
  EXPECT_EQ(store.getInt("coins"), 0);
  EXPECT_EQ(store.getInt("coins", 250), 250);
  EXPECT_EQ(store.getString("name"), "");
  EXPECT_EQ(store.getString("name", "Player"), "Player");
  EXPECT_FALSE(store.hasKey("coins"));
}

TEST_F(MemorySettingsStoreTest, IntAndTextKindsStayApart) {
  store.setInt("coins", 500);
  store.setString("name", "Ann");
  EXPECT_EQ(store.getInt("coins", -1), 500);
  // The stored 500 is not converted to text, so the default comes back.
  EXPECT_EQ(store.getString("coins", "none"), "none");
  EXPECT_EQ(store.getString("name", "none"), "Ann");
  EXPECT_EQ(store.getInt("name", -1), -1);
  store.setString("digits", "42");
  EXPECT_EQ(store.getInt("digits", -1), -1);  // a text of digits is still a text
}

TEST_F(MemorySettingsStoreTest, SettingAKeyReplacesItsValueAndKind) {
  store.setInt("k", 1);
  store.setInt("k", INT_MIN);
  EXPECT_EQ(store.getInt("k"), INT_MIN);
  store.setString("k", "text");
  EXPECT_EQ(store.getString("k"), "text");
  EXPECT_EQ(store.getInt("k", 9), 9);
  store.setInt("k", 3);
  EXPECT_EQ(store.getInt("k"), 3);
  // Going from int to text and back reuses one entry, so no value of the earlier kind stays behind
  // under the key.
  EXPECT_EQ(store.entries().size(), 1u);
}

TEST_F(MemorySettingsStoreTest, DeleteRemovesEitherKindAndIgnoresMissingKeys) {
  store.setInt("a", 1);
  store.setString("b", "x");
  store.deleteKey("a");
  store.deleteKey("b");
  // Deleting a key that was never set does nothing.
  store.deleteKey("never-set");
  EXPECT_FALSE(store.hasKey("a"));
  EXPECT_FALSE(store.hasKey("b"));
  EXPECT_TRUE(store.entries().empty());
}

TEST_F(MemorySettingsStoreTest, EntriesListEverySettingSortedByKeyWithItsKind) {
  // Keys go in out of order, b before a, so the list matches only if it is sorted.
  store.setString("b", "two");
  store.setInt("a", 1);
  store.setString("", "empty key");
  const std::vector<SettingEntry> expected = {
      {"", SettingValue(std::string("empty key"))},
      {"a", SettingValue(1)},
      {"b", SettingValue(std::string("two"))},
  };
  EXPECT_EQ(store.entries(), expected);
}

TEST_F(MemorySettingsStoreTest, SaveSucceedsAndIsCounted) {
  EXPECT_EQ(store.saveCount(), 0);
  EXPECT_TRUE(store.save());
  EXPECT_TRUE(store.save());
  // Nothing was set before either save, and both still count.
  EXPECT_EQ(store.saveCount(), 2);
}

}  // namespace
}  // namespace platform
