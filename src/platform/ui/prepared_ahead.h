#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/scene/component.h"
#include "platform/ui/draw_list.h"

namespace platform::ui {

// On a panel that shows now and then and whose pictures are large (a card table, a reward
// wheel): while it is hidden its pictures are not held; they are made on worker threads
// while `soon` holds, which the scene sets to what comes before the panel opens (a win that
// may be gambled, bonus symbols landed), and given back a little after it has closed and
// `soon` no longer holds. Without `soon` the panel is prepared as any other.
class PreparedAhead : public Component {
 public:
  void whenSoon(std::function<bool()> soon) { hint_->test = std::move(soon); }
  const std::shared_ptr<const ShowsSoon>& hint() const { return shared_; }
  bool active() const { return bool(hint_->test); }

 protected:
  void onDestroy() override { hint_->test = nullptr; }

 private:
  std::shared_ptr<ShowsSoon> hint_ = std::make_shared<ShowsSoon>();
  std::shared_ptr<const ShowsSoon> shared_ = hint_;
};

}  // namespace platform::ui
