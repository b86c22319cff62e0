/*
 * Turns the server's answer into a bounded amount, and an amount into the label's marked-up text.
 */
#include "online/jackpot_answer.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/number_text.h"

namespace game {

double readJackpotAnswer(std::string_view body) {
  const double value = platform::parseServerNumberOr0(body);
  // Must precede the clamp, which would let NaN through and turn infinity into kJackpotCap.
  if (!std::isfinite(value)) return 0;
  return std::clamp(value, 0.0, kJackpotCap);
}

std::string jackpotLabelText(double pool) {
  return "<color=yellow>JACKPOT:</color> " + platform::formatN0(pool);
}

}  // namespace game
