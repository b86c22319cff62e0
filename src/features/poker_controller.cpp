// The double-up card game: the deck, a guess and its deal, the history row, and the money of
// a right guess, a wrong one and a collect.
#include "features/poker_controller.h"

#include <algorithm>

#include "platform/scene/animator.h"
#include "platform/scene/node.h"
#include "platform/ui/number_text.h"
#include "platform/random.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/time/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "shell/text_fit.h"
#include "slot/slot_machine.h"

namespace game {

namespace {

// The history row holds the five newest cards.
constexpr size_t kHistory = 5;
// The sixth right guess in a row collects by itself.
constexpr int32_t kMostGuesses = 6;
constexpr float kStep = 0.5f;  // each of the deal's four steps
constexpr float kSlide = 1.0f;  // the history row sliding one place along
constexpr platform::Vec3 kDealtScale{1.2f, 1.2f, 1.0f};

struct SuitWord {
  const char* word;
  PokerType type;
};
constexpr SuitWord kSuitWords[] = {{"Diamonds", PokerType::Diamonds},
                                   {"Hearts", PokerType::Hearts},
                                   {"Spade", PokerType::Spade},
                                   {"Clubs", PokerType::Clubs}};

}  // namespace

const char* pokerTypeName(PokerType t) {
  for (const SuitWord& s : kSuitWords)
    if (s.type == t) return s.word;
  return "?";
}

bool isRed(PokerType t) { return t == PokerType::Diamonds || t == PokerType::Hearts; }

PokerType suitOfName(std::string_view name) {
  PokerType t = PokerType::Diamonds;
  for (const SuitWord& s : kSuitWords)
    if (name.find(s.word) != std::string_view::npos) t = s.type;
  return t;
}

int32_t guessMultiplier(std::string_view typeBet, PokerType s) {
  if (typeBet == "red") return isRed(s) ? 2 : 0;
  if (typeBet == "black") return isRed(s) ? 0 : 2;
  if (typeBet == "diamonds") return s == PokerType::Diamonds ? 4 : 0;
  if (typeBet == "hearts") return s == PokerType::Hearts ? 4 : 0;
  if (typeBet == "spade") return s == PokerType::Spade ? 4 : 0;
  if (typeBet == "clubs") return s == PokerType::Clubs ? 4 : 0;
  return -1;
}

PokerController* PokerController::Instance = nullptr;

PokerController::~PokerController() {
  if (Instance == this) Instance = nullptr;
}

void PokerController::awake() {
  Instance = this;
  pokers.clear();
  for (const platform::PictureRef& sprite : services().resources.loadAll(pokerPath)) {
    if (!sprite) continue;
    if (sprite->name.find("FaceDown") != std::string::npos) {
      faceDown = sprite;
      continue;
    }
    pokers.push_back({suitOfName(sprite->name), sprite});
  }
}

void PokerController::start() {
  cards.clear();
  points.clear();
  if (endPos)
    for (size_t i = 0; i < endPos->childCount(); ++i) points.push_back(endPos->child(i));
}

void PokerController::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

bool PokerController::tableOpen() const { return SlotMachine::Instance && SlotMachine::Instance->inRisk; }

double PokerController::stake() const {
  if (lastWin > 0) return lastWin;
  return SlotMachine::Instance ? SlotMachine::Instance->lastWin : 0;
}

void PokerController::OnOpen() {
  shownStake_ = -1;  // the label shows the new gamble's amount without a pop
}

void PokerController::BetPoker(const std::string& type) {
  if (!allowBet) return;  // a card is being dealt
  // A guess needs an open table and a card to deal.
  if (!tableOpen() || pokers.empty()) return;
  allowBet = false;
  typeBet = type;
  InitPoker();
}

void PokerController::InitPoker() {
  if (!startPos || !itemPoker) return;
  platform::Node& card = startPos->instantiate(itemPoker);
  card.setWorldPosition(startPos->worldPosition());
  curP = &card;
  if (auto* item = card.get<ItemPoker>()) {
    item->UpdateData(faceDown);
    item->faceUp = false;
  }
  dealHandle_ = startSequence(MoveThenFlipPoker());
  ++riskTimes;
}

platform::Sequence PokerController::MoveThenFlipPoker() {
  platform::Node* card = curP;
  platform::TweenManager& tweens = scene().tweens();
  if (dealClip) services().sound.playOneShot(dealClip);

  // The card leaves the deck for the middle of the table, growing as it goes.
  tweens.moveWorld(*card, node().worldPosition(), kStep).ease(platform::Ease::InSine);
  tweens.scale(*card, kDealtScale, kStep).ease(platform::Ease::InSine);
  co_await platform::wait(kStep);

  // It turns edge-on, so its face can change unseen.
  platform::Vec3 euler = card->localEuler();
  euler.y = 90;
  tweens.rotate(*card, euler, kStep).ease(platform::Ease::Linear);
  co_await platform::wait(kStep);

  // Its face is drawn from the whole deck, and it turns back into view.
  if (pokers.empty()) {  // the deck went while the card moved: the deal is void
    allowBet = true;
    co_return;
  }
  const auto r = static_cast<size_t>(services().random.range(0, static_cast<int>(pokers.size())));
  const Poker drawn = pokers[std::min(r, pokers.size() - 1)];
  if (auto* item = card->get<ItemPoker>()) {
    item->UpdateData(drawn.sprite);
    item->pokerType = drawn.pokerType;
    item->faceUp = true;
  }
  euler.y = 0;
  tweens.rotate(*card, euler, kStep).ease(platform::Ease::Linear);
  co_await platform::wait(kStep);

  // It joins the row of cards dealt before.
  FlipCompleted();
  if (platform::Node* slot = point(cards.size() - 1)) {
    tweens.moveWorld(*card, slot->worldPosition(), kStep).ease(platform::Ease::InSine);
    if (endPos) tweens.scale(*card, endPos->localScale(), kStep).ease(platform::Ease::InSine);
  }
  co_await platform::wait(kStep);

  // The guess is judged only once the deal is over, so a collect it makes is not refused.
  allowBet = true;
  if (!tableOpen()) co_return;  // the table closed under the deal: nothing to settle
  const int32_t x = guessMultiplier(typeBet, drawn.pokerType);
  if (x > 0) {
    Win(x);
  } else if (x == 0) {
    Lose();
  }
}

void PokerController::FlipCompleted() {
  MovePoker();
  cards.push_back(curP);
  if (cards.size() > kHistory) {
    cards.front()->destroy(kSlide);
    cards.erase(cards.begin());
  }
}

void PokerController::MovePoker() {
  if (cards.size() < kHistory) return;
  for (size_t i = 1; i < cards.size(); ++i)
    if (platform::Node* slot = point(i - 1))
      scene().tweens().moveWorld(*cards[i], slot->worldPosition(), kSlide).ease(platform::Ease::InOutQuad);
}

platform::Node* PokerController::point(size_t i) const {
  if (points.empty()) return nullptr;
  return points[std::min(i, points.size() - 1)];
}

void PokerController::Win(int32_t x) {
  SlotMachine* m = SlotMachine::Instance;
  if (riskTimes == 1 && m) lastWin = m->lastWin;
  lastWin *= x;
  if (riskTimes >= kMostGuesses) {
    Close();
    riskTimes = 0;
  }
  playAt(0);
}

void PokerController::Lose() {
  SlotMachine* m = SlotMachine::Instance;
  lastWin = m ? -m->lastWin : 0;
  playAt(1);
  Close();
}

void PokerController::Close() {
  if (!tableOpen() || !allowBet) return;
  SlotMachine& m = *SlotMachine::Instance;
  m.SetMoney(m.money + lastWin);
  m.SetWin(lastWin > 0 ? lastWin : 0, 0);
  m.CloseBonus(TyleStyle::Wild);
  lastWin = 0;
  riskTimes = 0;
}

void PokerController::ResetTimes() {
  if (riskTimes > kMostGuesses - 1) {
    Close();
    riskTimes = 0;
  }
}

void PokerController::Leave() {
  SlotMachine* m = SlotMachine::Instance;
  if (m && allowBet && lastWin > 0) m->SetMoney(m->money + lastWin);
  lastWin = 0;
  riskTimes = 0;
}

void PokerController::playAt(size_t clip) {
  if (clip < audioClips.size() && audioClips[clip]) services().sound.playOneShot(audioClips[clip], 1.0f);
}

void PokerController::lateUpdate(float) {
  // Nothing can be pressed while a card is on its way: a collect then would keep a win the
  // card is about to take back.
  if (collectButton) collectButton->setInteractable(allowBet);
  for (platform::ui::Button* b : betButtons) b->setInteractable(allowBet && !pokers.empty());
  const double now = stake();
  if (now == shownStake_ || !amountLabel) return;
  // A stake of thousands of times the win still fits its box.
  setFittedText(*amountLabel, platform::formatGrouped(now), amountFontSize, services().text);
  if (shownStake_ >= 0 && tableOpen())
    if (auto* pop = amountLabel->node().get<platform::Animator>()) {
      pop->resetTrigger("Open");
      pop->setTrigger("Open");
    }
  shownStake_ = now;
}

platform::Json PokerController::dumpState() const {
  platform::Json history = platform::Json::array();
  for (const platform::Node* c : cards)
    if (const auto* item = c->get<ItemPoker>()) history.push_back(pokerTypeName(item->pokerType));
  return {
      {"lastWin", lastWin},     {"riskTimes", riskTimes}, {"allowBet", allowBet},
      {"typeBet", typeBet},     {"open", tableOpen()},    {"stake", stake()},
      {"deck", pokers.size()},  {"history", std::move(history)},
  };
}

}  // namespace game
