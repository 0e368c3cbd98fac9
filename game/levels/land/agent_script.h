// agent_script: a fleeing civilian. Once woken (hiphop) it runs a loop of four waypoints on the
// navigation mesh: touching marker 1 sends it to waypoint 1, marker 2 to waypoint 2, marker 3 to
// waypoint 3 and marker 4 back to waypoint 0. While the crocodile ("Player") is inside its trigger it
// runs fast and screams; 3 s after the crocodile has left it slows to a walk.
#pragma once

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/navigation/nav_agent.h"

namespace game {

class agent_script : public engine::Component {
  public:
    // The four waypoints of the loop.
    engine::ObjectRef target_0, target_1, target_2, target_3;
    // The four markers; touching one picks the next waypoint.
    engine::ObjectRef target1, target2, target3, target4;
    // Taken from the own object when created.
    engine::Ref<engine::NavAgent> agent;
    engine::Ref<engine::AudioSource> scream;
    // The waypoint to head for, 0 to 3; 5 leaves the destination as it is.
    int a = 0;
    // Taken from the own object when created; bool "run".
    engine::Ref<engine::Animator> animator;

    void onCreate() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    // 3 s after the crocodile left: walk.
    void runfalse();
    // 1 s after a destination was set: stop refreshing it.
    void chalbay();

    static constexpr float kFleeSpeed = 3.f;    // when the crocodile comes in
    static constexpr float kCloseSpeed = 2.5f;  // while it stays
    static constexpr float kWalkSpeed = 1.5f;   // from 3 s after it left
};

}  // namespace game
