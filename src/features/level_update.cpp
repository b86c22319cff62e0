// The level well's refresh after each gain: the level number, "current/needed" and the bar.
#include <algorithm>
#include <string>

#include "features/experience.h"
#include "platform/services.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_image.h"
#include "shell/text_fit.h"

namespace game {

void Experience::LevelUpdate(int64_t exp) {
  GainExp(exp);
  refresh();
  if (rankingUpdate) rankingUpdate();
}

void Experience::refresh() {
  const auto& metrics = services().text;
  // Plain digits, no grouping; the carried experience may run long, so the texts shrink to fit.
  if (LevelName) setFittedText(*LevelName, std::to_string(vLevel), levelFontSize, metrics);
  if (LevelProcess)
    setFittedText(*LevelProcess, std::to_string(vCurrExp) + "/" + std::to_string(vExpLeft), processFontSize,
                  metrics);
  if (processLevel)
    processLevel->fillAmount =
        std::clamp(static_cast<float>(vCurrExp) / static_cast<float>(vExpLeft), 0.0f, 1.0f);
}

}  // namespace game
