/*
 * Checks the command-line parser and the script parser on plain strings, with no game running.
 * Both report failure through an error text that is empty on success, so the tests look at it
 * before trusting the parsed values. Most cases sit in tables whose loops use EXPECT and print the
 * input, so one failing row is named and the rest still run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "app/script.h"

namespace {

using app::parseCommand;
using app::parseOptions;

// Switches and options with values are mixed on purpose: a switch must not swallow the argument
// after it, and a value option must take exactly one.
TEST(Options, ReadsEveryOption) {
  auto p = parseOptions({"--data-dir", "/tmp/d", "--seed", "42", "--offline", "--size", "800x600",
                         "--fullscreen", "--headless", "--do", "dump", "--scene", "Game"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.dataDir, "/tmp/d");
  EXPECT_EQ(p.options.seed, 42u);
  EXPECT_TRUE(p.options.offline);
  EXPECT_EQ(p.options.width, 800);
  EXPECT_EQ(p.options.height, 600);
  EXPECT_TRUE(p.options.fullscreen);
  EXPECT_TRUE(p.options.headless);
  EXPECT_EQ(p.options.doCommands, "dump");
  EXPECT_EQ(p.options.scene, "Game");
}

TEST(Options, ReadsTheRendererAndStatsOptions) {
  auto p = parseOptions({"--renderer", "opengl", "--stats"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.renderer, "opengl");
  EXPECT_TRUE(p.options.stats);
  auto headless = parseOptions({"--headless", "--stats"});
  ASSERT_EQ(headless.error, "");
  EXPECT_TRUE(headless.options.stats);
  // Checks that no renderer is set at all; naming one together with --headless is refused in the
  // next test.
  EXPECT_FALSE(headless.options.renderer);
}

TEST(Options, RejectsWhatItCannotUse) {
  // Covers missing values, numbers with a sign or trailing characters, sizes with too few or too
  // many parts, an unknown option, and pairs that exclude each other. "10x10" is well formed, so
  // it is refused for its size alone.
  const std::vector<std::vector<std::string>> bad{
      {"--seed"},          {"--seed", "-1"},         {"--seed", "12x"},
      {"--size", "800"},   {"--size", "10x10"},      {"--size", "800x600x2"},
      {"--wat"},           {"--server", "http://u", "--offline"},
      {"--script", "f", "--do", "dump"}, {"--renderer"}, {"--renderer", "software", "--headless"}};
  for (auto& args : bad) EXPECT_NE(parseOptions(args).error, "") << args[0];
}

TEST(Options, ServerTakesAnHttpBaseAndEndsItWithASlash) {
  struct Case {
    const char* given;
    const char* base;  // null: refused
  };
  // A slash is added only where there is none, after a path as well as after a host. The refused
  // rows have another scheme, no scheme, no host, or, in "HTTP//x", no colon.
  const Case cases[] = {
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/"},
      {"http://slots.example/", "http://slots.example/"},
      {"https://slots.example/game", "https://slots.example/game/"},
      {"ftp://slots.example/", nullptr},
      {"slots.example", nullptr},
      {"http://", nullptr},
      {"file:///etc/passwd", nullptr},
      {"HTTP//x", nullptr},
  };
  for (const auto& c : cases) {
    auto p = parseOptions({"--server", c.given});
    if (c.base) {
      EXPECT_EQ(p.error, "") << c.given;
      EXPECT_EQ(p.options.server, c.base) << c.given;
    } else {
      // The message has to name the option, while the rest of its wording stays free.
      EXPECT_NE(p.error.find("--server"), std::string::npos) << c.given << ": " << p.error;
    }
  }
}

// When error is true, verb and args are not compared.
struct CommandCase {
  const char* text;
  const char* verb;
  std::vector<std::string> args;
  bool error;
};

TEST(Script, ParsesCommandsAndTheirArguments) {
  // The verb decides how the rest is split: type keeps "hello world" as one argument, while
  // setting cuts at the first space into "playerName" and "Lucky Player". Blank lines and comments
  // give an empty verb without an error, so an empty verb alone does not mean failure.
  const std::vector<CommandCase> cases{
      {"click Machine3Button", "click", {"Machine3Button"}, false},
      {"  wait 0.1  ", "wait", {"0.1"}, false},
      {"type hello world", "type", {"hello world"}, false},
      {"setting playerName Lucky Player", "setting", {"playerName", "Lucky Player"}, false},
      {"setting mm 6000000", "setting", {"mm", "6000000"}, false},
      {"dump", "dump", {}, false},
      {"# a comment", "", {}, false},
      {"", "", {}, false},
      {"dump now", "", {}, true},
      {"click", "", {}, true},
      {"setting onlykey", "", {}, true},
      {"fly away", "", {}, true},
  };
  for (auto& c : cases) {
    auto p = parseCommand(c.text, 1);
    EXPECT_EQ(!p.error.empty(), c.error) << c.text;
    if (c.error) continue;
    EXPECT_EQ(p.command.verb, c.verb) << c.text;
    EXPECT_EQ(p.command.args, c.args) << c.text;
  }
}

TEST(Script, SplitsACommandList) {
  // Spaces around a semicolon are optional and do not end up in the commands.
  EXPECT_EQ(app::splitCommandList("click Machine3Button; wait 0.1;dump"),
            (std::vector<std::string>{"click Machine3Button", "wait 0.1", "dump"}));
  EXPECT_EQ(app::splitCommandList("dump"), (std::vector<std::string>{"dump"}));
}

}  // namespace
