#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/draw_list.h"
#include "platform/media/image.h"
#include "platform/ui/input.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/sdl_renderer.h"

namespace platform {

struct WindowOptions {
  int width = kCanvasWidth;
  int height = kCanvasHeight;
  bool fullscreen = false;  // the desktop's resolution, no mode change
  // No window on screen: the offscreen video driver and a software renderer drawing into a
  // canvas-sized target, so screenshots show exactly what a player would see.
  bool headless = false;
  std::string title = "Slots";
  FontFiles fonts;
  // An SDL render driver's name (see renderDrivers); empty lets the app choose: SDL's
  // software renderer where OpenGL is only emulated, else the accelerated one SDL prefers.
  std::string renderer;
};

struct WindowSize {
  int width = 0, height = 0;
  friend bool operator==(WindowSize, WindowSize) = default;
};
// "1600x900" gives 1600 by 900; anything else, or a side below 1, gives nothing.
std::optional<WindowSize> parseWindowSize(std::string_view text);

// The SDL window, its renderer and the event pump. It remembers the frame it last showed, so
// that a frame loop can skip drawing one that would show the same again.
class SdlApp {
 public:
  // Null, with the reason in `error`, when SDL cannot make the window or the renderer.
  static std::unique_ptr<SdlApp> create(const WindowOptions& options, std::string* error = nullptr);
  // The renderer a window with these options would get, found as create() finds it but
  // with a window that is never shown; nothing, with the reason in `error`, without a display.
  static std::optional<RendererChoice> chooseRenderer(const WindowOptions& options, std::string* error = nullptr);
  ~SdlApp();
  SdlApp(const SdlApp&) = delete;
  SdlApp& operator=(const SdlApp&) = delete;

  // Everything that arrived since the last call, in canvas pixels.
  std::vector<InputEvent> pollEvents();
  // Set by closing the window (or requestQuit); the frame loop ends on it.
  bool quitRequested() const { return quit_; }
  void requestQuit() { quit_ = true; }

  // Draws one frame: into the window, shown at once, or in headless mode into the frame target.
  void present(const DrawList& list);
  // Draws `list` as present() does unless it equals the frame last shown this way and nothing
  // has uncovered, resized or restored the window since; returns whether it drew. The drawn
  // list is kept and `list` gets the one it replaces, whose buffers the next build reuses.
  bool presentIfChanged(DrawList& list);
  // The next presentIfChanged draws whatever it gets: what the window shows is lost.
  void invalidate();
  // The last frame presented in headless mode; empty in a window, whose back buffer is gone
  // once shown (use renderer().saveScreenshot there).
  Image lastFrame() const;
  bool saveScreenshot(const std::filesystem::path& file) const;

  SdlRenderer& renderer() { return *renderer_; }
  const RendererChoice& rendererChoice() const { return choice_; }
  bool headless() const { return headless_; }
  // The canvas placement in the window as it is now.
  Letterbox letterbox() const;
  // A point in window coordinates (as SDL reports the mouse) in canvas pixels.
  Vec2 windowToCanvas(float x, float y) const;

 private:
  struct Handles;
  SdlApp();
  void draw(const DrawList& list);
  std::unique_ptr<Handles> sdl_;
  std::unique_ptr<SdlRenderer> renderer_;
  RendererChoice choice_;
  DrawList shown_;          // the frame on the output, when shownKnown_
  bool shownKnown_ = false;
  bool headless_ = false;
  bool quit_ = false;
  long long finger_ = -1;  // the touch that acts as the pointer, -1 for none
};

}  // namespace platform
