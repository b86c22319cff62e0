#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/ui/draw_list.h"
#include "platform/media/image.h"
#include "platform/media/resources.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/sdl_text_metrics.h"
#include "platform/sdl/turned_image.h"

struct SDL_Renderer;

namespace platform {

// Pixel size an SVG is rasterised at for a drawn length: exact up to 32 pixels, above that
// rounded up in steps of 1/16 of the length's power of two, so a tween across sizes
// rasterises a few times rather than every frame, never below the drawn size.
int svgRasterSize(float drawnPixels);

// Executes draw lists on an SDL renderer: the 1280 x 720 canvas fitted into the output with
// black bars. Textures of pictures are kept with the picture: made ahead for the pictures a
// list asks to prepare (on worker threads), else on first use; copied one to one once their
// drawn size holds. The still leading part of the list is kept composed in one texture.
class SdlRenderer {
 public:
  // `renderer` is not owned and must outlive this object.
  explicit SdlRenderer(SDL_Renderer* renderer, FontFiles fonts = {});
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Clears the current output (window or target) to black and draws `list` into it. On an
  // output that keeps its pixels (see keepsOutput) only what changed since the last draw is
  // drawn again.
  void draw(const DrawList& list);
  // Whether the output keeps its pixels from one draw to the next: true for the software
  // renderer's window surface and for off-screen targets, not for a GPU's back buffers.
  void keepsOutput(bool kept);
  // The output's pixels are gone or moved (exposed, resized, a lost device): the next draw is
  // whole.
  void forgetOutput();
  // Output boxes the last draw changed; empty when it drew the whole output.
  const std::vector<PixelBox>& lastDamage() const;
  // Draws `list` into a fresh width x height target and reads it back; the current output is
  // left as it was. Empty on failure.
  Image renderToImage(const DrawList& list, int width, int height);
  // `list` at canvas size, as a PNG file.
  bool saveScreenshot(const DrawList& list, const std::filesystem::path& file);

  // Where the canvas went in the last draw; input mapping uses it.
  const Letterbox& letterbox() const;
  const TextMetrics& textMetrics() const;

  // Gives a generated picture (one without a file) its pixels.
  void setPictureImage(const Picture& picture, const Image& image);
  // Pictures prepared ahead are read from a cache in `folder` when it has them and kept there
  // when made, so a later run skips rasterising them; the folder is kept under `maxBytes`.
  // Without a call (or with an empty folder) every one is made.
  void usePictureCache(const std::filesystem::path& folder, uint64_t maxBytes = kPictureCacheBytes);
  static constexpr uint64_t kPictureCacheBytes = uint64_t(256) << 20;

  // Work done so far, so callers can see what the caches save.
  struct Stats {
    int fileLoads = 0;          // PNG decodes and SVG file reads
    int svgRasterisations = 0;  // SVG renders at some size
    int textRenders = 0;        // strings rendered to textures
    int composedPictures = 0;   // subtrees rendered into a picture of their own
    int layerCompositions = 0;  // times the still layer was composed
    int prepared = 0;           // textures made ahead, before a list drew them
    int cacheReads = 0;         // of those, read from the picture cache instead of made
    int partialDraws = 0;       // draws that redrew only the changed boxes
    long long damagedPixels = 0;  // output pixels those draws redrew
    int derivedTextures = 0;    // turned copies of small pictures, nine-patches composed at rest
    int madeLater = 0;          // pictures made on workers while lists draw (later frames, sequences)
    int fadedOnCpu = 0;         // large pictures drawn faded (and scaled) on the CPU
    int pixelReadBacks = 0;     // textures whose pixels were read back to draw them on the CPU
    int mergedRuns = 0;         // runs of still commands drawn into a picture of their own
  };
  const Stats& stats() const;
  // Bytes the renderer holds for pictures now (textures, kept pixels and SVG sources).
  size_t pictureBytes() const;
  // True when the last list drew a picture with a stand-in texture that drawing the same list
  // again, once its size has held, replaces with an exact one: a frame loop that skips
  // unchanged frames draws that one again.
  bool wouldRedrawSharper() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
