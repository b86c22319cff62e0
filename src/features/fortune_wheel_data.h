#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "features/fortune_wheel_curve.h"
#include "platform/storage/json.h"
#include "platform/math.h"

namespace game {

// The fortune wheel as its data file describes it: the sectors' prizes and face colours, the
// spin's turns, seconds and curve, the number of lights and rim pins, and the tick's clip.
struct FortuneWheelData {
  std::vector<int32_t> prizes;
  std::vector<platform::Color> colors;
  int32_t speedMultiplier = 5;
  int32_t duration = 5;
  AnimationCurve curve = AnimationCurve::linear();
  int32_t lights = 20;
  int32_t pinsPerSector = 1;
  std::string tickSound;
};

// Reads the object's members; those left out keep their defaults, prizes that are not
// 32-bit integers and colours that are not "#RRGGBB" are left out.
FortuneWheelData fortuneWheelDataFrom(const platform::Json& json);
// The file's data; a missing or unreadable file prints one line on stderr and gives a wheel
// with no prizes, which stays still.
FortuneWheelData loadFortuneWheelData(const std::filesystem::path& file);

}  // namespace game
