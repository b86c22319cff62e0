/*
 * Appends records in firing order; take() swaps in an empty list, so none is returned twice.
 */
#include "platform/scene/trigger_log.h"

#include <utility>

namespace platform {

void TriggerLog::record(std::string nodePath, std::string trigger) {
  entries_.push_back({std::move(nodePath), std::move(trigger)});
}

std::vector<TriggerRecord> TriggerLog::take() { return std::exchange(entries_, {}); }

}  // namespace platform
