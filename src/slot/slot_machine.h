#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/animator.h"
#include "platform/scene/component.h"
#include "platform/scene/dump_source.h"
#include "platform/storage/json.h"
#include "platform/math.h"
#include "platform/scene/prefab.h"
#include "platform/media/resources.h"
#include "platform/time/sequence.h"
#include "platform/media/sound.h"
#include "platform/time/tween.h"
#include "slot/pay_data.h"
#include "slot/spin_permissions.h"

namespace platform {
class Node;
class HttpRequest;
namespace ui {
class Label;
class Button;
class SpriteRenderer;
}  // namespace ui
}  // namespace platform

namespace game {

class PayTable;
struct SymbolRules;
class Line;
class Tile;
class HighlightLine;

// Which parts of a later spin step this evaluation concerns; the steps it schedules read
// these, never the machine's current values, so that a new spin cannot disturb them.
struct EvaluationRecord {
  int32_t baseX = 0;
  int32_t baseY = 2;
  int32_t totalBonus = 0;
  int32_t spin = 0;  // the machine's spinsStarted when this spin was evaluated
};

// The controller of one slot scene: money, bet and lines, the reels, the spin cycle, the
// shaping of each outcome and its evaluation. Its methods are split by concern over the
// files of src/slot and src/evaluation.
class SlotMachine : public platform::Component, public platform::DumpSource {
 public:
  static SlotMachine* Instance;

  SlotMachine();
  ~SlotMachine() override;

  // ---- money, bet and lines (money_and_bet.cpp) ----
  // The balance of a player who never stored one, as the settings store reads "mm".
  static constexpr std::string_view kStartingBalance = "6000000";
  double money = 0;
  int32_t lanes = PayData::lineCount;
  int32_t betIndex = 0;
  double bet = 0;
  double totalBet = 0;
  double tweenMoney = 0;
  platform::ui::Label* moneyLabel = nullptr;
  platform::ui::Label* lineBetLabel = nullptr;
  platform::ui::Label* betLabel = nullptr;
  platform::ui::Label* lineLabel = nullptr;
  platform::Animator* specialOffer = nullptr;
  platform::Node* mainGame = nullptr;
  platform::Node* butSpin = nullptr;
  platform::Node* butAutoSpin = nullptr;
  platform::Node* butRisk = nullptr;
  // The leaderboard's button; it opens the board only when a spin could start.
  platform::Node* butRank = nullptr;
  platform::Node* fxImage = nullptr;

  void PlusLine();
  void MinusLine();
  void SetLine();
  void AutoLine();
  void PlusBet();
  void MinusBet();
  void SetBet();
  void AutoBet();
  void SetMoney(double val);
  void PlusMoney(double val);
  void TweenMoney(double val);
  void InitLabels();
  void ExitGame();
  void SpecialOffer();
  // The player answered the offer (claimed or declined): its panel closes and held
  // automatic play goes on.
  void CloseOffer();

  // ---- reel arena (arena.cpp) ----
  platform::PrefabRef cellItemTemplate;
  platform::PrefabRef realPartical;
  platform::Vec3 cellSize{1.6f, 1.4f, 1.0f};
  platform::Vec3 cellScale{1.4f, 1.0f, 1.4f};
  static constexpr int32_t totalLine = 5;
  static constexpr int32_t totalCell = 7;
  std::vector<platform::Node*> lines;
  std::vector<Line*> lineList;
  std::vector<platform::Node*> objsc;
  std::vector<platform::PictureRef> background;
  platform::ui::SpriteRenderer* BG = nullptr;
  int32_t lastBG = -1;

  void InitArena();
  void UpdateBackground();

  // ---- spin cycle (spin.cpp) ----
  bool isAuto = false;
  bool isInput = true;
  bool inRisk = false;
  bool inBonus = false;
  platform::SequenceHandle waitHolder;
  // Every pending restart of play: the evaluation's continuation and the 1-s wait of
  // AutoSpin after it, so stopping this one handle cancels whichever is waiting.
  platform::SequenceHandle autoSpinHandle;
  platform::SequenceHandle showChoiseHandle;
  platform::SequenceHandle scatterChoiseHandle;
  // The evaluation's re-enabling of input; a spin that starts first makes it moot.
  platform::SequenceHandle inputHandle;
  // A spin was accepted and its result has not been evaluated yet. At most one spin is in
  // flight: its landing rules and its evaluation share the machine's result list.
  bool spinInFlight = false;
  // Spins started in this scene; an evaluation's late steps belong to the spin it counted.
  int32_t spinsStarted = 0;
  // A feature panel has taken over the machine: from the evaluation that won the bonus
  // until the panel closes through CloseBonus.
  bool featureOpen = false;
  // The special offer is up, waiting for the player's answer; automatic play waits for it.
  bool offerOpen = false;
  // The leaderboard covers the machine; automatic play and free spins wait until it closes.
  bool rankOpen = false;
  // An automatic restart came while play was paused by the offer or the leaderboard;
  // closing the last of them restarts.
  bool restartHeld = false;
  std::vector<platform::Node*> disableWhenSpin;
  int32_t totalSpin = 0;
  std::array<bool, 5> wassc{};
  // Per reel, the roll steps left (the running one included) while a step runs; 0 between
  // steps. A strip cell knows from it whether it will stop in the window.
  std::array<int32_t, 5> rollStepsLeft{};
  bool wasHearWild = false;
  std::unique_ptr<platform::AudioSource> spinSound;
  std::unique_ptr<platform::AudioSource> stopSound;
  std::unique_ptr<platform::AudioSource> clickSound;
  std::unique_ptr<platform::AudioSource> anticipationSound;

