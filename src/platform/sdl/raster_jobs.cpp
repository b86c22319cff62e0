#include "platform/sdl/raster_jobs.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/sdl/picture_textures.h"

namespace platform {

namespace {

SurfacePtr run(const RasterJob& job) {
  switch (job.kind) {
    case RasterJob::Kind::Stepped:
      return job.svg ? rasteriseSvg(*job.svg, job.w, job.h == 0) : nullptr;
    case RasterJob::Kind::Exact: {
      if (job.svg) return rasteriseSvgExact(*job.svg, job.w, job.h);
      SurfacePtr source = job.pixels ? surfaceOf(*job.pixels) : decodePictureFile(job.file);
      return source ? resampled(*source, job.w, job.h) : nullptr;
    }
    case RasterJob::Kind::Native:
      return job.pixels ? surfaceOf(*job.pixels) : decodePictureFile(job.file);
  }
  return nullptr;
}

}  // namespace

void runRasterJobs(std::vector<RasterJob>& jobs) {
  if (jobs.empty()) return;
  // Rasterising is CPU work of its own per picture: one worker per core, the caller among them.
  const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) jobs[i].result = run(jobs[i]);
  };
  std::vector<std::thread> threads;
  for (size_t k = 1; k < std::min(workers, jobs.size()); ++k) threads.emplace_back(work);
  work();
  for (auto& t : threads) t.join();
}

}  // namespace platform
