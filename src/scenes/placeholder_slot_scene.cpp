/*
 * Fills a scene with a machine's background, its title, a notice and one button that loads the
 * "Lobby" scene.
 */
#include <string>

#include "platform/node.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/services.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/place.h"
#include "platform/ui/ui_image.h"
#include "scenes/machines.h"
#include "scenes/scenes.h"
#include "scenes/widgets.h"

namespace game {

namespace ui = platform::ui;

void buildPlaceholderSlotScene(platform::Scene& scene, const std::string& name) {
  const MachineInfo* machine = findMachine(name);
  // A name findMachine doesn't know still gets a screen: "Foo" would use the folder
  // art/machines/Foo and show "Foo" as its title.
  const std::string folder = machine ? std::string(machine->folder) : "art/machines/" + name;
  const std::string title = machine ? std::string(machine->title) : name;

  platform::Node& canvas = makeCanvas(scene);
  ui::stretch(makeImage(canvas, "Background", folder + "/background1").node());

  ui::Label& titleLabel = makeLabel(canvas, "Title", title, 56, palette::kGold);
  ui::place(titleLabel.node(), ui::Anchor::Top, {0, -28}, {900, 72});

  ui::Label& soon = makeLabel(canvas, "Notice", "The reels are being polished. Back soon!", 28);
  ui::place(soon.node(), ui::Anchor::Center, {0, 0}, {900, 48});

  ui::Button& back = makeButton(canvas, "LobbyButton", "LOBBY");
  ui::place(back.node(), ui::Anchor::BottomLeft, {24, 24}, {240, 80});
  // The click comes after this function has returned, so the handler copies a pointer to the scene
  // manager rather than holding a reference to a local; the manager must outlive the button.
  platform::SceneManager* scenes = &scene.services().scenes;
  back.onClick.add([scenes] { scenes->load("Lobby"); });
}

}  // namespace game
