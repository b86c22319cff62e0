#pragma once

#include <string>
#include <vector>

namespace platform {

struct TriggerRecord {
  std::string nodePath;
  std::string trigger;
  friend bool operator==(const TriggerRecord&, const TriggerRecord&) = default;
};

// Every animator trigger fired, in order, so that tests and scripted runs can check what the
// game asked its animations to do.
class TriggerLog {
 public:
  void record(std::string nodePath, std::string trigger);
  // The records since the last take, oldest first; the log is empty afterwards.
  std::vector<TriggerRecord> take();
  const std::vector<TriggerRecord>& entries() const { return entries_; }

 private:
  std::vector<TriggerRecord> entries_;
};

}  // namespace platform
