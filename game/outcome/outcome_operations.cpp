#include "game/outcome/outcome_operations.h"

#include "engine/core/operation_registry.h"
#include "game/outcome/game_point.h"

namespace game {

void registerOutcomeOperations() {
    using engine::OperationRegistry;
    OperationRegistry::add<&GamePoint::EndCan>("GamePoint", "EndCan");
    OperationRegistry::add<&GamePoint::endcanadd>("GamePoint", "endcanadd");
    OperationRegistry::add<&GamePoint::NewSceneFailed>("GamePoint", "NewSceneFailed");
    OperationRegistry::add<&GamePoint::EndCanWin>("GamePoint", "EndCanWin");
    OperationRegistry::add<&GamePoint::suce>("GamePoint", "suce");
    OperationRegistry::add<&GamePoint::WinCan>("GamePoint", "WinCan");
    OperationRegistry::add<&GamePoint::NewSceneComplete>("GamePoint", "NewSceneComplete");
    OperationRegistry::add<&GamePoint::reward12>("GamePoint", "reward12");
    OperationRegistry::add<&GamePoint::lastLevel>("GamePoint", "lastLevel");
    OperationRegistry::add<&GamePoint::badmov>("GamePoint", "badmov");
}

}  // namespace game
