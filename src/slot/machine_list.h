#pragma once

#include <filesystem>
#include <vector>

#include "slot/machine_data.h"

namespace game {

// Every machine the game ships: each file under `assetsRoot`/machines, read and checked, in
// lobby order (place 1 first). A machine joins the game by its file alone, so the list also
// checks what only the files together can get wrong: a file not named after its scene, two
// machines with one scene, one game id or one lobby place, or places that do not run 1 to
// the number of machines. Throws MachineDataError naming the file and the fault.
std::vector<MachineData> loadMachineList(const std::filesystem::path& assetsRoot);

}  // namespace game
