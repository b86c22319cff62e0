// Writes every generated frame sequence and the card game's pictures:
// frames_gen <assets folder> <output folder>.

#include <iostream>

#include "frames/cards.h"
#include "frames/frame_art.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: frames_gen <assets folder> <output folder>\n";
    return 2;
  }
  std::string error = frames::writeAllFrames(argv[1], argv[2]);
  if (error.empty()) error = frames::writeCardPictures(argv[2]);
  if (!error.empty()) {
    std::cerr << "frames_gen: " << error << "\n";
    return 1;
  }
  return 0;
}
