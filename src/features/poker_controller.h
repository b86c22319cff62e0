#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "features/item_poker.h"
#include "platform/scene/component.h"
#include "platform/scene/dump_source.h"
#include "platform/scene/prefab.h"
#include "platform/media/resources.h"
#include "platform/time/sequence.h"
#include "platform/media/sound.h"

namespace platform {
class Node;
namespace ui {
class Button;
class Label;
}  // namespace ui
}  // namespace platform

namespace game {

class SlotMachine;

const char* pokerTypeName(PokerType t);
bool isRed(PokerType t);
// The suit a card picture's name gives: the last of "Diamonds", "Hearts", "Spade", "Clubs"
// tested in that order that the name contains (case-sensitive); Diamonds for none.
PokerType suitOfName(std::string_view name);
// What a guess pays on a card of suit `s`: 2 for a right colour ("red", "black"), 4 for a
// right suit ("diamonds", "hearts", "spade", "clubs"), 0 when wrong, -1 for any other text.
int32_t guessMultiplier(std::string_view typeBet, PokerType s);

// One card of the deck.
struct Poker {
  PokerType pokerType = PokerType::Diamonds;
  platform::PictureRef sprite;
};

// The double-up card game on its table panel: the player guesses the colour or the suit of
// the next card, a card is dealt face down and turned, a right guess multiplies the amount at
// stake and a wrong one takes the spin's win back. The last five cards stay in a row.
class PokerController : public platform::Component, public platform::DumpSource {
 public:
  static PokerController* Instance;

  std::string pokerPath = "Cards/";
  platform::PictureRef faceDown;
  std::vector<Poker> pokers;  // drawn from with replacement
  platform::Node* startPos = nullptr;  // new cards start here, as its children
  platform::Node* endPos = nullptr;    // holds the history places; its scale is a history card's
  platform::PrefabRef itemPoker;       // the card, carrying ItemPoker
  std::vector<platform::Node*> cards;   // the history row, oldest first, at most five
  std::vector<platform::Node*> points;  // the history places: endPos's children
  std::vector<platform::ClipRef> audioClips;  // 0: right guess, 1: wrong guess
  platform::ClipRef dealClip;                 // a card leaving the deck, may be empty
  bool allowBet = true;
  std::string typeBet;
  platform::Node* curP = nullptr;
  double lastWin = 0;
  int32_t riskTimes = 0;

  // The table's own widgets; any may be absent.
  platform::ui::Label* amountLabel = nullptr;      // the amount at stake
  float amountFontSize = 32;                       // its size when the amount fits
  platform::ui::Button* collectButton = nullptr;
  std::vector<platform::ui::Button*> betButtons;  // the six guesses

  ~PokerController() override;

  void BetPoker(const std::string& type);
  // Collects and closes the table. Refused while a card is dealt (that deal's judgment
  // settles it) and when the table is not open.
  void Close();
  void ResetTimes();
  // The machine has opened the table.
  void OnOpen();
  // The scene is going with the table open: right guesses that stand are paid, a card on
  // its way pays nothing.
  void Leave();
  // What the player stands to collect or lose now.
  double stake() const;

  std::string dumpKey() const override { return "poker"; }
  platform::Json dumpState() const override;

 protected:
  void awake() override;
  void start() override;
  void lateUpdate(float dt) override;
  void onDestroy() override;

 private:
  void InitPoker();
  platform::Sequence MoveThenFlipPoker();
  void Win(int32_t x);
  void Lose();
  void FlipCompleted();
  void MovePoker();
  bool tableOpen() const;
  platform::Node* point(size_t i) const;  // the history place i, clamped to the last one
  void playAt(size_t clip);

  platform::SequenceHandle dealHandle_;
  double shownStake_ = -1;  // what the amount label shows, so a change can pop it
};

}  // namespace game
