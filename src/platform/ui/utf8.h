#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::ui::utf8 {

// Code points in `s` (continuation bytes are not counted).
size_t length(std::string_view s);
// Byte offset of the code point before / after the one starting at `at`.
size_t previous(std::string_view s, size_t at);
size_t next(std::string_view s, size_t at);
// The longest prefix of `s` holding at most `codePoints` code points, in bytes.
size_t prefixBytes(std::string_view s, size_t codePoints);

}  // namespace platform::ui::utf8
