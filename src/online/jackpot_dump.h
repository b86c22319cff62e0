#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/dump_source.h"

namespace game {

class SlotMachine;

// Shows the headless driver's `dump` the pool a machine last showed, under "online", where
// the program adds the server's address and the requests still out.
class JackpotDump : public platform::Component, public platform::DumpSource {
 public:
  const SlotMachine* machine = nullptr;

  std::string dumpKey() const override { return "online"; }
  platform::Json dumpState() const override;
};

}  // namespace game
