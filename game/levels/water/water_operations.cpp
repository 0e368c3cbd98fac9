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
    OperationRegistry::add<manage>("manage", {
        {"instremove", &manage::instremove},
        {"stop", &manage::stop},
        {"camstnl", &manage::camstnl},
        {"disanim", &manage::disanim},
        {"falsehoja", &manage::falsehoja},
    });

    OperationRegistry::add<instructiontutorials>("instructiontutorials", {
        {"firstone", &instructiontutorials::firstone},
        {"secondone", &instructiontutorials::secondone},
        {"thirdone", &instructiontutorials::thirdone},
        {"fourthone", &instructiontutorials::fourthone},
        {"fiveone", &instructiontutorials::fiveone},
    });

    OperationRegistry::add<instructionscript>("instructionscript", {
        {"cli", &instructionscript::cli},
        {"cli11", &instructionscript::cli11},
    });

    OperationRegistry::add<management>("management", {
        {"Boost", &management::Boost},
        {"func", &management::func},
    });

    OperationRegistry::add<CausticLightScript>("CausticLightScript", {
        {"NextFrame", &CausticLightScript::NextFrame},
    });
}

}  // namespace game
