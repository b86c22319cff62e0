#pragma once

#include <string>

#include "platform/storage/json.h"

namespace platform {

// A component whose state the headless driver's `dump` shows under its own key.
class DumpSource {
 public:
  virtual ~DumpSource() = default;
  virtual std::string dumpKey() const = 0;
  virtual Json dumpState() const = 0;
};

}  // namespace platform
