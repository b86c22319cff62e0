// Showing what a spin won: the win labels, the winning lines and their cells, and the big-win
// count-up.
#include <array>

#include "evaluation/highlight_line.h"
#include "platform/scene/node.h"
#include "platform/ui/number_text.h"
#include "platform/scene/scene.h"
#include "platform/media/sound.h"
#include "platform/ui/label.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"
#include "slot/tile.h"

namespace game {

namespace {
// Each payline its own colour, so that lines drawn together can be told apart.
constexpr std::array<platform::Color, 9> kLineColours{{{1.0f, 0.85f, 0.2f, 1},
                                                        {1.0f, 0.3f, 0.35f, 1},
                                                        {0.3f, 0.9f, 1.0f, 1},
                                                        {0.5f, 1.0f, 0.35f, 1},
                                                        {1.0f, 0.45f, 0.95f, 1},
                                                        {1.0f, 0.6f, 0.15f, 1},
                                                        {0.6f, 0.55f, 1.0f, 1},
                                                        {0.2f, 1.0f, 0.75f, 1},
                                                        {1.0f, 1.0f, 1.0f, 1}}};

// The big-win panel counts the same amount up: the over-reel one steps aside while it shows,
// so the player reads one number, not two.
void showOverReelWin(SlotMachine& m, bool on) {
  if (m.winLabelShow) m.winLabelShow->node().setVisible(on);
}

// Takes the payline index k from 0, but lineNumber counts from 1, because PaylineMarkers compares
// it with its own numbers, which start at 1.
void draw(HighlightLine& line, std::vector<platform::Vec3> path, int32_t k) {
  line.path = std::move(path);
  line.lineNumber = k + 1;
  line.setColor(kLineColours[static_cast<size_t>(k) % kLineColours.size()]);
  line.DrawLines();
}
}  // namespace

// BonusController also calls this with a chest game's total. While free spins are left the win
// joins the series total in totalFeeWin; with none left it does not, and the big-win count adds
// lastWin to that total instead.
void SlotMachine::SetWin(double val, float /*timedelay*/) {
  if (totalFreeSpins > 0) totalFeeWin += val;
  if (winLabel) winLabel->setText(platform::formatGrouped(val));
  // A win of zero empties this label, and ShowWin plays nothing for an empty label, so the text
  // has to be set before that call.
  if (winLabelShow) winLabelShow->setText(val > 0 ? platform::formatGrouped(val) : "");
  lastWin = val;
  ShowWin();
}

void SlotMachine::ShowWin() {
  if (!winLabelShow || winLabelShow->text().empty() || !animWin) return;
  animWin->resetTrigger("Open");
  animWin->setTrigger("Open");
}

// Shows one winning line per call and moves highlightCounter on, so repeated calls walk through
// the wins. A single display reuses the scene's own drawer, each line replacing the one before;
// otherwise each call adds a copy of the drawer that stays until ClearHighlight, and the line's
// cells are shown too.
void SlotMachine::DisplayHighlight(int32_t baseX, int32_t baseY, bool isSingle) {
  if (!isHighlight || bingoList.empty()) return;
  // The empty check above keeps this modulo from dividing by zero. With three wins a counter of 4
  // gives index 1, and the same index reads all three lists, which must stay in step.
  const size_t i = static_cast<size_t>(highlightCounter) % bingoList.size();
  const int32_t k = bingoList[i];
  const int32_t s = typeList[i];
  const int32_t n = countList[i];
  auto cell = [&](int32_t c) {
    return lineList[static_cast<size_t>(baseX + c)]
        ->items[static_cast<size_t>(baseY + PayData::line[static_cast<size_t>(k)][static_cast<size_t>(c)])];
  };
  std::vector<platform::Vec3> path;
  // The path crosses all totalLine columns, even when fewer cells pay.
  for (int32_t c = 0; c < totalLine; ++c) path.push_back(cell(c)->node().worldPosition());
  const SettingPay& pay = payTable->settingPays[static_cast<size_t>(s)];
  if (isSingle) {
    if (highlightLine) {
      highlightLine->node().setActive(true);
      highlightLine->SetVisible(true);
      draw(*highlightLine, path, k);
    }
    // A long clip only plays with the first line of the cycle, so lines do not talk over it.
    if (pay.soundCash) {
      if (pay.soundCash->length <= 2.0 || i == 0) playClip(pay.soundCash);
    } else if (cashSound) {
      cashSound->play();
    }
  } else {
    if (highlightLine) {
      platform::Node& original = highlightLine->node();
      // The copy goes under the original's parent, where PaylineMarkers looks for drawers whose
      // line is shown.
      platform::Node& copy = original.cloneUnder(*original.parent());
      copy.setLocalPosition(original.localPosition());
      copy.setActive(true);
      hightlines.push_back(&copy);
      if (auto* line = copy.get<HighlightLine>()) draw(*line, path, k);
    }
    for (int32_t c = 0; c < n; ++c) {
      Tile* t = cell(c);
      // The flag outlives this call and ClearHighlight leaves it set, so further lines with wilds
      // do not repeat the sound.
      if (!wasHearWild && t->GetTileType() == wildIndex) {
        playClip(SoundBonus(TyleStyle::Wild));
        wasHearWild = true;
      }
      t->ShowChoice(PayData::timeShowChoise);
    }
  }
  ++highlightCounter;
}

// With isHighlight off, DisplayHighlight returns at once until the flag is set again, and the
// zeroed counter makes the next cycle start at the first win.
void SlotMachine::ClearHighlight(bool /*isSingle*/) {
  isHighlight = false;
  highlightCounter = 0;
  if (highlightLine) highlightLine->SetVisible(false);
  for (platform::Node* copy : hightlines) copy->destroy();
  hightlines.clear();
}

void SlotMachine::BigWinPresentation(std::shared_ptr<EvaluationRecord> record) {
  bigWinValue = 0;
  if (bigWinAnim) {
    bigWinAnim->setTrigger("Open");
    // Its frame players (the title) pop in afresh each time it opens.
    platform::Node& panel = bigWinAnim->node();
    for (size_t i = 0; i < panel.childCount(); ++i) panel.child(i)->send("Gif");
  }
  showOverReelWin(*this, false);
  // A count still running from an earlier win would write to the same label.
  bigWinTween_.kill(false);
  // The target is fixed when the tween is made: a series total of 300 and a last win of 50 count
  // up to 350, after one second's delay and over four seconds.
  bigWinTween_ = scene()
                     .tweens()
                     .value<double>(0, lastWin + totalFeeWin, 4.0f,
                                    [this](double v) {
                                      bigWinValue = v;
                                      if (bigWinLabel) bigWinLabel->setText(platform::formatGrouped(v));
                                    })
                     .delay(1.0f)
                     .onComplete([this, record] {
                       // The series total is cleared before play goes on, so the next series adds
                       // up from zero.
                       totalFeeWin = 0;
                       showTotalWin = false;
                       continuation(1.0, record);
                       // The panel holds the final number a moment, then closes by itself.
                       bigWinHandle_ = DelayAction(1.5f, [this] {
                         if (bigWinAnim) bigWinAnim->setTrigger("Close");
                         showOverReelWin(*this, true);
                       });
                     });
  bigWinTween_.bindTo(node());
}

// Cuts the show short in either of its two phases, the count or the moment the final number is
// held; outside them it does nothing.
void SlotMachine::EndBigWin() {
  const bool counting = bigWinTween_.isActive();
  if (!counting && !bigWinHandle_.running()) return;
  // Otherwise the pending close would fire later, perhaps on a panel opened for another win.
  bigWinHandle_.stop();
  if (counting) {
    bigWinTween_.kill(false);
    // Worked out before totalFeeWin is cleared. In the holding phase the total is already zero, so
    // the label is left as the count finished it.
    bigWinValue = lastWin + totalFeeWin;
    if (bigWinLabel) bigWinLabel->setText(platform::formatGrouped(bigWinValue));
    totalFeeWin = 0;
    showTotalWin = false;
  }
  if (bigWinAnim) bigWinAnim->setTrigger("Close");
  showOverReelWin(*this, true);
}

}  // namespace game
