/*
 * Ties text names to member functions, so that the operation registry holds the Water level's
 * director and companion components under strings. registerWaterOperations builds one table of
 * name and method-pointer pairs per class, adds it under that class's name, and ends by calling
 * registerWaterHuntOperations, so a single call registers both groups. The strings are not checked
 * against the methods beside them: renaming a method leaves its old name in the table.
 */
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
    constexpr engine::OperationRow<manage> kManage[] = {
        {"instremove", &manage::instremove}, {"stop", &manage::stop},           {"camstnl", &manage::camstnl},
        {"disanim", &manage::disanim},       {"falsehoja", &manage::falsehoja},
    };
    OperationRegistry::add("manage", kManage);

    constexpr engine::OperationRow<instructiontutorials> kInstructiontutorials[] = {
        {"firstone", &instructiontutorials::firstone}, {"secondone", &instructiontutorials::secondone},
        {"thirdone", &instructiontutorials::thirdone}, {"fourthone", &instructiontutorials::fourthone},
        {"fiveone", &instructiontutorials::fiveone},
    };
    OperationRegistry::add("instructiontutorials", kInstructiontutorials);

    constexpr engine::OperationRow<instructionscript> kInstructionscript[] = {
        {"cli", &instructionscript::cli},
        {"cli11", &instructionscript::cli11},
    };
    OperationRegistry::add("instructionscript", kInstructionscript);

    constexpr engine::OperationRow<management> kManagement[] = {
        {"Boost", &management::Boost},
        {"func", &management::func},
    };
    OperationRegistry::add("management", kManagement);

    constexpr engine::OperationRow<CausticLightScript> kCausticLightScript[] = {
        {"NextFrame", &CausticLightScript::NextFrame},
    };
    OperationRegistry::add("CausticLightScript", kCausticLightScript);

    // The hunt components are registered from their own function, so their headers need not be
    // included here.
    registerWaterHuntOperations();
}

}  // namespace game
