#include "platform/sdl/later_pictures.h"

#include <algorithm>
#include <cmath>

#include "platform/media/resources.h"

namespace platform {

namespace {

// Pixels of finished pictures turned into textures per list beyond those it draws, over all
// folders: each is a copy of its pixels on the frame thread (about 5 ms for a screen-sized
// one), so folders arriving all at once (a line win starts a sequence in every winning cell,
// a panel made ahead brings a veil, a glow and a wheel) are spread over a few frames rather
// than held up in one. A list takes at least one, however large.
constexpr long kTakenPixelsPerList = 400'000;

long pixelCount(const RasterJob& job) { return job.result ? long(job.result->w) * long(job.result->h) : 0; }

bool ready(const PictureTextures& e, const RasterJob& job) {
  if (job.kind == RasterJob::Kind::Native) return bool(e.native);
  const bool exact = job.kind == RasterJob::Kind::Exact;
  return std::any_of(e.sized.begin(), e.sized.end(),
                     [&](const PictureTextures::Sized& s) { return s.w == job.w && s.h == job.h && s.exact == exact; });
}

}  // namespace

size_t LaterPictures::folderNamed(const std::string& name) {
  const auto it = std::find(names_.begin(), names_.end(), name);
  if (it != names_.end()) return size_t(it - names_.begin());
  names_.push_back(name);
  folders_.push_back(std::make_unique<Folder>());
  return folders_.size() - 1;
}

void LaterPictures::add(const std::string& folder, std::shared_ptr<PictureTextures> entry, RasterJob job,
                        std::shared_ptr<const ShowsSoon> soon) {
  const size_t i = folderNamed(folder);
  note(*entry, i);
  if (soon) folders_[i]->soon = std::move(soon);
  folders_[i]->members.push_back({std::move(entry), std::move(job)});
}

void LaterPictures::note(PictureTextures& entry, size_t folder) {
  if (entry.laterBy != this) entry.laterFolders.clear();
  entry.laterBy = this;
  if (std::find(entry.laterFolders.begin(), entry.laterFolders.end(), folder) == entry.laterFolders.end())
    entry.laterFolders.push_back(folder);
}

void LaterPictures::addStarter(const std::string& folder, std::shared_ptr<PictureTextures> entry) {
  const size_t i = folderNamed(folder);
  note(*entry, i);
  folders_[i]->starters.push_back(std::move(entry));
}

void LaterPictures::clear() {
  for (auto& f : folders_) {
    if (f->held) drop(*f);
    for (Member& m : f->members) m.entry->laterBy = nullptr;
    for (auto& s : f->starters) s->laterBy = nullptr;
  }
  folders_.clear();
  names_.clear();
  sequencesSeen_.clear();
  sequencesAdded_.clear();
}

bool LaterPictures::makesAlready(const PictureTextures& entry, const RasterJob& job) const {
  if (entry.laterBy != this) return false;
  for (size_t i : entry.laterFolders)
    for (const Member& m : folders_[i]->members)
      if (m.entry.get() == &entry && m.job.kind == job.kind && m.job.w == job.w && m.job.h == job.h) return true;
  return false;
}

void LaterPictures::addUpcoming(const DrawList& list, uint64_t frame, const JobFor& jobFor) {
  // Sizes seen once and never again (a sequence popping in) would pile up over a long scene.
  constexpr size_t kMostSeen = 1024;
  if (sequencesSeen_.size() > kMostSeen) sequencesSeen_.clear();
  for (const UpcomingPictures& u : list.upcoming) {
    if (!u.pictures || u.pictures->empty() || u.command >= list.commands.size()) continue;
    const DrawCommand& c = list.commands[u.command];
    if (!c.picture) continue;
    const SequenceKey key{u.pictures->front().get(), u.pictures->size(), int(std::lround(c.rect.w * 16)),
                          int(std::lround(c.rect.h * 16))};
    if (sequencesAdded_.contains(key)) continue;
    auto [seen, isNew] = sequencesSeen_.try_emplace(key, frame);
    const bool held = !isNew && seen->second + 1 == frame;
    seen->second = frame;
    if (!held) continue;
    sequencesAdded_.insert(key);
    const std::string folder = "sequence " + std::to_string(sequencesAdded_.size());
    bool drawnIsMember = false;
    // In playing order from the one drawn now, which a worker then makes first.
    const std::vector<PictureRef>& pictures = *u.pictures;
    const size_t from = size_t(std::find(pictures.begin(), pictures.end(), c.picture) - pictures.begin()) % pictures.size();
    for (size_t k = 0; k < pictures.size(); ++k) {
      const PictureRef& p = pictures[(from + k) % pictures.size()];
      if (!p) continue;
      auto made = jobFor(*p, c);
      // One with a texture already (the scene keeps it at a size near, or it was drawn) is
      // drawn from that, or borrows from it: a second set of the frames would only be held.
      if (!made || made->first->failed || made->first->native || !made->first->sized.empty()) continue;
      // One the scene makes later with its folder, at this size, is made there when drawn.
      if (makesAlready(*made->first, made->second)) continue;
      drawnIsMember = drawnIsMember || p == c.picture;
      add(folder, std::move(made->first), std::move(made->second));
    }
    if (!drawnIsMember)
      if (auto made = jobFor(*c.picture, c)) addStarter(folder, std::move(made->first));
  }
}

size_t LaterPictures::foldersHeld() const {
  return size_t(std::count_if(folders_.begin(), folders_.end(), [](const auto& f) { return f->held; }));
}

void LaterPictures::start(Folder& f) {
  f.held = true;
  f.jobs.clear();
  f.jobMember.clear();
  for (size_t i = 0; i < f.members.size(); ++i) {
    const Member& m = f.members[i];
    if (m.entry->failed || ready(*m.entry, m.job)) continue;
    RasterJob& job = f.jobs.emplace_back();
    job.kind = m.job.kind;
    job.svg = m.job.svg;
    job.svgFile = m.job.svgFile;
    job.file = m.job.file;
    job.pixels = m.job.pixels;
    job.w = m.job.w;
    job.h = m.job.h;
    f.jobMember.push_back(i);
  }
  f.taken.assign(f.jobs.size(), false);
  f.finished.clear();
  if (f.jobs.empty()) return;
  f.working = true;
  Folder* folder = &f;
  f.worker = std::thread([folder] {
    runRasterJobs(folder->jobs, [folder](size_t i) {
      {
        std::lock_guard lock(folder->m);
        folder->finished.push_back(i);
      }
      folder->ready.notify_all();
    });
    {
      std::lock_guard lock(folder->m);
      folder->working = false;
    }
    folder->ready.notify_all();
  });
}

void LaterPictures::take(Folder& f, const PictureTextures* need) {
  std::vector<size_t> batch;
  {
    std::unique_lock lock(f.m);
    // Every size the folder makes of the picture drawn now: the renderer may draw it from any.
    size_t needed = 0;
    if (need) {
      std::vector<size_t> jobs;
      for (size_t i = 0; i < f.jobs.size(); ++i)
        if (!f.taken[i] && f.members[f.jobMember[i]].entry.get() == need) jobs.push_back(i);
      auto isDone = [&](size_t job) { return std::find(f.finished.begin(), f.finished.end(), job) != f.finished.end(); };
      auto allDone = [&] { return std::all_of(jobs.begin(), jobs.end(), isDone); };
      if (!allDone()) {
        ++waited_;
        f.ready.wait(lock, [&] { return allDone() || !f.working; });
      }
      const auto rest = std::stable_partition(f.finished.begin(), f.finished.end(), [&](size_t job) {
        return std::find(jobs.begin(), jobs.end(), job) != jobs.end();
      });
      needed = size_t(rest - f.finished.begin());
    }
    // Those, whatever the list has taken, then others while the list has room.
    size_t n = 0;
    for (; n < f.finished.size(); ++n) {
      const long pixels = pixelCount(f.jobs[f.finished[n]]);
      const bool room = takenPixels_ == 0 || takenPixels_ + pixels <= kTakenPixelsPerList;
      if (n >= needed && !room) break;
      takenPixels_ += std::max(1L, pixels);
    }
    batch.assign(f.finished.begin(), f.finished.begin() + ptrdiff_t(n));
    f.finished.erase(f.finished.begin(), f.finished.begin() + ptrdiff_t(n));
  }
  for (size_t i : batch) {
    RasterJob& job = f.jobs[i];
    PictureTextures& e = *f.members[f.jobMember[i]].entry;
    f.taken[i] = true;
    PictureTexture t = job.result ? textureOf(r_, *job.result, true) : PictureTexture{};
    job.result.reset();
    if (!t) {
      e.failed = true;  // as a picture that cannot be read: not tried again on the frame thread
      continue;
    }
    ++made_;
    if (job.kind == RasterJob::Kind::Native)
      e.native = t;
    else
      e.keep(job.w, job.h, job.kind == RasterJob::Kind::Exact, t, 0);
  }
}

void LaterPictures::finish(Folder& f) {
  if (f.worker.joinable()) {
    {
      std::unique_lock lock(f.m);
      f.ready.wait(lock, [&] { return !f.working; });
    }
    f.worker.join();
  }
  for (RasterJob& job : f.jobs) job.result.reset();
  f.finished.clear();
}

void LaterPictures::drop(Folder& f) {
  finish(f);
  f.jobs.clear();
  f.jobMember.clear();
  f.taken.clear();
  // Only the sizes made here: the picture may show elsewhere in the scene at others.
  for (Member& m : f.members)
    m.entry->releaseSize(m.job.w, m.job.h, m.job.kind == RasterJob::Kind::Exact, m.job.kind == RasterJob::Kind::Native);
  f.held = false;
}

void LaterPictures::drawing(const DrawList& list, uint64_t frame) {
  for (const DrawCommand& c : list.commands) {
    if (c.kind != DrawCommand::Kind::Picture || !c.picture) continue;
    // A subtree composed into one picture draws its own pictures whenever it is composed.
    if (c.picture->composed) drawing(*c.picture->composed, frame);
    if (!c.picture->texture) continue;
    auto* e = static_cast<PictureTextures*>(c.picture->texture.get());
    if (e->laterBy != this) continue;
    for (size_t i : e->laterFolders) {
      Folder& f = *folders_[i];
      // A panel prepared ahead is made while its scene says so, which holds while it shows:
      // one of its pictures drawn elsewhere (a coin flying by) must not make all of it.
      if (!f.held && f.soon) continue;
      f.lastDrawn = frame;
      if (!f.held) start(f);
      take(f, e);
    }
  }
}

void LaterPictures::beforeDrawing(const DrawList& list, uint64_t frame) {
  if (folders_.empty()) return;
  takenPixels_ = 0;
  // Panels that may show soon first: one that opens in this list is then being made before
  // its pictures are drawn.
  for (auto& f : folders_)
    if (f->soon && (*f->soon)()) {
      f->lastDrawn = frame;
      if (!f->held) start(*f);
    }
  drawing(list, frame);
  for (auto& f : folders_) {
    if (!f->held) continue;
    bool pending = false;
    {
      std::lock_guard lock(f->m);
      pending = !f->finished.empty();
    }
    if (pending) take(*f, nullptr);
    if (frame - f->lastDrawn > kIdleFrames) drop(*f);
  }
}

}  // namespace platform
