#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {

// The parts of a WAV file's header that give its playing length.
struct WavFormat {
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t bitsPerSample = 0;
  uint64_t dataBytes = 0;  // sample bytes actually present in the file

  double seconds() const;
};

// Reads the RIFF header, the fmt chunk and the size of the data chunk, skipping any other
// chunks. Nothing when the file is missing, is not a PCM or float WAV, or ends inside the
// header. A data chunk cut short counts only the bytes that are there.
std::optional<WavFormat> readWavFormat(const std::filesystem::path& file);

}  // namespace platform
