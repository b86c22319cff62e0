// The progressive jackpot: every spin's contribution, the claim on five wilds and the pool
// in the top bar; and the door between the reels and the ranking panel.
#include <algorithm>
#include <memory>
#include <string>

#include "online/jackpot_answer.h"
#include "online/ranking_controller.h"
#include "platform/net/http.h"
#include "platform/scene/node.h"
#include "platform/ui/number_text.h"
#include "platform/services.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/label.h"
#include "shell/text_fit.h"
#include "slot/slot_machine.h"

namespace game {

platform::Sequence SlotMachine::SendJackpot(int32_t addjp, bool isjp) {
  // Offline there is no server: the request fails at once, as one that got no answer.
  std::shared_ptr<platform::HttpRequest> request;
  if (const std::string& base = services().serverBase; !base.empty()) {
    request = services().http.postForm(base + "jackpot.php", {{"name", gameID},
                                                             {"add", std::to_string(addjp)},
                                                             {"isJackpot", isjp ? "True" : "False"}});
    if (isjp) claimsInFlight_.push_back(request);
    // The frame holds the request; a pointer in the awaited expression keeps GCC 12 from
    // releasing a captured copy twice when the sequence is stopped while it waits.
    const platform::HttpRequest* sent = request.get();
    co_await platform::until([sent] { return sent->done(); }, 0.1);
  }
  jackpot = 0;
  if (request) jackpot = readJackpotAnswer(request->body());
  if (isjp) {
    std::erase(claimsInFlight_, request);
    // The shown win counts the pool on top of the two stakes; only the pool is paid here.
    SetWin(2 * totalBet + lastWin + jackpot, 0);
    SetMoney(jackpot + money);
    jackpot = 0;
  }
  if (labelJackpot)
    setFittedText(*labelJackpot, jackpotLabelText(jackpot), jackpotFontSize, services().text, true);
}

void SlotMachine::handOverClaims() {
  // The coins of a claim still out belong to the player: once its answer comes, they go to
  // the machine the player is at by then, or to the stored balance the next one reads. A
  // machine already running keeps its balance in memory and would write over the store.
  platform::SettingsStore& settings = services().settings;
  for (auto& request : claimsInFlight_) {
    services().http.whenDone(request, [&settings](const platform::HttpRequest& answered) {
      const double won = readJackpotAnswer(answered.body());
      if (won <= 0) return;
      if (SlotMachine* next = SlotMachine::Instance) {
        next->SetMoney(next->money + won);
        return;
      }
      const double balance = platform::parseStoredBalance(settings.getString("mm", kStartingBalance));
      settings.setString("mm", platform::formatStoredBalance(balance + won));
      // A failed save is retried with the next change and reported by the store.
      (void)settings.save();
    });
  }
  claimsInFlight_.clear();
}

void SlotMachine::GetRank() {
  // Between spins only: a spin, a feature or the offer opened behind the board would play
  // where the player cannot see it.
  if (SpinRefusal()) return;
  rankOpen = true;
  platform::fireTrigger(mainGame, "Hide");
  platform::fireTrigger(ranking, "Show");
  if (RankingController::Instance) RankingController::Instance->GetData("getrank");
}

void SlotMachine::CloseRank() {
  platform::fireTrigger(ranking, "Hide");
  platform::fireTrigger(mainGame, "Show");
  rankOpen = false;
  if (restartHeld && !offerOpen) {
    restartHeld = false;
    AutoSpin();
  }
}

}  // namespace game
