#include "platform/ui/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace platform {
namespace {

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimSpace(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::string nonFiniteText(double value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

// Digits with a comma before every group of three from the right.
std::string groupThousands(std::string_view digits) {
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string padded(int value, int width) {
  const auto magnitude = static_cast<unsigned>(std::abs(static_cast<long long>(value)));
  std::string digits = std::to_string(magnitude);
  if (digits.size() < static_cast<std::size_t>(width))
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

// Checks the decimal grammar and hands std::from_chars a clean copy (it takes neither a
// '+' nor commas). nullopt for anything malformed or too large for a double.
std::optional<double> parseDecimal(std::string_view text, bool allowThousands) {
  const std::string_view s = trimSpace(text);
  std::string clean;
  clean.reserve(s.size());
  std::size_t i = 0;
  auto at = [&](std::size_t k) { return k < s.size() ? s[k] : '\0'; };

  if (at(i) == '+' || at(i) == '-') {
    if (s[i] == '-') clean += '-';
    ++i;
  }
  long long significantWhole = 0;
  std::size_t mantissaDigits = 0;
  while (isDigit(at(i)) ||
         (allowThousands && at(i) == ',' && mantissaDigits > 0 && isDigit(at(i + 1)))) {
    if (s[i] != ',') {
      if (s[i] != '0' || significantWhole > 0) ++significantWhole;
      clean += s[i];
      ++mantissaDigits;
    }
    ++i;
  }
  // Decimal exponent of the first significant digit; when from_chars reports a value out
  // of range it tells a tiny value (read as zero) from a huge one.
  long long leadExponent = significantWhole - 1;
  if (at(i) == '.') {
    clean += '.';
    ++i;
    bool seenSignificant = significantWhole > 0;
    for (long long position = 1; isDigit(at(i)); ++position) {
      if (!seenSignificant && s[i] != '0') {
        seenSignificant = true;
        leadExponent = -position;
      }
      clean += s[i++];
      ++mantissaDigits;
    }
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (at(i) == 'e' || at(i) == 'E') {
    clean += 'e';
    ++i;
    const bool negativeExponent = at(i) == '-';
    if (at(i) == '+' || at(i) == '-') {
      if (negativeExponent) clean += '-';
      ++i;
    }
    if (!isDigit(at(i))) return std::nullopt;
    long long exponent = 0;
    for (; isDigit(at(i)); ++i) {
      exponent = std::min(exponent * 10 + (s[i] - '0'), 1'000'000'000LL);
      clean += s[i];
    }
    leadExponent += negativeExponent ? -exponent : exponent;
  }
  if (i != s.size()) return std::nullopt;

  double value = 0;
  const auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
  if (end != clean.data() + clean.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    if (leadExponent >= 0) return std::nullopt;
    return clean.front() == '-' ? -0.0 : 0.0;
  }
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::string formatGrouped(double value) {
  if (!std::isfinite(value)) return nonFiniteText(value);
  // std::round is exact on doubles and rounds halves away from zero; values this large
  // are already whole, so no integer type is needed and nothing can overflow.
  const double rounded = std::round(value);
  std::array<char, 400> buf{};
  const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(rounded),
                                    std::chars_format::fixed, 0);
  const std::string grouped = groupThousands({buf.data(), result.ptr});
  return rounded < 0 ? "-" + grouped : grouped;  // -0.0 is not below zero, so no "-0"
}

std::string formatN0(double value) { return formatGrouped(value); }

std::string formatMinSec(int minutes, int seconds) {
  return std::to_string(minutes) + ":" + padded(seconds, 2);
}

std::string formatCounter3(int value) { return padded(value, 3); }

std::string formatStoredBalance(double value) {
  if (!std::isfinite(value)) return nonFiniteText(value);
  if (value == 0) return "0";  // covers -0.0
  std::array<char, 64> buf{};
  // to_chars in general form with a precision is printf's %.15g without the locale.
  const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                    std::chars_format::general, 15);
  std::string text(buf.data(), result.ptr);
  std::replace(text.begin(), text.end(), 'e', 'E');
  return text;
}

double parseStoredBalance(std::string_view text) {
  return parseDecimal(text, false).value_or(0.0);
}

int parseInt32(std::string_view text) {
  std::string_view s = trimSpace(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || !std::all_of(s.begin(), s.end(), isDigit)) return 0;
  std::uint64_t magnitude = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
  if (ec != std::errc() || end != s.data() + s.size()) return 0;
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  if (magnitude > kMax + (negative ? 1 : 0)) return 0;
  const auto signedValue = static_cast<long long>(magnitude);
  return static_cast<int>(negative ? -signedValue : signedValue);
}

std::optional<double> parseServerNumber(std::string_view text) {
  return parseDecimal(text, true);
}

double parseServerNumberOr0(std::string_view text) {
  return parseServerNumber(text).value_or(0.0);
}

}  // namespace platform
