#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sfx/synth.h"

namespace sfx {

struct Recipe {
  std::string_view name;  // Also the file name, without .wav.
  Sound (*make)();        // The raw mix; makeSound names and masters it.
};

// Every sound the game ships, in the order they are written.
std::span<const Recipe> recipes();

// The named sound, mastered and ready to write; nullopt for a name no recipe has.
std::optional<Sound> makeSound(std::string_view name);

// Writes <name>.wav for every recipe into dir, creating it when missing. Returns an
// error message, or an empty string when every file was written.
std::string writeAllSounds(const std::filesystem::path& dir);

}  // namespace sfx
