/*
 * Registers GamePoint's level-end methods by name, including the steps it schedules itself.
 */
#include "game/outcome/outcome_operations.h"

#include "engine/core/operation_registry.h"
#include "game/outcome/game_point.h"

namespace game {

void registerOutcomeOperations() {
    using engine::OperationRegistry;
    // Keep these strings equal to the ones in game_point.cpp, which passes "endcanadd" and
    // "NewSceneFailed" to both invoke and cancelInvoke.
    constexpr engine::OperationRow<GamePoint> kGamePoint[] = {
        {"EndCan", &GamePoint::EndCan},
        {"endcanadd", &GamePoint::endcanadd},
        {"NewSceneFailed", &GamePoint::NewSceneFailed},
        {"EndCanWin", &GamePoint::EndCanWin},
        {"suce", &GamePoint::suce},
        {"WinCan", &GamePoint::WinCan},
        {"NewSceneComplete", &GamePoint::NewSceneComplete},
        {"reward12", &GamePoint::reward12},
        {"lastLevel", &GamePoint::lastLevel},
        {"badmov", &GamePoint::badmov},
    };
    OperationRegistry::add("GamePoint", kGamePoint);
}

}  // namespace game
