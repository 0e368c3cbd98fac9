#include "game/levels/land/land_operations.h"

#include "engine/core/operation_registry.h"
#include "game/levels/land/crocanicontrol.h"
#include "game/levels/land/thirdpe.h"

namespace game {

void registerLandOperations() {
    using engine::OperationRegistry;
    OperationRegistry::add<thirdpe>("thirdpe", {
        {"HealthRefil", &thirdpe::HealthRefil},
        {"HealthDamage", &thirdpe::HealthDamage},
    });
    OperationRegistry::add<crocanicontrol>("crocanicontrol", {
        {"death", &crocanicontrol::death},
        {"deathoff", &crocanicontrol::deathoff},
    });
}

}  // namespace game
