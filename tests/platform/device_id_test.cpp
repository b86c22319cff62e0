/*
 * Checks that deviceIdentifier() keeps one stable id per folder in a file named device_id. A valid
 * stored id is returned as it is; otherwise a new one of 32 lower-case hex digits is written,
 * followed by a newline. The tests prepare or read that file directly in a temporary folder.
 */
#include "platform/device/device_id.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <regex>

namespace platform {
namespace {

namespace fs = std::filesystem;

class DeviceIdTest : public ::testing::Test {
 protected:

  // A file that cannot be opened reads as an empty string, so a missing one fails the comparison
  // rather than throwing.
  static std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  static bool looksLikeId(const std::string& id) {
    // regex_match must cover the whole string, so a trailing newline left in the id would fail.
    return std::regex_match(id, std::regex("[0-9a-f]{32}"));
  }

  TempDir temp_;
  const fs::path& root_ = temp_.path();
};

TEST_F(DeviceIdTest, CreatesFolderAndFileThenReturnsTheSameId) {
  const fs::path dataDir = root_ / "nested" / "data";
  const std::string id = deviceIdentifier(dataDir);
  EXPECT_TRUE(looksLikeId(id)) << id;
  EXPECT_EQ(fileText(dataDir / "device_id"), id + "\n");
  EXPECT_EQ(deviceIdentifier(dataDir), id);
}

TEST_F(DeviceIdTest, KeepsAValidExistingIdEvenWithoutNewline) {
  const std::string stored = "0123456789abcdef0123456789abcdef";
  writeFile(root_ / "device_id", stored);
  EXPECT_EQ(deviceIdentifier(root_), stored);
}

TEST_F(DeviceIdTest, ReplacesEmptyOrDamagedFiles) {
  // The last entry has the right length but holds zero bytes, so a check of the length alone would
  // accept it.
  const std::string damaged[] = {
      "",
      "\n",
      "not an id at all",
      "0123456789abcdef0123456789abcde",    // one digit short
      "0123456789abcdef0123456789abcdef0",  // one digit long
      "0123456789abcdef0123456789abcdeg",   // not hex
      std::string(32, '\0'),
  };
  for (const auto& text : damaged) {
    SCOPED_TRACE(::testing::PrintToString(text));
    writeFile(root_ / "device_id", text);
    const std::string id = deviceIdentifier(root_);
    EXPECT_TRUE(looksLikeId(id)) << id;
    EXPECT_EQ(fileText(root_ / "device_id"), id + "\n");
  }
}

TEST_F(DeviceIdTest, SeparateFoldersGetDifferentIds) {
  EXPECT_NE(deviceIdentifier(root_ / "a"), deviceIdentifier(root_ / "b"));
}

}  // namespace
}  // namespace platform
