/*
 * Streams coins between two markers. RunAnim resets the spawn clock and makes the first SpawObj
 * call; each call launches a coin and schedules the next until the clock passes inTime.
 */
#include "shell/coin_fly.h"

#include "platform/scene/node.h"
#include "platform/random.h"
#include "platform/scene/scene.h"
#include "platform/services.h"

namespace game {

void CoinFly::RunAnim(float intime) {
  inTime = intime;
  counttime = 0;
  SpawObj();
  if (sound) services().sound.playOneShot(sound, 1);
}

void CoinFly::UpdatePos(platform::Vec3, platform::Vec3) { RunAnim(5); }

void CoinFly::SpawObj() {
  // Single precision on purpose: it decides the coin count (61 for 3 s, 100 for 5 s).
  counttime += 0.05f;
  if (objFly && startPos && endPos) {
    platform::Node& coin = node().instantiate(objFly);
    coin.setLocalScale(scale);
    auto& random = services().cosmeticRandom;
    const platform::Vec3 from = startPos->worldPosition();
    const float dx = random.range(-10.0f, 10.0f);
    const float dy = random.range(-10.0f, 10.0f);
    coin.setWorldPosition({from.x + dx, from.y + dy, from.z});
    platform::Node* c = &coin;
    // For a 5 s run a flight takes 0.5 to 2.5 s. The coin is destroyed on arrival, which cuts
    // short the longer spin below.
    scene()
        .tweens()
        .moveWorld(coin, endPos->worldPosition(), random.range(0.5f, inTime * 0.5f))
        .onComplete([c] { c->destroy(); });
    scene().tweens().rotate(coin, {720, 720, 720}, random.range(5.0f, 10.0f),
                            platform::RotateMode::FullAngle);
  }
  // The clock advances by a fixed step per call, not by measured time.
  if (counttime <= inTime) delay(0.05, [this] { SpawObj(); });
}

}  // namespace game