  void DoSpin();
  void OnSpinPress(bool isDown);
  void ToggleAuto();
  void Spin();
  void AutoSpin();
  // Why a spin may not start now, whoever asks; nullptr when it may. The press gate
  // (isInput) and the balance are checked by Spin itself.
  const char* SpinRefusal() const;
  // Why the double-up table may not open now; nullptr when it may (features/risk.cpp).
  const char* RiskRefusal() const;
  // The risk button: opens the card table over the machine and pauses automatic play.
  void OpenRisk();
  void ClearChoice();
  void DoRoll();
  platform::SequenceHandle DelayAction(float dTime, std::function<void()> action);
  void RepeatAction(float dTime, int32_t count, std::function<void()> callback1,
                    std::function<void()> callback2, std::function<void()> callback3,
                    int32_t col);

  // ---- outcome shaping (outcome.cpp) ----
  bool allowWild = false;
  bool allowScatter = false;
  bool allowBonus = false;
  bool allowOther = false;
  bool allow2Scatter = false;
  bool allowWin = false;
  int32_t sScatter = 0;
  int32_t sOther = 0;
  std::vector<Tile*> result;
  bool keepCheck = false;
  int32_t indexRandom = -1;
  std::vector<platform::ClipRef> soundScatter;
  std::vector<platform::ClipRef> soundRandom;

  void RandomStateResult();
  int32_t RandomType();
  int32_t GetColumn(int32_t index);
  void ChangeResult(int32_t column, std::array<Tile*, 3> tiles);
  void ChangeColumn(std::vector<Tile*> tiles);

  // ---- symbols (symbols.cpp) ----
  PayTable* payTable = nullptr;
  int32_t totalSymbols = 0;
  int32_t scatterIndex = -1;
  int32_t wildIndex = -1;
  int32_t bonusIndex = -1;
  int32_t otherIndex = -1;
  void FindSpecialIndices();
  // The symbols as the outcome rules read them, with the special indices the machine holds.
  SymbolRules symbolRules() const;

  // ---- evaluation (evaluation/find_match.cpp) ----
  std::vector<int32_t> bingoList;
  std::vector<int32_t> typeList;
  std::vector<int32_t> countList;
  bool isHighlight = false;
  // Spins evaluated in this scene: lets a script see that a spin's result is in.
  int32_t evaluations = 0;
  void FindMatch(int32_t baseX, int32_t baseY);

  // ---- win presentation (evaluation/presentation.cpp) ----
  platform::ui::Label* winLabel = nullptr;
  platform::ui::Label* winLabelShow = nullptr;
  platform::Animator* animWin = nullptr;
  double lastWin = 0;
  std::unique_ptr<platform::AudioSource> cashSound;
  std::vector<platform::Node*> hightlines;
  int32_t highlightCounter = 0;
  void SetWin(double val, float timedelay);
  void ShowWin();
  void DisplayHighlight(int32_t baseX, int32_t baseY, bool isSingle);
  void ClearHighlight(bool isSingle);
  platform::Animator* bigWinAnim = nullptr;
  platform::ui::Label* bigWinLabel = nullptr;
  double bigWinValue = 0;
  void BigWinPresentation(std::shared_ptr<EvaluationRecord> record);
  // A new spin ends a big-win presentation at once: the panel closes on the final number
  // and the old spin's restart is dropped.
  void EndBigWin();
  HighlightLine* highlightLine = nullptr;  // the scene's payline drawer, also the copies' template

  // ---- free spins (evaluation/free_spins.cpp) ----
  int32_t totalFreeSpins = 0;
  bool showTotalWin = false;
  double totalFeeWin = 0;
  platform::ui::Label* freeSpinsLabel = nullptr;
  platform::Node* freeSpinsObject = nullptr;
  platform::Node* cardRandom = nullptr;
  void SetFreeSpins(int32_t val);
  void DisplayFreeSpins(bool isON);

