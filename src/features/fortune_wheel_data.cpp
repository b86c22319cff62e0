/*
 * Turns the wheel's JSON into FortuneWheelData, starting from the struct's defaults and
 * overwriting what the object supplies. Unusable prizes and colours are dropped one by one, while
 * a file that cannot be read or parsed as an object yields the untouched defaults.
 */
#include "features/fortune_wheel_data.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>

#include "platform/ui/rich_text.h"

namespace game {

FortuneWheelData fortuneWheelDataFrom(const platform::Json& j) {
  FortuneWheelData d;
  // A dropped entry leaves no gap, so later prizes move up: [100, "x", 300] gives two prizes, 100
  // and 300.
  if (auto it = j.find("prizes"); it != j.end() && it->is_array())
    for (const platform::Json& p : *it)
      if (p.is_number_integer() && std::in_range<int32_t>(p.get<int64_t>())) d.prizes.push_back(p.get<int32_t>());
  if (auto it = j.find("colors"); it != j.end() && it->is_array())
    for (const platform::Json& c : *it)
      if (c.is_string())
        if (auto colour = platform::ui::parseColor(c.get<std::string>()); colour && c.get<std::string>()[0] == '#')
          d.colors.push_back(*colour);
  d.speedMultiplier = platform::jsonValue(j, "speedMultiplier", d.speedMultiplier);
  d.duration = platform::jsonValue(j, "duration", d.duration);
  // A curve that is not an array replaces the straight line with an empty curve, which evaluates
  // to t.
  if (auto it = j.find("curve"); it != j.end()) d.curve = AnimationCurve::fromJson(*it);
  d.lights = std::max(0, platform::jsonValue(j, "lights", d.lights));
  d.pinsPerSector = std::max(0, platform::jsonValue(j, "pinsPerSector", d.pinsPerSector));
  d.tickSound = platform::jsonValue<std::string>(j, "tickSound", "");
  return d;
}

FortuneWheelData loadFortuneWheelData(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream buf;
  if (in) buf << in.rdbuf();
  const auto json = platform::parseJson(buf.str());
  // The stream is tested after the read, so a failed open also ends here, with buf still empty.
  if (!in || !json || !json->is_object()) {
    std::cerr << "fortune wheel: " << file.string() << " is not a readable JSON object; the wheel has no prizes\n";
    return {};
  }
  return fortuneWheelDataFrom(*json);
}

}  // namespace game
