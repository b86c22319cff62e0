#pragma once

#include <array>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/dump_source.h"

namespace platform {
class Node;
namespace ui {
class Button;
class Label;
}  // namespace ui
}  // namespace platform

namespace game {

class PayTable;
class SlotMachine;

// Why the pay table may not open now; nullptr when it may. It opens only on an idle
// machine: no spin rolling or waiting to restart, no auto play or free-spin series, no
// feature, offer or card table holding the machine, so nothing plays on unseen behind it.
const char* payTableRefusal(const SlotMachine& m);

// The pages of the pay table and the way through them: one page shows at a time, the page
// buttons wrap round (next on the last page shows the first), and opening always starts on
// the first page. Opening hides the machine's main panel, as the other full-screen panels
// do; closing brings it back. Reports {"open", "page"} under "payTable".
class PayTablePages : public platform::Component, public platform::DumpSource {
 public:
  static constexpr int kPages = 4;
  std::array<platform::Node*, kPages> pages{};
  std::array<const char*, kPages> titles{};
  std::array<const char*, kPages> hints{};
  platform::ui::Label* title = nullptr;
  platform::ui::Label* hint = nullptr;
  platform::ui::Label* pageLabel = nullptr;  // "2 / 4"
  platform::Node* mainGame = nullptr;        // hidden while the pay table shows
  platform::ui::Button* infoButton = nullptr;
  const SlotMachine* machine = nullptr;

  void Open();
  void Close();
  void Next();
  void Prev();
  void Show(int page);
  int page() const { return page_; }
  bool isOpen() const { return open_; }

  std::string dumpKey() const override { return "payTable"; }
  platform::Json dumpState() const override;

 protected:
  void awake() override { Show(0); }
  // The door follows the machine every frame, as the risk button does.
  void lateUpdate(float dt) override;

 private:
  int page_ = 0;
  bool open_ = false;
};

// The pay table of a slot scene ("PayTablePanel"), hidden until `infoButton` opens it:
// four pages whose rows `table` builds from the machine's own data as the scene comes up
// (features, the nine paylines as dot patterns, every symbol's pays, the rules), with
// "PayPrevButton", "PayNextButton" and "PayCloseButton". The panel's row templates become
// `table`'s itemBonus, itemLine, itemPay and itemRule.
void buildPayTablePanel(platform::Node& canvas, SlotMachine& m, PayTable& table,
                        platform::ui::Button& infoButton);

}  // namespace game
