/*
 * Checks that replacing a file creates missing folders, swaps the whole content and reports
 * failure as false. Each test works in its own temporary directory and looks for a leftover .tmp
 * file beside the target.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/storage/replace_file.h"
#include "support/temp_dir.h"

namespace {

std::string contents(const std::filesystem::path& file) {
  // Binary mode keeps line endings and NUL bytes unchanged for the comparison.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ReplaceFile, WritesNewFilesAndReplacesOldOnesWholly) {
  TempDir dir;
  const auto file = dir.path() / "deep" / "er" / "picked.png";
  ASSERT_TRUE(platform::replaceFile(file, "first, longer text"));
  EXPECT_EQ(contents(file), "first, longer text");
  // The explicit length keeps the bytes after the NUL; being shorter than the first text, this one
  // would also expose a leftover tail.
  ASSERT_TRUE(platform::replaceFile(file, std::string("se\0cond", 7)));
  EXPECT_EQ(contents(file), std::string("se\0cond", 7));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST(ReplaceFile, AFolderThatCannotExistFailsAndLeavesNothing) {
  TempDir dir;
  const auto blocker = dir.write("taken", "a file");
  EXPECT_FALSE(platform::replaceFile(blocker / "picked.png", "bytes"));
  EXPECT_EQ(contents(blocker), "a file");
  // A folder standing where the file should go is not replaced either.
  std::filesystem::create_directories(dir.path() / "folder" / "inside");
  EXPECT_FALSE(platform::replaceFile(dir.path() / "folder", "bytes"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "folder" / "inside"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "folder.tmp"));
}

}  // namespace
