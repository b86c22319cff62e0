/*
 * Checks how an OpenGL renderer string is classed as software or GPU, how a requested renderer
 * name is checked against those offered, and how a choice is worded. Classing and wording use
 * fixed inputs. Name checking uses this machine's own list as well as fixed ones, so exact
 * messages are compared only where the list is known.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sdl/renderer_choice.h"

namespace platform {
namespace {

TEST(RendererChoice, TellsOpenGLThatRastersOnTheCpuFromAGpu) {
  struct Case {
    const char* glRenderer;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa X11 swrast", true},
      {"Microsoft Basic Render Driver", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1080/PCIe/SSE2", false},
      // Mesa's radeonsi compiles with LLVM too: only llvmpipe is the CPU.
      {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"virgl", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
}

TEST(RendererChoice, ARendererNameIsOneThisSdlOffers) {
  const std::vector<std::string> offered = renderDrivers();
  // SDL always carries its software renderer; the choice falls back on it.
  EXPECT_NE(std::find(offered.begin(), offered.end(), kSoftwareRenderer), offered.end());
  // An empty result means the name is accepted; otherwise it holds the error text.
  for (const std::string& name : offered) EXPECT_EQ(checkRendererName(name, offered), "") << name;

  // A fixed list keeps the expected message the same on every machine.
  const std::string error = checkRendererName("vulkan-ish", {"opengl", "opengles2", "software"});
  EXPECT_EQ(error, "no renderer 'vulkan-ish'; this machine offers opengl, opengles2, software");
  EXPECT_NE(checkRendererName("Software", offered), "") << "names are exact";
  // With nothing offered, the message says "none" instead of ending in an empty list.
  EXPECT_EQ(checkRendererName("opengl", {}), "no renderer 'opengl'; this machine offers none");
}

TEST(RendererChoice, IsDescribedByNameAndReason) {
  EXPECT_EQ(describe({"software", "headless, off screen"}), "renderer: software (headless, off screen)");
  // An empty reason drops the parentheses too.
  EXPECT_EQ(describe({"opengl", ""}), "renderer: opengl");
}

}  // namespace
}  // namespace platform
