#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/picture_raster.h"
#include "platform/sdl/raster_cache.h"
#include "platform/sdl/raster_jobs.h"
#include "support/temp_dir.h"

namespace {

using platform::RasterCache;
using platform::RasterJob;
using platform::RasterKey;
using platform::SurfacePtr;

// A picture with soft edges and partly transparent parts, so rounding shows.
constexpr const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30" viewBox="0 0 40 30">)"
    R"(<rect x="2" y="3" width="30" height="20" rx="6" fill="#c83" fill-opacity="0.7"/>)"
    R"(<circle cx="28" cy="16" r="11" fill="#28f"/></svg>)";

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// The same pixels, whatever order each keeps its channels in: a cache entry is read back as
// RGBA, while what a job hands over is in the textures' format.
bool samePixels(const SDL_Surface& a, const SDL_Surface& b) {
  if (a.format->format != b.format->format) {
    SurfacePtr same(SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(&b), a.format->format, 0));
    return same && samePixels(a, *same);
  }
  if (a.w != b.w || a.h != b.h) return false;
  for (int y = 0; y < a.h; ++y)
    if (std::memcmp(static_cast<const uint8_t*>(a.pixels) + ptrdiff_t(y) * a.pitch,
                    static_cast<const uint8_t*>(b.pixels) + ptrdiff_t(y) * b.pitch, size_t(a.w) * 4) != 0)
      return false;
  return true;
}

SurfacePtr filled(int w, int h, uint8_t value) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  for (int y = 0; y < h; ++y) std::memset(static_cast<uint8_t*>(s->pixels) + ptrdiff_t(y) * s->pitch, value, size_t(w) * 4);
  return s;
}

// Every pixel byte of `s` is `value`.
bool uniform(const SDL_Surface& s, uint8_t value) {
  for (int y = 0; y < s.h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s.pixels) + ptrdiff_t(y) * s.pitch;
    for (int x = 0; x < s.w * 4; ++x)
      if (row[x] != value) return false;
  }
  return true;
}

// Changes one bit of the byte of `file` at `at`, counted from the end when negative.
void flipByte(const std::filesystem::path& file, std::streamoff at) {
  if (at < 0) at += std::streamoff(std::filesystem::file_size(file));
  std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
  io.seekg(at);
  const char c = char(io.get());
  io.seekp(at);
  io.put(char(c ^ 0x10));
}

// An SVG file in a fresh folder, and a cache in another folder beside it.
class RasterCacheTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::filesystem::path svgFile = dir.write("art/picture.svg", kSvg);
  std::vector<uint8_t> svg = bytesOf(kSvg);
  RasterCache cache{dir.path() / "cache", uint64_t(64) << 20};

  // The picture made at one size and kind.
  struct Ask {
    RasterJob::Kind kind;
    int w, h;
  };
  // Runs a job for each ask, with the cache if given, and returns them with their results.
  std::vector<RasterJob> run(const std::vector<Ask>& asks, const RasterCache* with) const {
    std::vector<RasterJob> jobs(asks.size());
    for (size_t i = 0; i < asks.size(); ++i) {
      jobs[i].kind = asks[i].kind;
      jobs[i].svg = &svg;
      jobs[i].file = svgFile;
      jobs[i].w = asks[i].w;
      jobs[i].h = asks[i].h;
    }
    platform::runRasterJobs(jobs, [](size_t) {}, with);
    return jobs;
  }
  RasterKey keyOf(Ask a) const { return *RasterKey::of(svgFile, uint32_t(a.kind), a.w, a.h); }
  std::vector<std::filesystem::path> entries() const {
    std::vector<std::filesystem::path> found;
    for (const auto& e : std::filesystem::directory_iterator(cache.folder())) found.push_back(e.path());
    return found;
  }
};

// Read back, a picture has the very pixels rasterising gives, at every kind of size asked.
TEST_F(RasterCacheTest, AHitGivesThePixelsRasterisingGives) {
  struct Case {
    RasterJob::Kind kind;
    int w, h;
    const char* what;
  };
  const Case cases[] = {
      {RasterJob::Kind::Stepped, 48, 0, "stepped by width"},
      {RasterJob::Kind::Stepped, 33, 1, "stepped by height"},
      {RasterJob::Kind::Exact, 57, 31, "exact, resampled"},
      {RasterJob::Kind::Exact, 40, 30, "exact at its own size"},
  };
  std::vector<Ask> jobs;
  for (const Case& c : cases) jobs.push_back({c.kind, c.w, c.h});
  const std::vector<RasterJob> made = run(jobs, nullptr);
  const std::vector<RasterJob> first = run(jobs, &cache);
  const std::vector<RasterJob> second = run(jobs, &cache);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    ASSERT_TRUE(made[i].result && first[i].result && second[i].result);
    EXPECT_FALSE(first[i].fromCache);
    EXPECT_TRUE(second[i].fromCache);
    EXPECT_TRUE(samePixels(*made[i].result, *second[i].result));
    EXPECT_TRUE(samePixels(*first[i].result, *second[i].result));
  }
  EXPECT_EQ(entries().size(), std::size(cases)) << "one entry for each size and kind";
}

