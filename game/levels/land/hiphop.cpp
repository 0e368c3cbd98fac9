/*
 * Caches the agent and animator at start, then wakes them when the player enters. The agent is
 * enabled before the route that gives it destinations.
 */
#include "game/levels/land/hiphop.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "game/levels/land/agent_script.h"

namespace game {

void hiphop::start() {
    agent = object().get<engine::NavAgent>();
    animator = object().get<engine::Animator>();
}

void hiphop::onTriggerEnter(engine::Collider& other) {
    if (other.object().tag() != "Player") return;
    if (engine::NavAgent* nav = agent.get()) nav->setEnabled(true);
    if (agent_script* route = object().get<agent_script>()) route->setEnabled(true);
    if (engine::Animator* anim = animator.get()) anim->setBool("run", true);
}

}  // namespace game
