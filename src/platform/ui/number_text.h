#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Number texts shown to the player and kept in settings. All of them ignore the C
// locale, so a "," decimal point set by some library never leaks into a balance.

// "1,234,568": grouped by commas, no fraction, halves rounded away from zero, never "-0".
// Every digit of very large values is printed.
std::string formatGrouped(double value);
// The same text as formatGrouped; kept apart because the game uses both formats.
std::string formatN0(double value);
// "1:05": minutes as they are, seconds padded to two digits.
std::string formatMinSec(int minutes, int seconds);
// "007": at least three digits, sign in front ("-007").
std::string formatCounter3(int value);

// Shortest general text with up to 15 significant digits: "1234.5", "0.3", "1E+15",
// "1E-05". This is how balances are written to settings.
std::string formatStoredBalance(double value);
// Reads a stored balance: white space around, sign, fraction and exponent allowed.
// Empty, junk, trailing characters, nan, infinity or overflow give 0.
double parseStoredBalance(std::string_view text);

// Optional sign and decimal digits with white space around; anything else, or a value
// outside 32 bits, gives 0.
int parseInt32(std::string_view text);

// Lenient read of a number sent by the game server: white space (newlines too) around,
// sign, fraction, exponent and thousands commas in the whole part ("1,234,567.5").
// Empty text, junk or a value too large for a double give nullopt.
std::optional<double> parseServerNumber(std::string_view text);
double parseServerNumberOr0(std::string_view text);

}  // namespace platform
