// crocanicontrol: the bridge between the crocodile rig's animation controller and the game rules.
// This part plays the death when a level is lost and takes it back when the player continues;
// the bite, attack and movement feed build on it.
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/ref.h"
#include "game/contracts/crocodile_animation.h"

namespace game {

class crocanicontrol : public contracts::CrocodileAnimation {
  public:
    // The rig's own animation controller, taken when the component starts.
    engine::Ref<engine::Animator> animator;
    // The swimming death has been played in this scene.
    bool OnlyOnce_ = false;

    // The component of the rig created last; the level scene keeps the other rigs inactive so this
    // is the rig the player sees.
    static engine::Ref<crocanicontrol> cro;

    void onCreate() override;
    void start() override;

    // The land death ("death" on) in the land scene, the swimming death (trigger "SwimDeath", once)
    // in the Water scene; nothing elsewhere. Safe to call every frame.
    void death() override;
    // Ends the land death ("death" off).
    void deathoff() override;
};

}  // namespace game
