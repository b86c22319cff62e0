#pragma once

#include <string_view>

namespace platform {
class TextMetrics;
namespace ui {
class Label;
}
}  // namespace platform

namespace game {

// Sets a label's text at `fontSize`, or smaller when that would run past the label's width,
// so a long number stays inside its box instead of spilling over its neighbours. Only the
// game's own texts may be set with richText on; its markup is not measured.
void setFittedText(platform::ui::Label& label, std::string_view text, float fontSize,
                   const platform::TextMetrics& metrics, bool richText = false);

}  // namespace game
