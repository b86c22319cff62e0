/*
 * Redraws one terminal line in place with a carriage return, and only when the share done has
 * moved by a tenth of a percent, so frequent calls cost little output.
 */
#include "app/sim/sim_progress.h"

#include <unistd.h>

#include <algorithm>
#include <ostream>

namespace sim {

namespace {
constexpr int kCells = 30;
}

bool stderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

void ProgressBar::start(const std::string& label, uint64_t total) {
  label_ = label;
  total_ = total;
  shown_ = -1;
  show(0);
}

void ProgressBar::show(uint64_t done) {
  if (!enabled_ || total_ == 0) return;
  // 123,456 of 1,000,000 gives 123 per mille: 3 of the 30 cells and "12.3 %".
  const int permille = static_cast<int>(std::min<uint64_t>(1000, done * 1000 / total_));
  if (permille == shown_) return;
  shown_ = permille;
  const int filled = permille * kCells / 1000;
  out_ << '\r' << label_ << " [" << std::string(static_cast<size_t>(filled), '#')
       << std::string(static_cast<size_t>(kCells - filled), '.') << "] " << permille / 10 << '.'
       << permille % 10 << " %" << std::flush;
}

void ProgressBar::finish() {
  if (!enabled_) return;
  // The 12 covers the brackets, the spaces and "100.0 %".
  out_ << '\r' << std::string(label_.size() + kCells + 12, ' ') << '\r' << std::flush;
}

}  // namespace sim