// A file that changed since its entry was written, in its time or its size, is made again.
TEST_F(RasterCacheTest, AChangedFileMissesItsEntry) {
  struct Case {
    const char* what;
    bool touch, grow;
  };
  const Case cases[] = {{"written again later", true, false}, {"grown", false, true}, {"both", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Ask j{RasterJob::Kind::Stepped, 64, 0};
    ASSERT_TRUE(run({j}, &cache)[0].result);
    ASSERT_TRUE(run({j}, &cache)[0].fromCache);
    const RasterKey before = keyOf(j);
    const auto time = std::filesystem::last_write_time(svgFile);
    if (c.grow) std::ofstream(svgFile, std::ios::app) << "\n";
    std::filesystem::last_write_time(svgFile, c.touch ? time + std::chrono::seconds(5) : time);
    EXPECT_NE(keyOf(j).text(), before.text());
    EXPECT_EQ(cache.find(keyOf(j)), nullptr);
    EXPECT_FALSE(run({j}, &cache)[0].fromCache);
    EXPECT_TRUE(run({j}, &cache)[0].fromCache) << "kept for the new file";
  }
}

// The size and manner asked for are part of the key: no entry serves another size, and a
// picture without a file (or a file that is gone) has no key at all.
TEST_F(RasterCacheTest, KeysTellSizesKindsAndFilesApart) {
  const RasterKey base = *RasterKey::of(svgFile, 0, 48, 0);
  const RasterKey others[] = {*RasterKey::of(svgFile, 0, 49, 0), *RasterKey::of(svgFile, 0, 48, 1),
                              *RasterKey::of(svgFile, 1, 48, 0),
                              *RasterKey::of(dir.write("art/other.svg", kSvg), 0, 48, 0)};
  for (const RasterKey& k : others) EXPECT_NE(cache.entryPath(k), cache.entryPath(base)) << k.text();
  EXPECT_FALSE(RasterKey::of("", 0, 48, 0));
  EXPECT_FALSE(RasterKey::of(dir.path() / "art/missing.svg", 0, 48, 0));
  EXPECT_FALSE(RasterKey::of(dir.path() / "art", 0, 48, 0)) << "a folder";
}

// An entry cut short or with a byte changed anywhere (header or pixels) reads as missing;
// the next run makes the picture again and leaves a whole entry.
TEST_F(RasterCacheTest, ADamagedEntryIsIgnoredAndWrittenAgain) {
  struct Case {
    const char* what;
    void (*damage)(const std::filesystem::path&);
  };
  const Case cases[] = {
      {"empty", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 0); }},
      {"header only", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 40); }},
      {"last row cut", [](const std::filesystem::path& f) {
         std::filesystem::resize_file(f, std::filesystem::file_size(f) - 10);
       }},
      {"longer", [](const std::filesystem::path& f) { std::ofstream(f, std::ios::app | std::ios::binary) << "xx"; }},
      {"magic", [](const std::filesystem::path& f) { flipByte(f, 0); }},
      {"width", [](const std::filesystem::path& f) { flipByte(f, 8); }},
      {"key", [](const std::filesystem::path& f) { flipByte(f, 17); }},
      {"first pixel", [](const std::filesystem::path& f) { flipByte(f, 40); }},
      {"last pixel", [](const std::filesystem::path& f) { flipByte(f, -1); }},
  };
  const Ask asked{RasterJob::Kind::Exact, 37, 29};
  const std::vector<RasterJob> reference = run({asked}, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(run({asked}, &cache)[0].result);
    const RasterKey key = keyOf(asked);
    ASSERT_NE(cache.find(key), nullptr);
    c.damage(cache.entryPath(key));
    EXPECT_EQ(cache.find(key), nullptr);
    const auto again = run({asked}, &cache);
    EXPECT_FALSE(again[0].fromCache);
    ASSERT_TRUE(again[0].result);
    EXPECT_TRUE(samePixels(*again[0].result, *reference[0].result));
    const SurfacePtr read = cache.find(key);
    ASSERT_NE(read, nullptr) << "written again";
    EXPECT_TRUE(samePixels(*read, *reference[0].result));
  }
}

// Over its bound, the folder loses the entries used longest ago; a read counts as a use. A
// writer's temporary file is left alone while it may still be written, and removed once stale.
TEST_F(RasterCacheTest, TrimmingKeepsTheFolderWithinItsBoundDroppingTheLeastRecentlyUsed) {
  const int side = 16;
  const uint64_t entryBytes = 40 + uint64_t(side) * side * 4;
  RasterCache bounded(cache.folder(), entryBytes * 3);
  const auto now = std::filesystem::file_time_type::clock::now();
  std::vector<RasterKey> keys;
  for (int i = 0; i < 5; ++i) {
    keys.push_back(*RasterKey::of(svgFile, 0, 100 + i, 0));
    ASSERT_TRUE(bounded.store(keys.back(), *filled(side, side, uint8_t(i))));
    // Entry i last used i minutes after the first.
    std::filesystem::last_write_time(bounded.entryPath(keys.back()), now - std::chrono::minutes(30 - i));
  }
  ASSERT_NE(bounded.find(keys[0]), nullptr);  // the oldest, used again now
  const auto stale = dir.write("cache/0123.px.tmp.1.0", "half");
  const auto young = dir.write("cache/4567.px.tmp.1.1", "half");
  std::filesystem::last_write_time(stale, now - std::chrono::hours(2));
  bounded.trim();
  const bool kept[] = {true, false, false, true, true};
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(std::filesystem::exists(bounded.entryPath(keys[i])), kept[i]) << "entry " << i;
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(young));
  const SurfacePtr survivor = bounded.find(keys[4]);
  ASSERT_NE(survivor, nullptr);
  EXPECT_TRUE(uniform(*survivor, 4));
}

