#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// One driver command: its verb and the rest of its text, split as the verb needs.
struct Command {
  std::string verb;
  std::vector<std::string> args;
  int line = 0;  // 1-based line (or position in a --do list), for error messages
};

struct ParsedCommand {
  Command command;
  std::string error;  // empty when understood
};

// Parses one line: blank lines and lines starting with '#' give an empty verb.
ParsedCommand parseCommand(std::string_view text, int line);
// Splits a --do list on ';' into its commands, in order.
std::vector<std::string> splitCommandList(std::string_view list);

}  // namespace app
