// crocanicontrol: the bridge between the crocodile rig's animation controller and the game rules.
//
// It feeds the movement value and the water flag into the rig's animation every frame, tells the
// land crocodile when the jaws are on a victim (`col`, for 0.5 s) and holds it still while it eats
// (`enemykil`, for 3 s), plays the attack the land predators take their hits from (`Attack_` for
// 0.5 s, one hit per attack through `Once_`), and plays the death when a level is lost: the land
// death ("death" on) in the land scene, the swimming death (trigger "SwimDeath", once) under water.
#pragma once

#include <string_view>

#include "engine/animation/animator.h"
#include "engine/core/ref.h"
#include "game/contracts/crocodile_animation.h"

namespace engine {
class Collider;
}

namespace game {

class crocanicontrol : public contracts::CrocodileAnimation {
  public:
    // Movement value, 0 to 1.5, written every frame by the land crocodile from its controller.
    float ani1 = 0.f;
    // The rig's own animation controller, taken when the component starts.
    engine::Ref<engine::Animator> animator;
    // The bite hold: set by the land crocodile at a victim's contact, cleared 3 s later.
    bool enemykil = false;
    // The jaws touched a victim less than 0.5 s ago.
    bool col = false;
    // The rig's own trigger volume (the jaws), taken when the component starts.
    engine::Ref<engine::Collider> m_Collider;
    // The swimming death has been played in this scene.
    bool OnlyOnce_ = false;
    // The land attack window (0.5 s) and whether the current attack has hit a predator.
    bool Attack_ = false;
    bool Once_ = false;

    // The component of the rig created last; the level scene keeps the other rigs inactive so this
    // is the rig the player sees.
    static engine::Ref<crocanicontrol> cro;

    // The tags of the land victims the jaws take.
    static bool isVictimTag(std::string_view tag);

    void onCreate() override;
    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    void coloff();
    void bite1();
    void bite1false();
    // Schedules the end of the bite hold (`enemykilloff`) after 3 s.
    void collides();
    void enemykilloff();
    // The attack button: the trigger "Attack" and a 0.5 s window, unless one runs or the
    // "walkBite" state plays. Only on the rig that is shown.
    void AttackCroco();
    void MakeAttackFalse();

    // The land death ("death" on) in the land scene, the swimming death (trigger "SwimDeath", once)
    // in the Water scene; nothing elsewhere. Safe to call every frame.
    void death() override;
    // Ends the land death ("death" off).
    void deathoff() override;

    static constexpr float kContactWindow = 0.5f;
    static constexpr float kBiteHold = 3.f;
    static constexpr float kAttackWindow = 0.5f;
};

}  // namespace game
