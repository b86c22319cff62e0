// The wild show's flights: the one-in-five rule, the path through a character's waypoints and
// its sound.
#include "evaluation/fairy_controller.h"

#include <any>

#include "platform/scene/animator.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/services.h"

namespace game {

namespace {
constexpr int32_t kEveryNth = 5;
constexpr double kSoundAfter = 3.0;
constexpr int kSamplesPerSegment = 10;
}  // namespace

FairyController* FairyController::Instance = nullptr;

FairyController::~FairyController() {
  if (Instance == this) Instance = nullptr;
}

void FairyController::awake() {
  Instance = this;
  // Sound() is asked for by name, after a delay, as the flight starts.
  receive("Sound", [this](const std::any&) { Sound(); });
}

void FairyController::onDestroy() {
  for (auto& f : flights_) f.kill();
  if (Instance == this) Instance = nullptr;
}

void FairyController::MoveOut(bool isOut) {
  if (Instance) Instance->WirzadMoveOut(isOut);
}

void FairyController::WirzadMoveOut(bool isOut) {
  if (isOut) WildShow(1);
}

void FairyController::WildShow(int32_t indexWild) {
  // Every request counts, also those dropped below: the first is carried out, then every fifth.
  if (++wildCount >= kEveryNth) wildCount = 0;
  if (wildCount != 0) return;
  if (indexWild < 0 || static_cast<size_t>(indexWild) >= animator.size()) return;
  const auto i = static_cast<size_t>(indexWild);
  bool& isReady = readyFlag(indexWild);
  if (!isReady) return;
  platform::Animator* character = animator[i];
  platform::Node* points = i < pointObj.size() ? pointObj[i] : nullptr;
  // A path needs a resting point and somewhere to go; without them the character stays at
  // rest, ready for the next request.
  if (!character || !points || points->childCount() < 2 || i >= speed.size()) return;
  isReady = false;

  platform::Node& body = character->node();
  if (flights_.size() <= i) flights_.resize(i + 1);
  flights_[i].kill();
  body.setWorldPosition(points->child(0)->worldPosition());
  std::vector<platform::Vec3> path;
  path.reserve(points->childCount());
  for (size_t k = 0; k < points->childCount(); ++k) {
    const platform::Vec3 at = points->child(k)->worldPosition();
    path.push_back(body.parent() ? body.parent()->toLocal(at) : at);
  }
  flights_[i] = scene()
                    .tweens()
                    .path(body, path, speed[i], kSamplesPerSegment)
                    .onComplete([this, indexWild, &body] {
                      readyFlag(indexWild) = true;
                      const auto k = static_cast<size_t>(indexWild);
                      if (k < pointObj.size() && pointObj[k] && pointObj[k]->childCount() > 0)
                        body.setWorldPosition(pointObj[k]->child(0)->worldPosition());
                    });
  node().sendDelayed("Sound", kSoundAfter);
}

void FairyController::Sound() {
  if (!clipaction.empty() && clipaction[0]) services().sound.playOneShot(clipaction[0], 1);
}

platform::Json FairyController::dumpState() const {
  platform::Json characters = platform::Json::array();
  for (size_t i = 0; i < animator.size(); ++i) {
    const platform::Node* n = animator[i] ? &animator[i]->node() : nullptr;
    const platform::Vec3 at = n ? n->worldPosition() : platform::Vec3{};
    characters.push_back({{"name", n ? n->name() : ""},
                          {"ready", ready(static_cast<int32_t>(i))},
                          {"x", at.x},
                          {"y", at.y}});
  }
  return {{"wild1Ready", wild1Ready}, {"wild2Ready", wild2Ready}, {"wildCount", wildCount},
          {"characters", std::move(characters)}};
}

}  // namespace game
