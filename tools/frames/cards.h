#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace frames {

// One generated picture: its path below the output root, with extension, and its SVG text.
struct CardPicture {
  std::string path;
  std::string svg;
};

// The playing-card suits in the order the card game numbers them; each name is the word the
// game finds in a card's file name.
struct CardSuit {
  const char* name;   // "Diamonds", "Hearts", "Spade", "Clubs"
  const char* lower;  // for the suit buttons: "diamonds", ...
  bool red;
};
const std::vector<CardSuit>& cardSuits();
// Ranks as they appear in file names, lowest first: "A", "02" ... "10", "J", "Q", "K".
const std::vector<std::string>& cardRanks();

// The 52 faces as "Cards/<Suit>_<Rank>.svg" and the back as "Cards/FaceDown.svg", 200 x 280.
std::vector<CardPicture> deckPictures();
// The card table's own pictures under "CardTable/": the felt (drawn light, for the machine's
// tint), its gold rim, the outline of a card place, and the round suit buttons in their
// normal, pressed and disabled looks.
std::vector<CardPicture> tablePictures();

// Writes both sets under `outDir`, replacing what an earlier run wrote in their folders.
// Returns an error text, empty on success.
std::string writeCardPictures(const std::filesystem::path& outDir);

}  // namespace frames
