#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace platform {

// Playing length of an Ogg Vorbis stream: the last page's sample position over the sample
// rate from the identification header. Nothing for anything else or a stream cut before
// its first audio page. CRCs are not checked; this only sizes clips when no device decodes them.
std::optional<double> oggVorbisLength(std::span<const uint8_t> bytes);
std::optional<double> readOggVorbisLength(const std::filesystem::path& file);

}  // namespace platform
