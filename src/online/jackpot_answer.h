#pragma once

#include <string>
#include <string_view>

namespace game {

// The most a pool can hold as far as the game is concerned. The server caps its pools far
// below this; a claim answered above it is a broken or hostile server, and paying it would
// push the balance past the range where a double still counts single coins exactly.
inline constexpr double kJackpotCap = 1e15;

// What a jackpot answer says the pool (or the claimed win) is: the server's plain decimal
// number, or 0 for an empty body, an error page or junk. Kept within [0, kJackpotCap], so a
// claim can never take coins away or pay more than any pool holds, and the label's box
// always fits what it shows.
double readJackpotAnswer(std::string_view body);

// "<color=yellow>JACKPOT:</color> 12,345,678": the label's text for a pool.
std::string jackpotLabelText(double pool);

}  // namespace game
