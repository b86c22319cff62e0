#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace platform {

using Json = nlohmann::json;

// Reads json[key], falling back to def when json is not an object, the key is
// missing, or the member has another type (no silent bool->int or 2.5->2).
template <class T>
T jsonValue(const Json& json, std::string_view key, T def) {
  if (!json.is_object()) return def;
  const auto it = json.find(key);
  if (it == json.end()) return def;
  const Json& v = *it;
  if constexpr (std::is_same_v<T, bool>) {
    return v.is_boolean() ? v.get<bool>() : def;
  } else if constexpr (std::is_integral_v<T>) {
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      return std::in_range<T>(u) ? static_cast<T>(u) : def;
    }
    if (v.is_number_integer()) {
      const auto i = v.get<std::int64_t>();
      return std::in_range<T>(i) ? static_cast<T>(i) : def;
    }
    return def;
  } else if constexpr (std::is_floating_point_v<T>) {
    return v.is_number() ? v.get<T>() : def;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return v.is_string() ? v.get<std::string>() : def;
  } else {
    try {
      return v.get<T>();
    } catch (const Json::exception&) {
      return def;
    }
  }
}

// Lets jsonValue(j, "name", "fallback") yield a std::string rather than a pointer.
inline std::string jsonValue(const Json& json, std::string_view key, const char* def) {
  return jsonValue<std::string>(json, key, std::string(def));
}

inline std::optional<Json> parseJson(std::string_view text) {
  Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

}  // namespace platform
