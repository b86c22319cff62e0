#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/json.h"

namespace soak {

// One session of random play: a fresh player, offline, on the virtual clock, starting in the
// lobby and opening `machine` first.
struct SessionPlan {
  std::string machine;  // a machine's scene: "Game", "Game2", ...
  uint64_t seed = 0;    // seeds the game's random engine and the player's choices
  int presses = 400;    // commands issued, waits included
  bool mayQuit = true;  // Escape in the lobby may end the session early
  // The session's commands are written here as they are issued, as a driver script, so a
  // crash leaves the script of everything up to it.
  std::filesystem::path script;
  // The pictures the player picks stay beside the script even when the session passes, so
  // the script can be replayed; otherwise only a failed session keeps them.
  bool keepPictures = false;
};

struct SessionResult {
  int presses = 0, frames = 0, spins = 0, evaluations = 0, visits = 0;
  int wheelTurns = 0, freeSpins = 0, offers = 0;
  int rankings = 0, typed = 0, picks = 0;  // ranking panel opened, texts typed, pictures picked
  bool quit = false;      // ended by Escape in the lobby
  std::string failure;    // the first check that failed and where; empty when all held
  platform::Json last;    // the game as dump shows it after the last command
};

// Plays the session, checking after every frame and every command: the game runs and quits
// only when asked; the balance is finite, never negative and stored; the spin count agrees
// with the spins evaluated; every coin is accounted for. Stops at the first failed check.
SessionResult playSession(const SessionPlan& plan);

// The machines the soak plays, every one the data files put in the lobby, by scene name.
const std::vector<std::string>& machines();

// The command line that replays a recorded session in the program.
std::string replayCommand(uint64_t seed, const std::filesystem::path& script);

}  // namespace soak
