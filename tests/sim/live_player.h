#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

#include "platform/storage/json.h"

namespace testing_support {

// The program's standard output as a player reads it: each line of JSON (a dump) replaces
// the last one; nothing else is kept, so a long run costs no memory.
class DumpReader : public std::streambuf {
 public:
  const std::optional<platform::Json>& last() const { return last_; }

 protected:
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    if (c == '\n') {
      if (!line_.empty() && line_.front() == '{') last_ = platform::parseJson(line_);
      line_.clear();
    } else {
      line_.push_back(static_cast<char>(c));
    }
    return c;
  }

 private:
  std::string line_;
  std::optional<platform::Json> last_;
};

// The program's standard input written by a player while the program runs: each time the
// driver asks for a line, `next` answers with a command (having read the program's output so
// far), or with nothing to end the script.
class LiveCommands : public std::streambuf {
 public:
  explicit LiveCommands(std::function<std::optional<std::string>()> next) : next_(std::move(next)) {}

 protected:
  int_type underflow() override {
    const std::optional<std::string> line = next_();
    if (!line) return traits_type::eof();
    buffer_ = *line + "\n";
    setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
    return traits_type::to_int_type(buffer_.front());
  }

 private:
  std::function<std::optional<std::string>()> next_;
  std::string buffer_;
};

}  // namespace testing_support
