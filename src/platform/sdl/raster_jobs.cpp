#include "platform/sdl/raster_jobs.h"

#include <SDL2/SDL_thread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/sdl/picture_textures.h"

namespace platform {

namespace {

SurfacePtr run(const RasterJob& job) {
  // Read here rather than on the thread that asked, for pictures met while frames are drawn.
  std::optional<std::vector<uint8_t>> read;
  const std::vector<uint8_t>* svg = job.svg;
  if (!svg && job.svgFile) {
    read = readFileBytes(job.file);
    if (!read || read->empty()) return nullptr;
    svg = &*read;
  }
  switch (job.kind) {
    case RasterJob::Kind::Stepped:
      return svg ? rasteriseSvg(*svg, job.w, job.h == 0) : nullptr;
    case RasterJob::Kind::Exact: {
      if (svg) return rasteriseSvgExact(*svg, job.w, job.h);
      SurfacePtr source = job.pixels ? surfaceOf(*job.pixels) : decodePictureFile(job.file);
      return source ? resampled(*source, job.w, job.h) : nullptr;
    }
    case RasterJob::Kind::Native:
      return job.pixels ? surfaceOf(*job.pixels) : decodePictureFile(job.file);
  }
  return nullptr;
}

// The job's result from the cache, or made and then kept there; `stored` counts what was kept.
SurfacePtr madeOrRead(RasterJob& job, const RasterCache* cache, std::atomic<size_t>& stored) {
  std::optional<RasterKey> key;
  if (cache && !job.pixels) key = RasterKey::of(job.file, uint32_t(job.kind), job.w, job.h);
  if (key) {
    if (SurfacePtr s = cache->find(*key)) {
      job.fromCache = true;
      return s;
    }
  }
  SurfacePtr made = run(job);
  if (key && made && cache->store(*key, *made)) ++stored;
  return made;
}

}  // namespace

void runRasterJobs(std::vector<RasterJob>& jobs, const std::function<void(size_t)>& done,
                   const RasterCache* cache) {
  if (jobs.empty()) return;
  // Rasterising is CPU work of its own per picture: one worker per core. The caller takes each
  // result as it comes, so finished pictures do not pile up in memory waiting for the last.
  const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
  std::atomic<size_t> next{0};
  std::mutex m;
  std::condition_variable ready;
  std::vector<size_t> finished;
  const size_t threadCount = std::min(workers, jobs.size());
  std::atomic<size_t> running{threadCount};
  std::atomic<size_t> stored{0};
  auto work = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      jobs[i].result = inTextureFormat(madeOrRead(jobs[i], cache, stored));
      {
        std::lock_guard lock(m);
        finished.push_back(i);
      }
      ready.notify_one();
    }
    // A failed decode leaves SDL's error text in this thread's storage, which SDL frees only
    // for threads it made itself.
    SDL_TLSCleanup();
    // The last worker out trims, once every entry of this run is in place.
    if (--running == 0 && stored > 0) cache->trim();
  };
  std::vector<std::thread> threads;
  for (size_t k = 0; k < threadCount; ++k) threads.emplace_back(work);
  std::vector<size_t> batch;
  for (size_t handled = 0; handled < jobs.size();) {
    {
      std::unique_lock lock(m);
      ready.wait(lock, [&] { return !finished.empty(); });
      batch.swap(finished);
    }
    for (size_t i : batch) done(i);
    handled += batch.size();
    batch.clear();
  }
  for (auto& t : threads) t.join();
}

}  // namespace platform
