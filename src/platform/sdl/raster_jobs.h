#pragma once

// Internal to the SDL layer.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/media/image.h"
#include "platform/sdl/picture_raster.h"
#include "platform/sdl/raster_cache.h"

namespace platform {

// One picture to make ready at one size: an SVG rasterised (stepped or exact), a file of
// pixels decoded, or pixels resampled. The inputs are borrowed and must stay put while the
// jobs run.
struct RasterJob {
  enum class Kind { Stepped, Exact, Native };
  Kind kind = Kind::Native;
  const std::vector<uint8_t>* svg = nullptr;  // the SVG's bytes, for an SVG
  bool svgFile = false;                       // an SVG without its bytes: read from `file`
  std::filesystem::path file;                 // the picture's file: read when there are no
                                              // bytes or pixels, and the cache's key
  const Image* pixels = nullptr;              // or pixels made at run time
  int w = 0, h = 0;                           // Stepped: w is the size, h 1 when by height
  SurfacePtr result;                          // null when it could not be made
  bool fromCache = false;                     // the result was read, not made
};

// Runs every job, spread over worker threads, and returns when all are done. `done` is called
// on the calling thread with each job's index as soon as that job is finished (in any order),
// so its result can be used and freed while the others still run. With a cache, a job with a
// file reads its result from there when it can, and what it makes is stored there (by the
// workers, before the job is handed over); the cache is trimmed once after a run that stored.
void runRasterJobs(std::vector<RasterJob>& jobs, const std::function<void(size_t)>& done,
                   const RasterCache* cache = nullptr);

}  // namespace platform