  // ---- features of a spin (evaluation/features.cpp) ----
  // Each returns what the continuation of play needs to know.
  void ScatterStep(int32_t scatters);
  int32_t OtherStep(int32_t others);  // booster panels started
  void BonusStep(std::shared_ptr<EvaluationRecord> record);
  bool BigWinDecision(double lineTotal, bool fiveWilds, std::shared_ptr<EvaluationRecord> record);
  void FiveWildsStep();
  bool CheckBonus(int32_t bonus);
  platform::ClipRef SoundBonus(TyleStyle style);
  // Animates every window cell that shows `symbol`.
  void markWindow(int32_t baseX, int32_t baseY, int32_t symbol);
  // Opens the machine's bonus panel (the wheel or the chest game) once three bonus symbols
  // have been marked; the panel leaves through CloseBonus(Bonus).
  std::function<void(platform::Node& panel)> openBonus;
  std::function<void()> jackpotEffect;

  // ---- leaving a feature panel (features/close_bonus.cpp) ----
  platform::Node* riskBackground = nullptr;  // the card game's backdrop, may be absent
  // Hides the panel of `style`, shows the machine and resumes automatic play.
  void CloseBonus(TyleStyle style);

  // ---- visual effects (built by scenes/effects_layer.cpp) ----
  std::vector<platform::Node*> effectWin;  // element 0 carries the jackpot's object emitter
  std::vector<std::string> pathTextWin;    // win-text frame folders; element 4 is the jackpot

  // ---- booster and mystery card (features/booster.cpp, features/mystery_card.cpp) ----
  float timeCounter = 0;  // booster time left, seconds; a booster runs while it is above 0
  // Announcement pictures: 0 for a new series, 1 for an award during one; the card keeps its
  // own picture unless there are at least three.
  std::vector<platform::PictureRef> spritesRandom;
  // Runs the badge and the two-minute countdown of one booster panel.
  void FXBooster(platform::Node& boster);
  // Announces a free-spin award; a new series also flickers to its mystery symbol.
  void FXRandom();
  // A new series' mystery card is still flickering: its symbol is not chosen yet, and a
  // spin shaped and paid on it must wait.
  bool choosingMystery = false;

  // ---- side games, progression and online ----
  std::string gameID;

  // ---- progressive jackpot and the ranking panel's door (online/jackpot.cpp) ----
  double jackpot = 0;  // the pool the server last sent; 0 after a claim was paid
  platform::ui::Label* labelJackpot = nullptr;
  float jackpotFontSize = 26;  // the label's size before a long pool shrinks it
  platform::Node* ranking = nullptr;  // the ranking panel, may be absent
  // Pays `addjp` coins into this machine's pool, or claims it when `isjp`, and shows the
  // server's answer; run it on this machine.
  platform::Sequence SendJackpot(int32_t addjp, bool isjp);
  void GetRank();
  void CloseRank();

  // Calls out to parts of the scene that may not be there; each is a no-op when unset.
  std::function<void(double exp)> levelUpdate;
  std::function<void()> openRisk;   // the card table has just been opened
  std::function<void()> leaveRisk;  // the scene goes while the card table is open
  std::function<void(int count)> coinFly;
  std::function<void(int)> wildShow;  // the wild character show
  // Gives a tile's chosen layer the frame sequence of its symbol.
  std::function<void(platform::Node& layer, const std::string& gifPath)> choiceFrames;

  std::string dumpKey() const override { return "machine"; }
  platform::Json dumpState() const override;
  // The symbols of the 5 x 3 window, by reel then row (row 0 on top).
  std::array<std::array<int32_t, 3>, 5> window() const;

  // Plays a one-shot clip at full volume, when it is set.
  void playClip(const platform::ClipRef& clip);

 protected:
  void awake() override;
  void start() override;
  void lateUpdate(float dt) override;
  void onDestroy() override;

 private:
  platform::Sequence waitHolderSequence();
  platform::Sequence repeatTick(float dTime, int32_t count, std::function<void()> callback1,
                                std::function<void()> callback2, std::function<void()> callback3,
                                int32_t col);
  platform::Sequence closingSequence(std::vector<Tile*> tiles);
  void continuation(double delay, std::shared_ptr<EvaluationRecord> record);
  // Claims sent and not yet paid by their sequence: a scene that goes before then hands them
  // on, so the coins reach the stored balance anyway.
  std::vector<std::shared_ptr<platform::HttpRequest>> claimsInFlight_;
  void handOverClaims();
  platform::Tween moneyTween_;
  platform::Tween bigWinTween_;
  platform::SequenceHandle bigWinHandle_;  // the presentation's start or its panel's close
};

}  // namespace game
