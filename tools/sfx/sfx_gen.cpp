// Writes every game sound as a WAV file: sfx_gen <output folder>.

#include <iostream>

#include "sfx/recipes.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: sfx_gen <output folder>\n";
    return 2;
  }
  const std::string error = sfx::writeAllSounds(argv[1]);
  if (!error.empty()) {
    std::cerr << "sfx_gen: " << error << "\n";
    return 1;
  }
  return 0;
}
