#pragma once

#include <string>
#include <vector>

#include "platform/scene/prefab.h"
#include "platform/media/resources.h"
#include "platform/media/sound.h"
#include "slot/pay_data.h"

namespace platform {
class Node;
}

namespace game {

// One symbol of a machine, as the designer described it.
struct SettingPay {
  std::string name;
  platform::PictureRef sprite;
  TyleStyle tyleStyle = TyleStyle::Normal;
  std::string gifPath;          // frames the highlighted cell plays
  platform::PrefabRef fxSquare;  // extra effect inside the highlighted cell, may be empty
  platform::ClipRef soundCash;   // played when a winning line of this symbol shows, may be empty
  std::vector<int> tylePay;     // element n - 1: multiplier for n matching symbols
};

struct SettingRule {
  platform::PictureRef sprite;
  std::string description;
};

struct SettingBonus {
  TyleStyle tyleStyle = TyleStyle::Normal;
  std::string description;
  platform::Node* bonusObj = nullptr;  // the feature panel, may be absent
};

}  // namespace game
