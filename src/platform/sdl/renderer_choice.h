#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Which of SDL's renderers the window draws with, and why, in words a player can read in
// `--version` and `--stats`. Where OpenGL is only emulated on the CPU (Mesa's llvmpipe or
// softpipe, a machine without a GPU), SDL's own software renderer on the window surface costs
// a fraction of drawing through the emulated OpenGL, so the game takes that by itself.
struct RendererChoice {
  std::string name;    // an SDL render driver: "software", "opengl", "opengles2", ...
  std::string reason;  // "asked for with --renderer", "OpenGL here is llvmpipe (...)", ...
};

inline constexpr const char* kSoftwareRenderer = "software";

// The line `--version` and `--stats` print: "renderer: software (no GPU device ...)".
std::string describe(const RendererChoice& choice);

// True for the renderer strings of OpenGL implementations that rasterise on the CPU.
bool isSoftwareRasteriser(std::string_view glRenderer);

// The render drivers this SDL offers, in its order of preference.
std::vector<std::string> renderDrivers();

// Empty when `name` is one of `offered`; otherwise the error to show, listing the choices.
std::string checkRendererName(std::string_view name, const std::vector<std::string>& offered);

// Whether the machine has a GPU device a hardware OpenGL could use; without one, OpenGL can
// only be emulated, and the game skips the costly trial of making an OpenGL context. Where
// the operating system gives no such hint it answers true, so the trial decides.
bool mayHaveGpu();

}  // namespace platform
