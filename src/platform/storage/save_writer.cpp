/*
 * Passes snapshots from the caller to one writer thread through a single waiting slot guarded by
 * the mutex. submit and retryFailed fill the slot, run empties it and writes with the mutex
 * released, and flush waits until the slot is empty and no write is running. One condition
 * variable wakes both sides, so changes they wait for end in notify_all.
 */
#include "platform/storage/save_writer.h"

#include <iostream>
#include <utility>

namespace platform {

SaveWriter::SaveWriter(WriteFn write, std::string location)
    : write_(std::move(write)), location_(std::move(location)), thread_([this] { run(); }) {}

SaveWriter::~SaveWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

bool SaveWriter::submit(std::string bytes) {
  bool ok = false;
  {
    const std::lock_guard lock(mutex_);
    waiting_ = Snapshot{std::move(bytes), false};
    // A newer state supersedes the one that failed.
    failed_.reset();
    retryDue_ = false;
    ok = !lastFailed_;
  }
  changed_.notify_all();
  return ok;
}

void SaveWriter::retryFailed() {
  {
    const std::lock_guard lock(mutex_);
    if (!retryDue_ || !failed_ || waiting_) return;
    retryDue_ = false;
    waiting_ = Snapshot{std::move(*failed_), true};
    failed_.reset();
  }
  changed_.notify_all();
}

bool SaveWriter::flush() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !waiting_ && !writing_; });
  return !lastFailed_;
}

void SaveWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return waiting_ || stopping_; });
    if (!waiting_) return;  // stopping, and nothing left to write
    Snapshot snapshot = std::move(*waiting_);
    waiting_.reset();
    // Set before the lock is released: the slot is already empty, so flush would otherwise return
    // in mid-write.
    writing_ = true;
    lock.unlock();

    std::string reason;
    const bool written = write_(snapshot.bytes, reason);
    report(written, reason);

    lock.lock();
    writing_ = false;
    lastFailed_ = !written;
    // A snapshot submitted during the write is newer, so the failed one is dropped. A failed first
    // try arms retryDue_; a failed retry leaves it false, so retryFailed does nothing until
    // another submit.
    if (!written && !waiting_) {
      failed_ = std::move(snapshot.bytes);
      retryDue_ = !snapshot.retry;
    }
    changed_.notify_all();
  }
}

void SaveWriter::report(bool written, const std::string& reason) {
  if (written) {
    failureReported_ = false;
    return;
  }
  // A full disk fails every save in a row; one line says it, a line per spin would bury it.
  if (failureReported_) return;
  failureReported_ = true;
  std::cerr << ("slots: could not save settings to " + location_ + ": " + reason + "\n") << std::flush;
}

}  // namespace platform
