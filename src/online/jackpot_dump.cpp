/*
 * Reads the machine's pool at dump time; with no machine the object stays empty.
 */
#include "online/jackpot_dump.h"

#include "slot/slot_machine.h"

namespace game {

platform::Json JackpotDump::dumpState() const {
  platform::Json out = platform::Json::object();
  if (machine) out["jackpot"] = machine->jackpot;
  return out;
}

}  // namespace game
