#include "game/levels/land/thirdpe.h"

#include "engine/core/engine.h"
#include "game/contracts/level_director.h"

namespace game {

engine::Ref<thirdpe> thirdpe::th;

namespace {
const bool kResetRegistered = [] {
    engine::onProcessReset([] { thirdpe::th.reset(); });
    return true;
}();
}  // namespace

void thirdpe::onCreate() {
    th = this;
    publishAsCurrent();
}

void thirdpe::HealthRefil() {
    contracts::LevelDirector::changeHealth(0.1f);
}

void thirdpe::HealthDamage() {
    contracts::LevelDirector::changeHealth(-0.2f);
}

void thirdpe::HealthDamageBySnake(float dam_) {
    contracts::LevelDirector::changeHealth(-dam_);
}

}  // namespace game
