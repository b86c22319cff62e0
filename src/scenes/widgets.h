#pragma once

#include <string>
#include <string_view>

#include "platform/math.h"

namespace platform {
class Node;
class Scene;
}  // namespace platform

namespace platform::ui {
class Button;
class Label;
class UiImage;
}  // namespace platform::ui

namespace game {

// Text colours taken from the art's palette.
namespace palette {
inline constexpr platform::Color kGold{1.0f, 0.851f, 0.4f, 1};             // #ffd966
inline constexpr platform::Color kGoldHighlight{1.0f, 0.957f, 0.761f, 1};  // #fff4c2
inline constexpr platform::Color kLilac{0.85f, 0.78f, 0.95f, 1};
}  // namespace palette

// Which glossy button art a button wears.
enum class ButtonArt { Red, Green, Black };

// The UI root of a scene: a node with a Canvas on the 1280 x 720 design, under the root.
platform::Node& makeCanvas(platform::Scene& scene, std::string name = "Canvas");

// A picture from the assets folder ("art/ui/logo", no extension) filling its node's rect.
// The caller places the node (place.h). The picture stays empty when the parent is in no
// scene with services, or when the file is missing.
platform::ui::UiImage& makeImage(platform::Node& parent, std::string name,
                                 std::string_view picture);

// A gold-trimmed panel that keeps its corners at any size (the panel art's 32-px borders).
platform::ui::UiImage& makePanel(platform::Node& parent, std::string name,
                                 std::string_view picture = "art/ui/panel");

// A shade over the whole canvas, named "Veil", under a panel's body: it dims what is behind
// the panel and takes the clicks meant for it.
platform::ui::UiImage& makeVeil(platform::Node& panel, std::string_view picture = "art/ui/wheel_veil");

// Bold text centred in its node's rect; the caller places the node.
platform::ui::Label& makeLabel(platform::Node& parent, std::string name, std::string_view text,
                               float fontSize, platform::Color color = palette::kGoldHighlight);

// A glossy button at the art's size (240 x 80) with its four looks and `text` printed on it
// in a child named "Label"; clicks play the click sound. The caller places the node.
platform::ui::Button& makeButton(platform::Node& parent, std::string name,
                                 std::string_view text, ButtonArt art = ButtonArt::Red);

// A button drawn by its own picture at `size`: "art/ui/spin" uses spin_normal, spin_pressed
// and spin_disabled where they exist, and tints the one picture otherwise.
platform::ui::Button& makePictureButton(platform::Node& parent, std::string name,
                                        std::string_view picture, platform::Vec2 size);

// Plays the "button_click" clip on every click of `button` (makeButton already does).
void addClickSound(platform::ui::Button& button);

}  // namespace game
