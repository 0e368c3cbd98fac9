/*
 * Keeps the last harm with its time and turns the pair into one cause on a loss.
 */
#include "game/contracts/loss_cause.h"

#include "engine/core/engine.h"
#include "engine/core/process_reset.h"

namespace game::contracts {

namespace {
Harm last_ = Harm::None;
double lastAt_ = 0.0;
Harm lost_ = Harm::None;
SNAPMIRE_RESET_WITH_PROCESS(last_, lastAt_, lost_);
}  // namespace

void LossCause::noteHarm(Harm harm) {
    last_ = harm;
    lastAt_ = engine::Time::time();
}

Harm LossCause::lost() {
    return lost_;
}

void LossCause::clear() {
    last_ = Harm::None;
    lost_ = Harm::None;
}

void LossCause::settle() {
    const double since = engine::Time::time() - lastAt_;
    // A harm at 10.0 still counts for a loss at 12.5, while a loss at 13.5 gives Drain.
    const bool recent = last_ != Harm::None && since >= 0.0 && since <= kMemorySeconds;
    lost_ = recent ? last_ : Harm::Drain;
}

}  // namespace game::contracts
