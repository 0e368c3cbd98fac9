/*
 * Keeps one process-wide value in a function-local static. Reads and writes go through current(),
 * which also ties the value to the process reset, so a test starts out connected again.
 */
#include "engine/kits/app_services/reachability.h"

#include "engine/core/engine.h"
#include "engine/core/process_reset.h"

namespace engine {

namespace {
Reachability::State& current() {
    static Reachability::State s = Reachability::State::ViaLocalAreaNetwork;
    SNAPMIRE_RESET_WITH_PROCESS(s);
    return s;
}
}  // namespace

Reachability::State Reachability::state() {
    return current();
}

void Reachability::setState(State state) {
    current() = state;
}

void Reachability::setOffline(bool offline) {
    current() = offline ? State::NotReachable : State::ViaLocalAreaNetwork;
}

}  // namespace engine
