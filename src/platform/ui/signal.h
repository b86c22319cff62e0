#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform::ui {

// Handlers called in the order they were added. A handler may add or remove handlers while
// the signal runs: added ones run from the next emit, removed ones are skipped.
template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  uint64_t add(Handler h) {
    slots_.push_back({nextId_, std::make_shared<Handler>(std::move(h))});
    return nextId_++;
  }
  void remove(uint64_t id) {
    for (auto& s : slots_)
      if (s.id == id) s.fn.reset();
    if (emitting_ == 0) compact();
  }
  void clear() {
    for (auto& s : slots_) s.fn.reset();
    if (emitting_ == 0) compact();
  }
  size_t size() const {
    size_t n = 0;
    for (auto& s : slots_)
      if (s.fn) ++n;
    return n;
  }

  void emit(Args... args) {
    ++emitting_;
    const size_t count = slots_.size();
    for (size_t i = 0; i < count; ++i) {
      // Held by a copy of the pointer: a handler that removes itself is still running.
      if (auto fn = slots_[i].fn) (*fn)(args...);
    }
    if (--emitting_ == 0) compact();
  }

 private:
  struct Slot {
    uint64_t id;
    std::shared_ptr<Handler> fn;
  };
  void compact() {
    std::erase_if(slots_, [](const Slot& s) { return !s.fn; });
  }
  std::vector<Slot> slots_;
  uint64_t nextId_ = 1;
  int emitting_ = 0;
};

}  // namespace platform::ui
