// hiphop: wakes a civilian when the crocodile ("Player") comes into its trigger: its navigation
// agent and its route (agent_script) start disabled and are switched on, and it starts to run.
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/ref.h"
#include "engine/navigation/nav_agent.h"

namespace game {

class hiphop : public engine::Component {
  public:
    // Both taken from the own object when it starts.
    engine::Ref<engine::NavAgent> agent;
    engine::Ref<engine::Animator> animator;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
