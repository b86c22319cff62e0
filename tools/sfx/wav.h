#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace sfx {

struct Sound;

// 16-bit PCM WAV with the plain 44-byte header that every loader accepts. Samples are
// interleaved floats in [-1, 1]; anything beyond is clamped rather than wrapped.
std::vector<std::uint8_t> encodeWav(std::span<const float> interleaved, int channels,
                                    int sampleRate);
std::vector<std::uint8_t> encodeWav(const Sound& sound);
bool writeWav(const std::filesystem::path& path, const Sound& sound);

}  // namespace sfx
