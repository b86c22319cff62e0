/*
 * Checks and converts the text of posted form fields before the routes use it. Each function looks
 * at the whole text and returns nothing or false instead of a partial result, so callers need only
 * one test.
 */
#include "server/form_values.h"

#include <charconv>
#include <cmath>

namespace server {
namespace {

bool plainChars(std::string_view text, size_t minSize, size_t maxSize) {
  if (text.size() < minSize || text.size() > maxSize) return false;
  for (char c : text) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string_view> single(const Form& form, std::string_view name) {
  const auto [first, last] = form.equal_range(name);
  // A missing name and a repeated one give the same empty answer. The view returned points into
  // the form, which must outlive it.
  if (first == last || std::next(first) != last) return std::nullopt;
  return std::string_view(first->second);
}

std::optional<int64_t> parseWhole(std::string_view text, int64_t min, int64_t max) {
  // The sign is set aside only for the digit check, which refuses a lone "-". The conversion below
  // reads the full text, so "-5" stays negative.
  const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
  if (digits.empty()) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::optional<double> parseFinite(std::string_view text) {
  // from_chars would also read "inf" and "nan"; a balance is digits.
  if (text.empty() || text.size() > 64) return std::nullopt;
  // Looks past a minus sign: "-.5" is judged by '.', and "-inf" by 'i', which is refused.
  const char first = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
  if (!((first >= '0' && first <= '9') || first == '.')) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

bool isDeviceId(std::string_view text) { return plainChars(text, 8, 64); }

bool isGameId(std::string_view text) { return plainChars(text, 1, 64); }

}  // namespace server
