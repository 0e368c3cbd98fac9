#include "game/levels/land/crocanicontrol.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/process_reset.h"
#include "game/state/scene_names.h"

namespace game {

engine::Ref<crocanicontrol> crocanicontrol::cro;

SNAPMIRE_RESET_WITH_PROCESS(crocanicontrol::cro);

void crocanicontrol::onCreate() {
    cro = this;
    publishAsCurrent();
}

void crocanicontrol::start() {
    OnlyOnce_ = false;
    animator = object().get<engine::Animator>();
}

void crocanicontrol::death() {
    const std::string scene = engine::Scenes::activeName();
    engine::Animator* anim = animator.get();
    if (scene == state::scenes::kLandLevel) {
        if (anim) anim->setBool("death", true);
    } else if (scene == state::scenes::kWaterLevel && !OnlyOnce_) {
        OnlyOnce_ = true;
        if (anim) anim->setTrigger("SwimDeath");
    }
}

void crocanicontrol::deathoff() {
    if (engine::Animator* anim = animator.get()) anim->setBool("death", false);
}

}  // namespace game
