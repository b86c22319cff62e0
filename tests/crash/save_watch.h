#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace crash_test {

// Tells when a file whose name starts with `prefix` is created, written, closed or renamed
// into a folder, so that a kill can be aimed into a save: at a random moment most kills land
// between saves.
class SaveWatch {
 public:
  SaveWatch(const std::filesystem::path& dir, std::string_view prefix)
      : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), prefix_(prefix) {
    if (fd_ >= 0)
      ::inotify_add_watch(fd_, dir.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
  }
  ~SaveWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  SaveWatch(const SaveWatch&) = delete;
  SaveWatch& operator=(const SaveWatch&) = delete;

  // To poll.
  int fd() const { return fd_; }

  // Reads the pending events; true when one of them was about such a file.
  bool drain() {
    bool seen = false;
    alignas(inotify_event) char buf[4096];
    for (;;) {
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0) return seen;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
        if (e->len > 0 && std::string_view(e->name).starts_with(prefix_)) seen = true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
  }

 private:
  int fd_;
  std::string prefix_;
};

}  // namespace crash_test
