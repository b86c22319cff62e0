#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "platform/media/image.h"
#include "platform/sdl/picture_textures.h"
#include "platform/sdl/raster_jobs.h"

namespace {

using platform::RasterJob;

// Each finished job is handed to the caller on its own thread, once, with its result in
// place, so the caller can upload and free it while the rest still run; a job that cannot be
// made is handed over too, without a result.
TEST(RasterJobs, EachJobIsHandedOverOnceOnTheCallersThread) {
  const std::vector<platform::Image> pixels = {platform::makeImage(3, 2, {255, 0, 0, 255}),
                                               platform::makeImage(5, 7, {0, 255, 0, 128}),
                                               platform::makeImage(1, 1, {0, 0, 255, 255})};
  struct Case {
    RasterJob::Kind kind;
    int source;  // index into pixels, or -1 for a file that does not exist
    int w, h;    // the size the result must have; 0 for none
  };
  const Case cases[] = {
      {RasterJob::Kind::Native, 0, 3, 2},   {RasterJob::Kind::Native, 1, 5, 7},
      {RasterJob::Kind::Exact, 1, 10, 14},  {RasterJob::Kind::Exact, 2, 4, 3},
      {RasterJob::Kind::Native, -1, 0, 0},  {RasterJob::Kind::Exact, -1, 0, 0},
      {RasterJob::Kind::Stepped, -1, 0, 0},  // an SVG job without bytes
  };
  std::vector<RasterJob> jobs;
  // Enough jobs for every worker to finish several.
  for (int round = 0; round < 8; ++round)
    for (const Case& c : cases) {
      RasterJob job;
      job.kind = c.kind;
      if (c.source >= 0)
        job.pixels = &pixels[size_t(c.source)];
      else if (c.kind != RasterJob::Kind::Stepped)
        job.file = "no-such-picture.png";
      job.w = c.w;
      job.h = c.h;
      jobs.push_back(std::move(job));
    }
  const auto caller = std::this_thread::get_id();
  std::multiset<size_t> handed;
  platform::runRasterJobs(jobs, [&](size_t i) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    handed.insert(i);
    const Case& c = cases[i % std::size(cases)];
    SCOPED_TRACE(i);
    if (c.w == 0) {
      EXPECT_EQ(jobs[i].result, nullptr);
      return;
    }
    ASSERT_NE(jobs[i].result, nullptr);
    EXPECT_EQ(jobs[i].result->w, c.w);
    EXPECT_EQ(jobs[i].result->h, c.h);
    // In the textures' format, so that making the texture on this thread is a plain copy.
    EXPECT_EQ(jobs[i].result->format->format, platform::kTextureFormat);
    jobs[i].result.reset();
  });
  ASSERT_EQ(handed.size(), jobs.size());
  for (size_t i = 0; i < jobs.size(); ++i) EXPECT_EQ(handed.count(i), 1u) << i;
}

TEST(RasterJobs, NoJobsHandsOverNothing) {
  std::vector<RasterJob> jobs;
  int calls = 0;
  platform::runRasterJobs(jobs, [&](size_t) { ++calls; });
  EXPECT_EQ(calls, 0);
}

}  // namespace
