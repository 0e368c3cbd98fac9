/*
 * Supplies the animations that LandPredator asks for while it hunts. Trigger volumes tagged
 * "water" and "sand" set a pair of opposite flags and the agent's height, and each animation hook
 * picks its trigger from those flags.
 */
#include "game/levels/land/crocodile_in_forest_ai.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"

namespace game {

void CrocodileInForestAI::onTriggerEnter(engine::Collider& other) {
    const std::string& tag = other.object().tag();
    engine::NavAgent* agent = agent_.get();
    if (tag == "water") {
        if (agent) agent->baseOffset = kWaterOffset;
        InWater_ = true;
        OnGround_ = false;
    } else if (tag == "sand") {
        if (agent) agent->baseOffset = kSandOffset;
        InWater_ = false;
        OnGround_ = true;
    }
}

void CrocodileInForestAI::attackAnimation() {
    if (InWater_)
        setTrigger("SwimAttack");
    else if (OnGround_)
        setTrigger("Attack");
}

void CrocodileInForestAI::moveAnimation() {
    if (InWater_) {
        // Runs on every frame of a chase, so the trigger is set only until the state is reached.
        if (!inState("swim 1")) setTrigger("Swim");
    } else if (OnGround_) {
        if (!inState("Walk")) setTrigger("Walk");
    }
}

bool CrocodileInForestAI::idleAnimation() {
    if (InWater_) {
        setTrigger("Swim");
        // The result is stored in Idle_, which keeps update() from setting the trigger again on
        // later frames.
        return true;
    }
    if (OnGround_) {
        setTrigger("IdleStand");
        return true;
    }
    return false;
}

void CrocodileInForestAI::deathAnimation() {
    if (InWater_)
        setTrigger("SwimDeath");
    else if (OnGround_)
        setTrigger("Death");
}

void CrocodileInForestAI::afterDeath() {
    // The delay matters: die() still pays the coins and plays the animation and sound on this
    // object after this call.
    engine::destroy(&object(), kBodyRemovedAfter);
}

}  // namespace game
