/*
 * Steers a civilian by a waypoint index that the markers set and update() reads. While the index
 * is 0 to 3 the agent's destination is refreshed every frame, until the delayed chalbay() parks it
 * at 5. The player's presence in the trigger changes speed and animation separately from the
 * route.
 */
#include "game/levels/land/agent_script.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"

namespace game {

namespace {
bool isPlayer(const engine::Collider& c) {
    return c.object().tag() == "Player";
}
void setRun(const engine::Ref<engine::Animator>& animator, bool run) {
    if (engine::Animator* anim = animator.get()) anim->setBool("run", run);
}
}  // namespace

void agent_script::onCreate() {
    a = 0;
    animator = object().get<engine::Animator>();
    agent = object().get<engine::NavAgent>();
}

void agent_script::update() {
    // Also guards the array below: the parked value 5 would index past its four entries.
    if (a < 0 || a > 3) return;
    const engine::ObjectRef* waypoints[] = {&target_0, &target_1, &target_2, &target_3};
    engine::NavAgent* nav = agent.get();
    if (engine::Object* goal = waypoints[a]->get(); goal && nav)
        nav->setDestination(goal->transform().position());
    invoke("chalbay", 1.f);
}

void agent_script::onTriggerEnter(engine::Collider& other) {
    // Markers are matched by identity, so an unset one matches nothing.
    engine::Object* o = &other.object();
    if (o == target1.get()) a = 1;
    if (o == target2.get()) a = 2;
    if (o == target3.get()) a = 3;
    if (o == target4.get()) a = 0;
    if (isPlayer(other)) {
        setRun(animator, true);
        if (engine::NavAgent* nav = agent.get()) nav->speed = kFleeSpeed;
    }
}

void agent_script::onTriggerStay(engine::Collider& other) {
    if (!isPlayer(other)) return;
    setRun(animator, true);
    if (engine::NavAgent* nav = agent.get()) nav->speed = kCloseSpeed;
    // Stay events repeat while the player is inside; without the isPlaying() test the scream would
    // restart at each one.
    if (engine::AudioSource* s = scream.get(); s && !s->isPlaying()) s->play();
}

void agent_script::onTriggerExit(engine::Collider& other) {
    if (isPlayer(other)) invoke("runfalse", 3.f);
}

void agent_script::runfalse() {
    setRun(animator, false);
    if (engine::NavAgent* nav = agent.get()) nav->speed = kWalkSpeed;
}

void agent_script::chalbay() {
    a = 5;
}

}  // namespace game
