#pragma once

#include "platform/ui/draw_list.h"
#include "platform/math.h"
#include "platform/ui/pointer_receiver.h"

namespace platform::ui {

class UiImage;

// How a selectable's target image looks in each state: a tint multiplied into the image's
// colour and, when set, a picture shown instead of the image's own.
struct SelectableLooks {
  Color normal{1, 1, 1, 1};
  Color hover{0.96f, 0.96f, 0.96f, 1};
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  PictureRef hoverPicture, pressedPicture, disabledPicture;
};

// Something the pointer can press: the common part of Button, Toggle and TextInput.
class Selectable : public PointerReceiver {
 public:
  enum class State { Normal, Hover, Pressed, Disabled };

  bool interactable() const { return interactable_; }
  void setInteractable(bool on);

  SelectableLooks looks;
  // The image that shows the looks; defaults to the UiImage on the same node.
  UiImage* target() const;
  void setTarget(UiImage* image) { target_ = image; }

  State state() const;
  bool hovered() const { return hovered_; }
  bool held() const { return held_; }
  // Writes the look of the current state to the target (done every late update, and at
  // once on every state change).
  void applyLook();

 protected:
  void onEnable() override { applyLook(); }
  void onDisable() override;
  void lateUpdate(float /*dt*/) override { applyLook(); }

  // The pointer went down on this selectable (only when interactable).
  virtual void pressed() {}
  // The press ended; `inside` when released over this selectable, which is still
  // interactable: a click.
  virtual void released(bool /*inside*/) {}

 private:
  friend class UiSystem;
  void setHovered(bool on);
  void setHeld(bool on);

  UiImage* target_ = nullptr;
  bool interactable_ = true;
  bool hovered_ = false;
  bool held_ = false;
};

}  // namespace platform::ui
