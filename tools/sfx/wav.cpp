/*
 * Turns interleaved float samples into a complete WAV image in memory and can save it to disk.
 * Both the Sound overload and writeWav end up in the span version of encodeWav, which appends
 * header and samples strictly in file order. The put helpers emit low byte first, so the output is
 * little-endian on any host.
 */
#include "sfx/wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "sfx/synth.h"

namespace sfx {
namespace {

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The array bound of 5 is four characters plus the terminator, which is not written.
void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> encodeWav(std::span<const float> interleaved, int channels,
                                    int sampleRate) {
  // Zero or negative counts become mono, which also keeps the modulo below from dividing by zero.
  const int ch = std::max(channels, 1);
  // A trailing partial frame would leave the data length off the block alignment.
  const size_t count = interleaved.size() - interleaved.size() % ch;
  const auto dataBytes = static_cast<std::uint32_t>(count * 2);
  const auto blockAlign = static_cast<std::uint16_t>(ch * 2);

  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // The RIFF size excludes its own 8-byte tag and length, hence 44 - 8 = 36.
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // Integer PCM.
  put16(out, static_cast<std::uint16_t>(ch));
  put32(out, static_cast<std::uint32_t>(sampleRate));
  put32(out, static_cast<std::uint32_t>(sampleRate) * blockAlign);
  put16(out, blockAlign);
  put16(out, 16);
  putTag(out, "data");
  put32(out, dataBytes);
  for (size_t i = 0; i < count; ++i) {
    const float raw = interleaved[i];
    // NaN would pass through clamp, so non-finite samples become silence, infinities included.
    const float v = std::isfinite(raw) ? std::clamp(raw, -1.0f, 1.0f) : 0.0f;
    // Scaling is symmetric: -1.0 gives -32767, and 0.5 gives 16383.5, rounded to 16384.
    const auto pcm = static_cast<std::int16_t>(std::lround(v * 32767.0f));
    put16(out, static_cast<std::uint16_t>(pcm));
  }
  return out;
}

std::vector<std::uint8_t> encodeWav(const Sound& sound) {
  return encodeWav(sound.samples, sound.channels, kSampleRate);
}

bool writeWav(const std::filesystem::path& path, const Sound& sound) {
  const auto bytes = encodeWav(sound);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open also returns false, because the stream is already in a failed state and the
  // write does nothing.
  return static_cast<bool>(file);
}

}  // namespace sfx
