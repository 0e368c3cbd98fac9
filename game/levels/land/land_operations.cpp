#include "game/levels/land/land_operations.h"

#include "engine/core/operation_registry.h"
#include "game/levels/land/crocanicontrol.h"
#include "game/levels/land/thirdpe.h"

namespace game {

void registerLandOperations() {
    using engine::OperationRegistry;
    constexpr engine::OperationRow<thirdpe> kThirdpe[] = {
        {"HealthRefil", &thirdpe::HealthRefil},
        {"HealthDamage", &thirdpe::HealthDamage},
    };
    OperationRegistry::add("thirdpe", kThirdpe);
    constexpr engine::OperationRow<crocanicontrol> kCrocanicontrol[] = {
        {"death", &crocanicontrol::death},
        {"deathoff", &crocanicontrol::deathoff},
    };
    OperationRegistry::add("crocanicontrol", kCrocanicontrol);
}

}  // namespace game
