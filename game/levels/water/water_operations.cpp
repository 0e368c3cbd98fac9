#include "game/levels/water/water_operations.h"

#include "engine/core/operation_registry.h"
#include "game/levels/water/caustic_light_script.h"
#include "game/levels/water/instructionscript.h"
#include "game/levels/water/instructiontutorials.h"
#include "game/levels/water/manage.h"
#include "game/levels/water/management.h"

namespace game {

void registerWaterOperations() {
    using engine::OperationRegistry;
    OperationRegistry::add<&manage::instremove>("manage", "instremove");
    OperationRegistry::add<&manage::stop>("manage", "stop");
    OperationRegistry::add<&manage::camstnl>("manage", "camstnl");
    OperationRegistry::add<&manage::disanim>("manage", "disanim");
    OperationRegistry::add<&manage::falsehoja>("manage", "falsehoja");

    OperationRegistry::add<&instructiontutorials::firstone>("instructiontutorials", "firstone");
    OperationRegistry::add<&instructiontutorials::secondone>("instructiontutorials", "secondone");
    OperationRegistry::add<&instructiontutorials::thirdone>("instructiontutorials", "thirdone");
    OperationRegistry::add<&instructiontutorials::fourthone>("instructiontutorials", "fourthone");
    OperationRegistry::add<&instructiontutorials::fiveone>("instructiontutorials", "fiveone");

    OperationRegistry::add<&instructionscript::cli>("instructionscript", "cli");
    OperationRegistry::add<&instructionscript::cli11>("instructionscript", "cli11");

    OperationRegistry::add<&management::Boost>("management", "Boost");
    OperationRegistry::add<&management::func>("management", "func");

    OperationRegistry::add<&CausticLightScript::NextFrame>("CausticLightScript", "NextFrame");

    registerWaterHuntOperations();
}

}  // namespace game
