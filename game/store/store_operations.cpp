/*
 * Builds one table pairing operation names with clrchanger member functions and hands it to the
 * operation registry under the class's name. The numbered operations are template instances, so
 * each number is fixed at compile time and the registered functions need no argument for it.
 */
#include "game/store/store_operations.h"

#include "engine/core/operation_registry.h"
#include "game/store/clrchanger.h"

namespace game {

void registerStoreOperations() {
    using engine::OperationRegistry;
    using engine::OperationRow;
    // The names put the colour first, while the template takes the crocodile first: "Color3Croc2"
    // maps to color<2, 3>. Swapping the arguments would still compile for many rows, so check both
    // numbers when adding one. A new template number also needs its own row here to be registered
    // by this function.
    constexpr OperationRow<clrchanger> kclrchanger[] = {
        {"Color1Croc1", &clrchanger::color<1, 1>},
        {"Color2Croc1", &clrchanger::color<1, 2>},
        {"Color3Croc1", &clrchanger::color<1, 3>},
        {"Color4Croc1", &clrchanger::color<1, 4>},
        {"Color5Croc1", &clrchanger::color<1, 5>},
        {"Color1Croc2", &clrchanger::color<2, 1>},
        {"Color2Croc2", &clrchanger::color<2, 2>},
        {"Color3Croc2", &clrchanger::color<2, 3>},
        {"Color4Croc2", &clrchanger::color<2, 4>},
        {"Color5Croc2", &clrchanger::color<2, 5>},
        {"Color1Croc3", &clrchanger::color<3, 1>},
        {"Color2Croc3", &clrchanger::color<3, 2>},
        {"Color3Croc3", &clrchanger::color<3, 3>},
        {"Color4Croc3", &clrchanger::color<3, 4>},
        {"Color5Croc3", &clrchanger::color<3, 5>},
        {"purchase1", &clrchanger::purchase<1>},
        {"purchase2", &clrchanger::purchase<2>},
        {"purchase3", &clrchanger::purchase<3>},
        {"purchase4", &clrchanger::purchase<4>},
        {"purchase5", &clrchanger::purchase<5>},
        {"purchase6", &clrchanger::purchase<6>},
        {"purchase7", &clrchanger::purchase<7>},
        {"purchase8", &clrchanger::purchase<8>},
        {"purchase9", &clrchanger::purchase<9>},
        {"purchase10", &clrchanger::purchase<10>},
        {"purchase11", &clrchanger::purchase<11>},
        {"purchase12", &clrchanger::purchase<12>},
        {"purchase13", &clrchanger::purchase<13>},
        {"purchase14", &clrchanger::purchase<14>},
        {"UnlockColors", &clrchanger::UnlockColors},
        {"left", &clrchanger::left},
        {"right", &clrchanger::right},
        {"DisableOldCrocButtons", &clrchanger::DisableOldCrocButtons},
        {"DisableNewCrocButtons", &clrchanger::DisableNewCrocButtons},
        {"btns", &clrchanger::btns},
    };
    // The class name is a plain string, so renaming the type will not update it.
    OperationRegistry::add("clrchanger", kclrchanger);
}

}  // namespace game
