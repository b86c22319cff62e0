#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <deque>
#include <unordered_map>
#include <vector>

#include "platform/time/frame_time.h"

namespace platform {

class Sequence;
class SequenceHandle;

// Runs timed sequences and delayed calls on the frame loop. Every entry has an owner (a
// component or a node); stopping the owner stops everything it started.
class Scheduler : public std::enable_shared_from_this<Scheduler> {
 public:
  static std::shared_ptr<Scheduler> create(const FrameTime& time);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs the sequence's first step at once, then on the frames its waits name.
  SequenceHandle start(Sequence seq, const void* owner);
  // Calls `fn` on the first frame at or past now + seconds.
  SequenceHandle after(double seconds, std::function<void()> fn, const void* owner);

  void stop(uint64_t id);
  void stopOwnedBy(const void* owner);
  bool running(uint64_t id) const;
  size_t size() const;

  // Resumes every entry that is due in the current frame.
  void step();

  double now() const { return time_.now; }

  // Called by the awaiters of sequence.h.
  void suspendUntil(uint64_t id, std::coroutine_handle<> resumeAt, double deadline,
                    std::function<bool()> pred = {}, double interval = 0);

 private:
  explicit Scheduler(const FrameTime& time) : time_(time) {}
  struct Entry {
    uint64_t id = 0;
    const void* owner = nullptr;
    std::coroutine_handle<> root;  // a Sequence's promise; empty for a delayed call
    std::coroutine_handle<> resumeAt;
    std::function<void()> fn;
    std::function<bool()> pred;
    double interval = 0;
    double deadline = 0;
    uint64_t armedFrame = 0;
    bool running = false;
    bool stopped = false;
    bool done = false;
  };
  Entry* find(uint64_t id);
  const Entry* find(uint64_t id) const;
  void run(Entry& e);
  void finish(Entry& e);
  void compact();

  const FrameTime& time_;
  std::deque<Entry> entries_;  // a deque: starting an entry never moves the others; in id order
  // The ids each owner started, so that stopping an owner touches only its own entries.
  std::unordered_map<const void*, std::vector<uint64_t>> byOwner_;
  uint64_t nextId_ = 1;
  uint64_t runningId_ = 0;
  int stepping_ = 0;
};

}  // namespace platform
