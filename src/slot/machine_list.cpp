#include "slot/machine_list.h"

#include <algorithm>
#include <map>
#include <string>

namespace game {

namespace {

[[noreturn]] void fail(const std::string& what) { throw MachineDataError(what); }

std::string fileName(const MachineData& d) { return d.file.filename().string(); }

// Records that `d` claims `key`; a second claim of the same key is a fault.
void claimOnce(std::map<std::string, const MachineData*>& claims, const std::string& key,
               const MachineData& d, const std::string& what) {
  auto [it, fresh] = claims.emplace(key, &d);
  if (!fresh) fail(fileName(d) + ": " + what + " is " + fileName(*it->second) + "'s already");
}

}  // namespace

std::vector<MachineData> loadMachineList(const std::filesystem::path& assetsRoot) {
  const std::filesystem::path dir = assetsRoot / "machines";
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".json") files.push_back(e.path());
  if (ec || files.empty()) fail("no machine files under " + dir.string());
  // Directory order is the file system's; sorting keeps error messages the same everywhere.
  std::sort(files.begin(), files.end());

  std::vector<MachineData> machines;
  for (const auto& f : files) machines.push_back(loadMachineData(f, assetsRoot));

  std::map<std::string, const MachineData*> scenes, games, places;
  for (const MachineData& d : machines) {
    // The slot scene finds its file by its name.
    if (d.file.stem() != d.scene)
      fail(fileName(d) + ": names the scene \"" + d.scene + "\"; a machine file is named after its scene");
    if (d.scene == "Lobby") fail(fileName(d) + ": \"Lobby\" is the lobby's scene, not a machine's");
    claimOnce(scenes, d.scene, d, "the scene \"" + d.scene + "\"");
    // Two machines with one game id would share a leaderboard and a jackpot pool.
    claimOnce(games, d.gameID, d, "the game id \"" + d.gameID + "\"");
    claimOnce(places, std::to_string(d.lobby.place), d, "lobby place " + std::to_string(d.lobby.place));
  }
  const auto count = static_cast<int>(machines.size());
  for (const MachineData& d : machines)
    if (d.lobby.place > count)
      fail(fileName(d) + ": lobby place " + std::to_string(d.lobby.place) + " leaves a gap; with " +
           std::to_string(count) + " machines the places run 1 to " + std::to_string(count));
  std::sort(machines.begin(), machines.end(),
            [](const MachineData& a, const MachineData& b) { return a.lobby.place < b.lobby.place; });
  return machines;
}

}  // namespace game
