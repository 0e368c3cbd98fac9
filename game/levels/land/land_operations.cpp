#include "game/levels/land/land_operations.h"

#include "engine/core/operation_registry.h"
#include "game/levels/land/crocanicontrol.h"
#include "game/levels/land/thirdpe.h"

namespace game {

void registerLandOperations() {
    using engine::OperationRegistry;
    OperationRegistry::add<&thirdpe::HealthRefil>("thirdpe", "HealthRefil");
    OperationRegistry::add<&thirdpe::HealthDamage>("thirdpe", "HealthDamage");
    OperationRegistry::add<&crocanicontrol::death>("crocanicontrol", "death");
    OperationRegistry::add<&crocanicontrol::deathoff>("crocanicontrol", "deathoff");
}

}  // namespace game
