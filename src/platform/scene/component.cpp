/*
 * Connects a component to its scene: access to it, switching on and off, and sequences registered
 * with the component as their owner.
 */
#include "platform/scene/component.h"

#include <stdexcept>

#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace platform {

Scene& Component::scene() const {
  if (!node_ || !node_->scene()) throw std::logic_error("component is not in a scene");
  return *node_->scene();
}

Services& Component::services() const { return scene().services(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!node_ || !node_->scene() || destroyed_) return;
  if (on) {
    // onEnable is not called here; enabling is handed to the scene.
    node_->scene()->awaken(*this);
  } else if (live_) {
    // Cleared first, so onDisable already sees isActiveAndEnabled() as false.
    live_ = false;
    onDisable();
  }
}

SequenceHandle Component::startSequence(Sequence seq) {
  return scene().scheduler().start(std::move(seq), this);
}

SequenceHandle Component::delay(double seconds, std::function<void()> fn) {
  return scene().scheduler().after(seconds, std::move(fn), this);
}

void Component::stopAllSequences() {
  // Does nothing outside a scene, whereas starting a sequence there throws.
  if (node_ && node_->scene()) node_->scene()->scheduler().stopOwnedBy(this);
}

void Component::receive(std::string name, std::function<void(const std::any&)> handler) {
  receivers_.emplace_back(std::move(name), std::move(handler));
}

}  // namespace platform