// A run that stores pictures trims the folder afterwards.
TEST_F(RasterCacheTest, ARunThatStoresTrimsTheFolder) {
  RasterCache tiny(cache.folder(), 1);
  const auto jobs = run({Ask{RasterJob::Kind::Stepped, 64, 0}, Ask{RasterJob::Kind::Stepped, 80, 0}}, &tiny);
  ASSERT_TRUE(jobs[0].result && jobs[1].result);
  EXPECT_TRUE(entries().empty());
}

// Writers of one key in several threads at once, with a reader beside them: the reader only
// ever sees a whole picture of one writer, never a mix or a torn one, and no temporary file
// is left behind.
TEST_F(RasterCacheTest, WritersOfOneKeyAtOnceNeverLeaveABrokenEntry) {
  const RasterKey key = *RasterKey::of(svgFile, 1, 64, 48);
  constexpr int kWriters = 4;
  std::atomic<bool> stop{false};
  std::atomic<int> reads{0}, broken{0};
  std::thread reader([&] {
    while (!stop) {
      if (SurfacePtr s = cache.find(key)) {
        ++reads;
        const uint8_t v = static_cast<const uint8_t*>(s->pixels)[0];
        if (s->w != 64 || s->h != 48 || v < 1 || v > kWriters || !uniform(*s, v)) ++broken;
      }
    }
  });
  std::vector<std::thread> writers;
  for (int k = 1; k <= kWriters; ++k)
    writers.emplace_back([&, k] {
      const SurfacePtr mine = filled(64, 48, uint8_t(k));
      for (int i = 0; i < 200; ++i) EXPECT_TRUE(cache.store(key, *mine));
    });
  for (auto& t : writers) t.join();
  // Reads go on until the reader has seen the entry at least once.
  while (reads == 0) std::this_thread::yield();
  stop = true;
  reader.join();
  EXPECT_EQ(broken, 0);
  EXPECT_EQ(entries().size(), 1u);
  const SurfacePtr last = cache.find(key);
  ASSERT_NE(last, nullptr);
}

// Another process writing the same key at the same time, as a second copy of the game does:
// both writers' stores succeed and whatever is read is one writer's whole picture.
TEST_F(RasterCacheTest, TwoProcessesWritingOneKeyNeverLeaveABrokenEntry) {
  const RasterKey key = *RasterKey::of(svgFile, 1, 32, 32);
  constexpr int kStores = 300;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Only what is safe after a fork: no test macros, no threads.
    const SurfacePtr mine = filled(32, 32, 2);
    int failed = 0;
    for (int i = 0; i < kStores; ++i) failed += cache.store(key, *mine) ? 0 : 1;
    ::_exit(failed == 0 ? 0 : 1);
  }
  const SurfacePtr mine = filled(32, 32, 1);
  int failedStores = 0, broken = 0, seen = 0;
  for (int i = 0; i < kStores; ++i) {
    failedStores += cache.store(key, *mine) ? 0 : 1;
    if (SurfacePtr s = cache.find(key)) {
      ++seen;
      const uint8_t v = static_cast<const uint8_t*>(s->pixels)[0];
      if ((v != 1 && v != 2) || !uniform(*s, v)) ++broken;
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process could not store";
  EXPECT_EQ(failedStores, 0);
  EXPECT_EQ(seen, kStores);
  EXPECT_EQ(broken, 0);
  EXPECT_EQ(entries().size(), 1u) << "no temporary file left";
}

// Only RGBA pixels are kept; a cache that cannot make its folder stores nothing and finds
// nothing, without failing the picture.
TEST_F(RasterCacheTest, WhatCannotBeKeptIsNotKept) {
  const RasterKey key = *RasterKey::of(svgFile, 0, 10, 0);
  SurfacePtr other(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
  EXPECT_FALSE(cache.store(key, *other));
  const auto blocker = dir.write("blocked", "a file where the folder would be");
  RasterCache unusable(blocker / "pictures", uint64_t(1) << 20);
  EXPECT_FALSE(unusable.store(key, *filled(4, 4, 9)));
  EXPECT_EQ(unusable.find(key), nullptr);
  const auto jobs = run({{RasterJob::Kind::Stepped, 20, 0}}, &unusable);
  EXPECT_TRUE(jobs[0].result) << "made all the same";
}

}  // namespace
