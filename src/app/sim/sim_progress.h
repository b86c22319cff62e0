#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace sim {

// A one-line bar on the terminal for a long run: the machine, a bar of 30 cells and the share
// done, redrawn in place. It draws only when told it may (when stderr is a terminal), so
// output captured to a file or a test stays clean.
class ProgressBar {
 public:
  ProgressBar(std::ostream& out, bool enabled) : out_(out), enabled_(enabled) {}

  void start(const std::string& label, uint64_t total);
  void show(uint64_t done);
  // Clears the line.
  void finish();

 private:
  std::ostream& out_;
  bool enabled_;
  std::string label_;
  uint64_t total_ = 0;
  int shown_ = -1;  // the last share drawn, in per mille
};

// Whether standard error is a terminal.
bool stderrIsTerminal();

}  // namespace sim
