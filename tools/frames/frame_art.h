#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace frames {

// One generated sequence: a folder below the output root and its frames as SVG text.
struct Sequence {
  std::string folder;  // "frames/Game/cherry", "Chest/Have"
  std::vector<std::string> frames;
};

// The win texts, poorer to richer; element 4 is the jackpot.
struct WinText {
  std::string folder;
  std::string words;
};
const std::vector<WinText>& winTexts();

// What lies inside the root <svg> element of a document; empty when there is none.
std::string svgBody(std::string_view svg);

// The highlighted state of a symbol: breathing scale, a pulsing gold glow ring and a shine
// sweeping across the tile. `symbolSvg` is the symbol's 256 x 256 source.
std::vector<std::string> highlightFrames(std::string_view symbolSvg, int count = 12);
// Gold path letters that pop in, shine and glow; the last ten frames hold still for a fade.
std::vector<std::string> winTextFrames(std::string_view words, bool jackpot, int count = 40);
// The booster badge: a bolt on an orange medal with turning rays.
std::vector<std::string> boosterFrames(int count = 12);

// Every sequence for the machines under assets/machines and the shared ones.
std::vector<Sequence> allSequences(const std::filesystem::path& assetsDir, std::string& error);
// Writes allSequences under `outDir` as frame00.svg, frame01.svg, ... replacing what an
// earlier run wrote there. Returns an error text, empty on success.
std::string writeAllFrames(const std::filesystem::path& assetsDir, const std::filesystem::path& outDir);

}  // namespace frames
