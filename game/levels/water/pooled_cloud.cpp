/*
 * Shows a cloud and hides it again through an engine timer.
 */
#include "game/levels/water/pooled_cloud.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace game {

void PooledCloud::show() {
    object().setActive(true);
    engine::Engine* e = engine::Engine::current();
    if (!e) return;
    const auto back = static_cast<engine::OperationFn>(&PooledCloud::returnToPool);
    // Dropping the pending call first keeps an earlier burst's timer from hiding the cloud too
    // soon.
    e->timers().cancel(*this, back);
    e->timers().scheduleCall(*this, back, kLifetime);
}

void PooledCloud::returnToPool() {
    object().setActive(false);
}

}  // namespace game
