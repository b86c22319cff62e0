#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// The fields of one posted form (URL-encoded or multipart), by name. A name may come more
// than once; such a form is ambiguous and the routes refuse it.
using Form = std::multimap<std::string, std::string, std::less<>>;

// The field's value when the form has it exactly once.
std::optional<std::string_view> single(const Form& form, std::string_view name);

// Decimal digits with an optional leading '-', nothing else (no space, no '+', no
// grouping), within [min, max].
std::optional<int64_t> parseWhole(std::string_view text, int64_t min, int64_t max);
// A finite decimal number as the game stores a balance: sign, fraction, exponent.
std::optional<double> parseFinite(std::string_view text);

// What a device identifier looks like: 8 to 64 letters, digits, '-' or '_'. Nothing that
// could step out of a folder or a URL segment.
bool isDeviceId(std::string_view text);
// A machine's identifier: 1 to 64 letters, digits, '-' or '_'.
bool isGameId(std::string_view text);

}  // namespace server
