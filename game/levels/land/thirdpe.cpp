#include "game/levels/land/thirdpe.h"

#include "engine/core/engine.h"
#include "engine/core/process_reset.h"
#include "game/contracts/level_director.h"

namespace game {

engine::Ref<thirdpe> thirdpe::th;

namespace {
SNAPMIRE_RESET_WITH_PROCESS(thirdpe::th);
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
