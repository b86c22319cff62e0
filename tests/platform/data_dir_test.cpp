/*
 * Checks which folder defaultDataDir() derives from XDG_DATA_HOME and HOME, one environment per
 * case. The environment belongs to the whole process, so the fixture saves both variables before a
 * case and puts them back afterwards, including the state of not being set.
 */
#include "platform/storage/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

namespace platform {
namespace {

struct DataDirCase {
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> home;
  std::string expected;
};

void PrintTo(const DataDirCase& c, std::ostream* os) {
  *os << "XDG_DATA_HOME=" << c.xdgDataHome.value_or("<unset>")
      << " HOME=" << c.home.value_or("<unset>");
}

// Keeps an unset variable apart from an empty one, since the cases expect an answer for both.
void setOrUnset(const char* name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

std::optional<std::string> readEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

class DefaultDataDir : public ::testing::TestWithParam<DataDirCase> {
protected:
  void SetUp() override {
    savedXdg_ = readEnv("XDG_DATA_HOME");
    savedHome_ = readEnv("HOME");
  }
  void TearDown() override {
    setOrUnset("XDG_DATA_HOME", savedXdg_);
    setOrUnset("HOME", savedHome_);
  }

private:
  std::optional<std::string> savedXdg_;
  std::optional<std::string> savedHome_;
};

TEST_P(DefaultDataDir, FollowsXdgThenHome) {
  setOrUnset("XDG_DATA_HOME", GetParam().xdgDataHome);
  setOrUnset("HOME", GetParam().home);
  EXPECT_EQ(defaultDataDir(), std::filesystem::path(GetParam().expected));
}

// An absolute XDG_DATA_HOME wins even without HOME. An empty or relative one is passed over in
// favour of HOME, and with neither variable the result is the relative folder "slots".
INSTANTIATE_TEST_SUITE_P(
    Environments, DefaultDataDir,
    ::testing::Values(DataDirCase{"/xdg/data", "/home/ann", "/xdg/data/slots"},
                      DataDirCase{std::nullopt, "/home/ann", "/home/ann/.local/share/slots"},
                      DataDirCase{"", "/home/ann", "/home/ann/.local/share/slots"},
                      DataDirCase{"relative/data", "/home/ann", "/home/ann/.local/share/slots"},
                      DataDirCase{"/xdg/data", std::nullopt, "/xdg/data/slots"},
                      DataDirCase{std::nullopt, std::nullopt, "slots"}));

}  // namespace
}  // namespace platform
