/*
 * Keeps sequences and delayed calls as entries in ascending id order and lets step() run those
 * that are due. A sequence reaches its entry through the scheduler and id that start() put in its
 * promise: a wait that suspends calls suspendUntil(), which records where to resume and when, and
 * a later step() resumes there. Finishing only marks an entry done; compact() drops it once the
 * outermost step() has ended, so indices held by a running loop stay good.
 */
#include "platform/time/scheduler.h"

#include <algorithm>

#include "platform/time/sequence.h"

namespace platform {

namespace {
// Frame times are sums of 1/60 steps; a deadline a rounding error away counts as reached.
constexpr double kEpsilon = 1e-6;
}  // namespace

std::shared_ptr<Scheduler> Scheduler::create(const FrameTime& time) {
  return std::shared_ptr<Scheduler>(new Scheduler(time));
}

Scheduler::~Scheduler() {
  for (auto& e : entries_)
    if (e.root) e.root.destroy();
}

SequenceHandle Scheduler::start(Sequence seq, const void* owner) {
  auto root = seq.release();
  if (!root) return {};
  Entry& e = entries_.emplace_back();
  e.id = nextId_++;
  e.owner = owner;
  e.root = root;
  e.resumeAt = root;
  if (owner) byOwner_[owner].push_back(e.id);
  // Set before run(): the first co_await already uses both to reach suspendUntil().
  root.promise().scheduler = this;
  root.promise().id = e.id;
  const uint64_t id = e.id;
  run(e);
  return {weak_from_this(), id};
}

SequenceHandle Scheduler::after(double seconds, std::function<void()> fn, const void* owner) {
  Entry& e = entries_.emplace_back();
  e.id = nextId_++;
  e.owner = owner;
  e.fn = std::move(fn);
  e.deadline = time_.now + seconds;
  e.armedFrame = time_.frame;
  if (owner) byOwner_[owner].push_back(e.id);
  return {weak_from_this(), e.id};
}

Scheduler::Entry* Scheduler::find(uint64_t id) {
  // Binary search works because ids only grow, entries are appended and compact() keeps their
  // order.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](const Entry& e, uint64_t v) { return e.id < v; });
  if (it == entries_.end() || it->id != id || it->done) return nullptr;
  return &*it;
}

const Scheduler::Entry* Scheduler::find(uint64_t id) const {
  return const_cast<Scheduler*>(this)->find(id);
}

bool Scheduler::running(uint64_t id) const {
  const Entry* e = find(id);
  return e && !e->stopped;
}

size_t Scheduler::size() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.done; }));
}

void Scheduler::stop(uint64_t id) {
  Entry* e = find(id);
  if (!e) return;
  e->stopped = true;
  // A sequence that stops itself (or is stopped from a call it made) is torn down once it
  // has suspended, never while its frame is on the stack.
  if (!e->running) finish(*e);
}

void Scheduler::stopOwnedBy(const void* owner) {
  if (!owner) return;
  auto it = byOwner_.find(owner);
  if (it == byOwner_.end()) return;
  // A copy: a sequence torn down here may start others for the same owner, which live on.
  const std::vector<uint64_t> ids = it->second;
  for (uint64_t id : ids) {
    const Entry* e = find(id);
    if (e && e->owner == owner) stop(id);
  }
}

void Scheduler::suspendUntil(uint64_t id, std::coroutine_handle<> resumeAt, double deadline,
                             std::function<bool()> pred, double interval) {
  Entry* e = find(id);
  if (!e) return;
  e->resumeAt = resumeAt;
  e->deadline = deadline;
  // step() skips an entry armed in the current frame, so even a wait of 0 s resumes in a later
  // one.
  e->armedFrame = time_.frame;
  e->pred = std::move(pred);
  e->interval = interval;
}

void Scheduler::finish(Entry& e) {
  e.done = true;
  e.fn = nullptr;
  e.pred = nullptr;
  if (e.root) {
    // Detached first, so calls made by destructors in the coroutine frame meet an entry that is
    // already done and holds no handle.
    auto root = std::exchange(e.root, {});
    root.destroy();
  }
}

void Scheduler::run(Entry& e) {
  e.running = true;
  const uint64_t outer = std::exchange(runningId_, e.id);
  if (e.root) {
    // resumeAt may be an awaited inner sequence; root stays the outermost one, whose end ends the
    // entry.
    e.resumeAt.resume();
  } else {
    // Marked before the call, so a delayed call that stops itself finds nothing to stop.
    e.done = true;
    auto fn = std::move(e.fn);
    fn();
  }
  runningId_ = outer;
  e.running = false;
  if (!e.root) return;
  if (e.root.done()) {
    // The error lives in the promise, which finish() destroys, so it is copied out before that and
    // rethrown after.
    auto error = Sequence::Handle::from_address(e.root.address()).promise().error;
    finish(e);
    if (error) std::rethrow_exception(error);
  } else if (e.stopped) {
    finish(e);
  }
}

void Scheduler::step() {
  struct Depth {
    int& d;
    explicit Depth(int& depth) : d(depth) { ++d; }
    ~Depth() { --d; }
  };
  {
    Depth depth(stepping_);
    // Entries added while stepping were armed in this frame and wait for the next one.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
      Entry& e = entries_[i];
      if (e.done || e.stopped || e.running) continue;
      if (e.armedFrame >= time_.frame) continue;
      if (time_.now + kEpsilon < e.deadline) continue;
      if (e.pred && !e.pred()) {
        // Counted from the old deadline, not from now: with an interval of 0.1 a check due at 1.0
        // but made at 1.01 is next due at 1.1.
        e.deadline += e.interval;
        continue;
      }
      e.pred = nullptr;
      run(e);
    }
  }
  if (stepping_ == 0) compact();
}

void Scheduler::compact() {
  if (std::none_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.done; }))
    return;
  // The index is cleaned while the done entries still hold their owner and id.
  for (const Entry& e : entries_) {
    if (!e.done || !e.owner) continue;
    auto it = byOwner_.find(e.owner);
    if (it == byOwner_.end()) continue;
    std::erase(it->second, e.id);
    if (it->second.empty()) byOwner_.erase(it);
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) { return e.done; }),
                 entries_.end());
}

void SequenceHandle::stop() {
  if (auto s = scheduler_.lock()) s->stop(id_);
}

bool SequenceHandle::running() const {
  auto s = scheduler_.lock();
  return s && id_ != 0 && s->running(id_);
}

}  // namespace platform
