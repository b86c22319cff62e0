#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform {

// Writes snapshots of a store on a thread of its own, so that the frame that saves never
// waits on the disk. Snapshots that arrive while one is being written coalesce: only the
// newest waits, so what reaches storage is a state that was saved, in order, and never older
// than one already written. A failed write prints one line on stderr, and no more until a
// write succeeds; its snapshot is kept so that the next change can hand it in again.
class SaveWriter {
public:
  // `write` stores one snapshot or says why not; it runs on the writer's thread only.
  using WriteFn = std::function<bool(const std::string& bytes, std::string& reason)>;

  SaveWriter(WriteFn write, std::string location);
  // Writes what is still waiting, then stops.
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // Hands over a snapshot in place of any that still waits. False when the last write that
  // finished had failed (and no write succeeded since).
  bool submit(std::string bytes);
  // Hands the snapshot of a failed write over again, once per failure, unless a newer one
  // came since. A retry that fails too waits for the next submit.
  void retryFailed();
  // Waits until everything handed over is written or has failed; true when the last write
  // succeeded (or there was none).
  bool flush();

private:
  struct Snapshot {
    std::string bytes;
    bool retry = false;
  };

  void run();
  void report(bool written, const std::string& reason);

  WriteFn write_;
  const std::string location_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Snapshot> waiting_;
  std::optional<std::string> failed_;  // the last write's snapshot, when it failed
  bool writing_ = false;
  bool lastFailed_ = false;
  bool retryDue_ = false;
  bool stopping_ = false;
  bool failureReported_ = false;  // the writer's thread only
  std::thread thread_;            // last: it starts once everything above exists
};

}  // namespace platform
