#include "platform/sdl/sdl_app.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <charconv>
#include <fstream>

namespace platform {

std::optional<WindowSize> parseWindowSize(std::string_view text) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  auto number = [](std::string_view s) -> std::optional<int> {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < 1) return std::nullopt;
    return v;
  };
  auto w = number(text.substr(0, x));
  auto h = number(text.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return WindowSize{*w, *h};
}

namespace {

Key keyFromSdl(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // Android's back button arrives as this
      return Key::Escape;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    default:
      return Key::Unknown;
  }
}

// Held keys repeat only where repeating helps (editing text); a held Space must not spin
// the reels again and again.
bool repeats(Key k) {
  return k == Key::Backspace || k == Key::Delete || k == Key::Left || k == Key::Right;
}

}  // namespace

struct SdlApp::Handles {
  bool videoReady = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* frame = nullptr;  // headless only

  ~Handles() {
    if (frame) SDL_DestroyTexture(frame);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (videoReady) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

SdlApp::SdlApp() : sdl_(std::make_unique<Handles>()) {}

SdlApp::~SdlApp() {
  // Textures go before the renderer that owns them.
  shown_ = {};
  renderer_.reset();
  sdl_.reset();
}

namespace {

// SDL's hints for every window: the frame loop paces itself (vsync would fight the limiter),
// pictures scale smoothly, and touch is read as touch (synthesised mouse events would double
// every tap).
void setWindowHints() {
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}

int driverIndex(const std::string& name) {
  const int n = SDL_GetNumRenderDrivers();
  for (int i = 0; i < n; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && name == info.name) return i;
  }
  return -1;
}

SDL_Renderer* makeRenderer(SDL_Window* window, const std::string& name) {
  const int index = driverIndex(name);
  if (index < 0) {
    // SDL would take any driver for an unknown one.
    SDL_SetError("%s", checkRendererName(name, renderDrivers()).c_str());
    return nullptr;
  }
  if (name == kSoftwareRenderer) {
    // The window surface as the X server's (or the system's) own image; otherwise SDL fakes
    // the surface with a texture on an OpenGL renderer, which is the cost being avoided.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    return SDL_CreateRenderer(window, index, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  return SDL_CreateRenderer(window, index, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
}

// GL_RENDERER of the OpenGL context `renderer` made current, or empty for another kind.
std::string glRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || !std::string_view(info.name).starts_with("opengl"))
    return {};
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
  return text ? reinterpret_cast<const char*>(text) : "";
}

SDL_Window* makeWindow(const WindowOptions& options) {
  Uint32 flags = SDL_WINDOW_HIDDEN;  // shown once its renderer is chosen
  int w = options.width > 0 ? options.width : kCanvasWidth;
  int h = options.height > 0 ? options.height : kCanvasHeight;
  if (options.headless) {
    w = kCanvasWidth;
    h = kCanvasHeight;
  } else {
    flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (window && !options.headless) SDL_SetWindowMinimumSize(window, kCanvasWidth / 4, kCanvasHeight / 4);
  return window;
}

// The window's renderer and why it was chosen. When OpenGL turns out to be emulated, the
// trial renderer goes and so does its window, which OpenGL has claimed: `window` is replaced
// by a fresh one. Null with SDL's error when no renderer can be made.
SDL_Renderer* chooseAndMake(SDL_Window*& window, const WindowOptions& options, RendererChoice& choice) {
  if (!options.renderer.empty()) {
    SDL_Renderer* r = makeRenderer(window, options.renderer);
    choice = {options.renderer, "asked for with --renderer"};
    if (r) {
      const std::string gl = glRendererName(r);
      if (!gl.empty()) choice.reason += "; OpenGL here is " + gl;
    }
    return r;
  }
  if (!mayHaveGpu()) {
    choice = {kSoftwareRenderer, "no GPU device, so OpenGL would be emulated on the CPU"};
    return makeRenderer(window, kSoftwareRenderer);
  }
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!r) {
    choice = {kSoftwareRenderer, std::string("no accelerated renderer: ") + SDL_GetError()};
    return makeRenderer(window, kSoftwareRenderer);
  }
  const std::string gl = glRendererName(r);
  if (!isSoftwareRasteriser(gl)) {
    SDL_RendererInfo info;
    SDL_GetRendererInfo(r, &info);
    choice = {info.name ? info.name : "", gl.empty() ? "accelerated" : "accelerated: " + gl};
    return r;
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(window);
  window = makeWindow(options);
  choice = {kSoftwareRenderer, "OpenGL here is " + gl + ", emulated on the CPU"};
  return window ? makeRenderer(window, kSoftwareRenderer) : nullptr;
}

// Brings up SDL's video for `options`; false with the reason in `error`.
bool initVideo(const WindowOptions& options, std::string* error) {
  if (options.headless) {
    // As SDL_VIDEODRIVER=offscreen would, but without changing the environment that later
    // windows and child processes see.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  }
  setWindowHints();
  const int result = SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (options.headless) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (result != 0 && error) *error = std::string("SDL video: ") + SDL_GetError();
  return result == 0;
}

}  // namespace

std::optional<RendererChoice> SdlApp::chooseRenderer(const WindowOptions& options, std::string* error) {
  if (options.headless) return RendererChoice{kSoftwareRenderer, "headless, off screen"};
  if (!initVideo(options, error)) return std::nullopt;
  RendererChoice choice;
  SDL_Window* window = makeWindow(options);
  SDL_Renderer* renderer = window ? chooseAndMake(window, options, choice) : nullptr;
  if (!renderer && error) *error = std::string(window ? "SDL renderer: " : "SDL window: ") + SDL_GetError();
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (!renderer) return std::nullopt;
  return choice;
}

std::unique_ptr<SdlApp> SdlApp::create(const WindowOptions& options, std::string* error) {
#if defined(__GLIBC__)
  // Pictures' pixels are large blocks made and freed as scenes change. glibc raises its
  // threshold for mapping a block on its own each time such a block is freed, after which
  // they come from the heap and freed ones stay in the process; a fixed threshold gives them
  // back to the system.
  mallopt(M_MMAP_THRESHOLD, 256 << 10);
#endif
  auto fail = [&](const char* what) -> std::unique_ptr<SdlApp> {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  std::unique_ptr<SdlApp> app(new SdlApp());
  app->headless_ = options.headless;
  if (!initVideo(options, error)) return nullptr;
  app->sdl_->videoReady = true;
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  // A picture dropped on the window is the desktop's way to pick an avatar.
  SDL_EventState(SDL_DROPFILE, SDL_ENABLE);

  Handles& h = *app->sdl_;
  h.window = makeWindow(options);
  if (!h.window) return fail("SDL window");
  if (options.headless) {
    // A headless window is never shown, so its software surface needs no GL behind it; without
    // this SDL loads EGL, Mesa and LLVM for every headless app, which triples its start-up.
    app->choice_ = {kSoftwareRenderer, "headless, off screen"};
    h.renderer = makeRenderer(h.window, kSoftwareRenderer);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  } else {
    h.renderer = chooseAndMake(h.window, options, app->choice_);
    if (!h.window) return fail("SDL window");
  }
  if (!h.renderer) return fail("SDL renderer");
  if (options.headless) {
    h.frame = SDL_CreateTexture(h.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kCanvasWidth,
                                kCanvasHeight);
    if (!h.frame) return fail("SDL frame target");
  } else {
    SDL_ShowWindow(h.window);
  }
  app->renderer_ = std::make_unique<SdlRenderer>(h.renderer, options.fonts);
  // The software renderer draws into the window's own surface (or the headless target), which
  // keeps its pixels; a GPU's back buffers do not.
  app->renderer_->keepsOutput(app->choice_.name == kSoftwareRenderer);
  return app;
}

Letterbox SdlApp::letterbox() const {
  if (headless_) return fitCanvas(kCanvasWidth, kCanvasHeight);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_->renderer, &w, &h);
  return fitCanvas(w, h);
}

Vec2 SdlApp::windowToCanvas(float x, float y) const {
  // Window coordinates and output pixels differ on high-density displays.
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(sdl_->window, &ww, &wh);
  if (headless_) {
    ow = kCanvasWidth;
    oh = kCanvasHeight;
  } else {
    SDL_GetRendererOutputSize(sdl_->renderer, &ow, &oh);
  }
  const float sx = ww > 0 ? float(ow) / float(ww) : 1;
  const float sy = wh > 0 ? float(oh) / float(wh) : 1;
  return fitCanvas(ow, oh).toCanvas({x * sx, y * sy});
}

std::vector<InputEvent> SdlApp::pollEvents() {
  std::vector<InputEvent> out;
  auto pointer = [&](InputEvent::Kind kind, float x, float y) {
    InputEvent e;
    e.kind = kind;
    e.position = windowToCanvas(x, y);
    out.push_back(std::move(e));
  };
  int ww = 0, wh = 0;
  SDL_GetWindowSize(sdl_->window, &ww, &wh);
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
          // What the window showed is gone or stretched: the next frame is drawn whole.
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_RESIZED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_RESTORED:
            invalidate();
            break;
          default:
            break;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        invalidate();
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which != SDL_TOUCH_MOUSEID)
          pointer(InputEvent::Kind::PointerMove, float(ev.motion.x), float(ev.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
          pointer(ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp,
                  float(ev.button.x), float(ev.button.y));
        break;
      case SDL_FINGERDOWN:
        if (finger_ < 0) {
          finger_ = ev.tfinger.fingerId;
          pointer(InputEvent::Kind::PointerDown, ev.tfinger.x * float(ww), ev.tfinger.y * float(wh));
        }
        break;
      case SDL_FINGERMOTION:
        if (ev.tfinger.fingerId == finger_)
          pointer(InputEvent::Kind::PointerMove, ev.tfinger.x * float(ww), ev.tfinger.y * float(wh));
        break;
      case SDL_FINGERUP:
        if (ev.tfinger.fingerId == finger_) {
          finger_ = -1;
          pointer(InputEvent::Kind::PointerUp, ev.tfinger.x * float(ww), ev.tfinger.y * float(wh));
        }
        break;
      case SDL_MOUSEWHEEL: {
        InputEvent e;
        e.kind = InputEvent::Kind::Wheel;
        e.wheel = ev.wheel.preciseY * (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f);
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        e.position = windowToCanvas(float(mx), float(my));
        if (e.wheel != 0) out.push_back(std::move(e));
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const Key k = keyFromSdl(ev.key.keysym.sym);
        if (k == Key::Unknown) break;
        if (ev.type == SDL_KEYDOWN && ev.key.repeat && !repeats(k)) break;
        InputEvent e;
        e.kind = ev.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        e.key = k;
        out.push_back(std::move(e));
        break;
      }
      case SDL_TEXTINPUT: {
        InputEvent e;
        e.kind = InputEvent::Kind::Text;
        e.text = ev.text.text;
        out.push_back(std::move(e));
        break;
      }
      case SDL_DROPFILE: {
        if (!ev.drop.file) break;
        InputEvent e;
        e.kind = InputEvent::Kind::FileDrop;
        e.text = ev.drop.file;
        SDL_free(ev.drop.file);
        out.push_back(std::move(e));
        break;
      }
      default:
        break;
    }
  }
  return out;
}

void SdlApp::present(const DrawList& list) {
  shownKnown_ = false;  // no copy of `list` is kept
  draw(list);
}

bool SdlApp::presentIfChanged(DrawList& list) {
  if (shownKnown_ && !renderer_->wouldRedrawSharper() &&
      sameFrame(list, shown_, {0, 0, float(kCanvasWidth), float(kCanvasHeight)}))
    return false;
  draw(list);
  std::swap(list, shown_);
  shownKnown_ = true;
  return true;
}

void SdlApp::invalidate() {
  shownKnown_ = false;
  renderer_->forgetOutput();
}

void SdlApp::draw(const DrawList& list) {
  if (headless_) {
    SDL_SetRenderTarget(sdl_->renderer, sdl_->frame);
    renderer_->draw(list);
    SDL_SetRenderTarget(sdl_->renderer, nullptr);
    return;
  }
  renderer_->draw(list);
  if (choice_.name != kSoftwareRenderer) {
    SDL_RenderPresent(sdl_->renderer);
    return;
  }
  // Only the boxes the frame changed go to the screen.
  const std::vector<PixelBox>& boxes = renderer_->lastDamage();
  if (boxes.empty()) return;
  std::vector<SDL_Rect> rects;
  rects.reserve(boxes.size());
  for (const PixelBox& b : boxes) rects.push_back({b.x, b.y, b.w, b.h});
  SDL_RenderFlush(sdl_->renderer);
  if (SDL_UpdateWindowSurfaceRects(sdl_->window, rects.data(), int(rects.size())) != 0)
    SDL_RenderPresent(sdl_->renderer);
}

Image SdlApp::lastFrame() const {
  if (!headless_) return {};
  SDL_Texture* previous = SDL_GetRenderTarget(sdl_->renderer);
  SDL_SetRenderTarget(sdl_->renderer, sdl_->frame);
  Image image = makeImage(kCanvasWidth, kCanvasHeight);
  if (SDL_RenderReadPixels(sdl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), kCanvasWidth * 4) != 0)
    image = {};
  SDL_SetRenderTarget(sdl_->renderer, previous);
  return image;
}

bool SdlApp::saveScreenshot(const std::filesystem::path& file) const {
  const std::vector<uint8_t> png = encodePng(lastFrame());
  if (png.empty()) return false;
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  return bool(out);
}

}  // namespace platform
