// The booster: a badge over the reels, then a two-minute countdown during which spins earn
// double experience and the Other symbol stays away.
#include <cstdio>
#include <string>

#include "platform/scene/animator.h"
#include "platform/scene/node.h"
#include "platform/ui/label.h"
#include "slot/slot_machine.h"

namespace game {

namespace {

std::string remainingText(float seconds) {
  const int t = static_cast<int>(seconds);
  char clock[16];
  std::snprintf(clock, sizeof clock, "%d:%02d", t / 60, t % 60);
  return std::string("BOOSTER TIME REMAINING: ") + clock;
}

platform::Sequence boosterSequence(SlotMachine& m, platform::Node* panel) {
  platform::Node* badge = panel->child(0);
  platform::Node* countdown = panel->child(1);
  platform::ui::Label* text = countdown ? countdown->getInChildren<platform::ui::Label>() : nullptr;
  m.timeCounter = 120;
  platform::fireTrigger(badge, "Open");
  // The badge's frame-sequence player restarts its frames on this message.
  if (badge) badge->send("Gif");
  m.playClip(m.SoundBonus(TyleStyle::Other));
  co_await platform::wait(3.0);
  platform::fireTrigger(badge, "Close");
  platform::fireTrigger(countdown, "Open");
  m.timeCounter -= 2;
  for (;;) {
    if (m.timeCounter < 0) {
      platform::fireTrigger(countdown, "Close");
      co_return;
    }
    if (text) text->setText(remainingText(m.timeCounter));
    m.timeCounter -= 1;
    co_await platform::wait(1.0);
  }
}

}  // namespace

void SlotMachine::FXBooster(platform::Node& boster) { startSequence(boosterSequence(*this, &boster)); }

}  // namespace game
