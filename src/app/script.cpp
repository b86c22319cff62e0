/*
 * Turns driver text into verbs and arguments without running anything. splitCommandList cuts a
 * list into pieces, and parseCommand reads one piece or line, looks its verb up in a table and
 * collects as many arguments as the table asks for. What an argument means is not checked here,
 * only that it is present.
 */
#include "app/script.h"

#include <array>

namespace app {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// How many arguments each verb takes; the last one takes the rest of the line, so a typed
// text or a setting value may hold spaces.
struct Verb {
  const char* name;
  int args;
};
constexpr std::array<Verb, 13> kVerbs{{{"scene", 1},
                                       {"click", 1},
                                       {"press", 1},
                                       {"release", 1},
                                       {"key", 1},
                                       {"type", 1},
                                       {"wait", 1},
                                       {"setting", 2},
                                       {"seed", 1},
                                       {"shot", 1},
                                       {"pick", 1},
                                       {"today", 1},
                                       {"dump", 0}}};

}  // namespace

ParsedCommand parseCommand(std::string_view text, int line) {
  ParsedCommand out;
  out.command.line = line;
  text = trim(text);
  if (text.empty() || text.front() == '#') return out;
  const auto space = text.find_first_of(" \t");
  const std::string verb(text.substr(0, space));
  // A verb standing alone leaves space at npos; substr above then took the whole text, and the
  // rest is empty.
  std::string_view rest = space == std::string_view::npos ? "" : trim(text.substr(space));
  const Verb* known = nullptr;
  for (auto& v : kVerbs)
    if (verb == v.name) known = &v;
  if (!known) {
    out.error = "unknown command '" + verb + "'";
    return out;
  }
  out.command.verb = verb;
  // "setting name two words" gives "name" on the first turn and "two words" on the second, which
  // is the last and takes everything left. "setting name" finds nothing on the second turn and is
  // an error.
  for (int i = 0; i < known->args; ++i) {
    if (rest.empty()) {
      out.error = verb + " needs " + std::to_string(known->args) +
                  (known->args == 1 ? " argument" : " arguments");
      return out;
    }
    if (i + 1 == known->args) {
      out.command.args.emplace_back(rest);
      rest = {};
    } else {
      const auto sp = rest.find_first_of(" \t");
      out.command.args.emplace_back(rest.substr(0, sp));
      rest = sp == std::string_view::npos ? "" : trim(rest.substr(sp));
    }
  }
  // The last argument empties rest, so text can be left over only for a verb that takes none, as
  // in "dump now".
  if (!rest.empty()) out.error = verb + " takes no argument";
  return out;
}

std::vector<std::string> splitCommandList(std::string_view list) {
  std::vector<std::string> out;
  size_t start = 0;
  // The <= lets a list ending in ';' yield a last empty piece. Empty pieces are kept, so "a;;b"
  // gives three entries and b stays third; parseCommand answers an empty one with an empty verb
  // and no error.
  while (start <= list.size()) {
    const auto semi = list.find(';', start);
    const auto piece = list.substr(start, semi == std::string_view::npos ? std::string_view::npos
                                                                         : semi - start);
    out.emplace_back(trim(piece));
    if (semi == std::string_view::npos) break;
    start = semi + 1;
  }
  return out;
}

}  // namespace app
