/*
 * Helps pick a renderer by matching names and probing the system, keeping no state between calls.
 * In the window code, mayHaveGpu comes first and can rule out the OpenGL trial;
 * isSoftwareRasteriser then judges the string the trial context reports. A driver asked for by
 * name is instead checked against renderDrivers.
 */
#include "platform/sdl/renderer_choice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace platform {

std::string describe(const RendererChoice& choice) {
  std::string line = "renderer: " + choice.name;
  if (!choice.reason.empty()) line += " (" + choice.reason + ")";
  return line;
}

// Matches substrings, so version details around the name do not matter. An empty string, as a
// renderer other than OpenGL yields, gives false and so counts as accelerated.
bool isSoftwareRasteriser(std::string_view glRenderer) {
  std::string lower(glRenderer);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Mesa's llvmpipe, softpipe and the classic swrast; Windows' WARP fallback.
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "microsoft basic render"})
    if (lower.find(software) != std::string::npos) return true;
  return false;
}

std::vector<std::string> renderDrivers() {
  std::vector<std::string> names;
  const int n = SDL_GetNumRenderDrivers();
  for (int i = 0; i < n; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name) names.emplace_back(info.name);
  }
  return names;
}

std::string checkRendererName(std::string_view name, const std::vector<std::string>& offered) {
  // The match is exact and case-sensitive: "OpenGL" is refused where "opengl" is offered.
  if (std::find(offered.begin(), offered.end(), name) != offered.end()) return {};
  std::string error = "no renderer '" + std::string(name) + "'; this machine offers ";
  for (size_t i = 0; i < offered.size(); ++i) error += (i ? ", " : "") + offered[i];
  if (offered.empty()) error += "none";
  return error;
}

bool mayHaveGpu() {
#ifdef __linux__
  // Mesa drives a GPU through /dev/dri; NVIDIA's own driver through /dev/nvidia*.
  std::error_code ec;
  if (std::filesystem::exists("/dev/dri", ec)) return true;
  // If /dev cannot be opened, ec takes the error and the loop runs zero times, giving false.
  for (const auto& entry : std::filesystem::directory_iterator("/dev", ec))
    if (entry.path().filename().string().starts_with("nvidia")) return true;
  return false;
#else
  return true;
#endif
}

}  // namespace platform
