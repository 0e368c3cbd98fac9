#include "game/store/store_operations.h"

#include "engine/core/operation_registry.h"
#include "game/store/clrchanger.h"

namespace game {

void registerStoreOperations() {
    using engine::OperationRegistry;
    OperationRegistry::add<&clrchanger::color<1, 1>>("clrchanger", "Color1Croc1");
    OperationRegistry::add<&clrchanger::color<1, 2>>("clrchanger", "Color2Croc1");
    OperationRegistry::add<&clrchanger::color<1, 3>>("clrchanger", "Color3Croc1");
    OperationRegistry::add<&clrchanger::color<1, 4>>("clrchanger", "Color4Croc1");
    OperationRegistry::add<&clrchanger::color<1, 5>>("clrchanger", "Color5Croc1");
    OperationRegistry::add<&clrchanger::color<2, 1>>("clrchanger", "Color1Croc2");
    OperationRegistry::add<&clrchanger::color<2, 2>>("clrchanger", "Color2Croc2");
    OperationRegistry::add<&clrchanger::color<2, 3>>("clrchanger", "Color3Croc2");
    OperationRegistry::add<&clrchanger::color<2, 4>>("clrchanger", "Color4Croc2");
    OperationRegistry::add<&clrchanger::color<2, 5>>("clrchanger", "Color5Croc2");
    OperationRegistry::add<&clrchanger::color<3, 1>>("clrchanger", "Color1Croc3");
    OperationRegistry::add<&clrchanger::color<3, 2>>("clrchanger", "Color2Croc3");
    OperationRegistry::add<&clrchanger::color<3, 3>>("clrchanger", "Color3Croc3");
    OperationRegistry::add<&clrchanger::color<3, 4>>("clrchanger", "Color4Croc3");
    OperationRegistry::add<&clrchanger::color<3, 5>>("clrchanger", "Color5Croc3");
    OperationRegistry::add<&clrchanger::purchase<1>>("clrchanger", "purchase1");
    OperationRegistry::add<&clrchanger::purchase<2>>("clrchanger", "purchase2");
    OperationRegistry::add<&clrchanger::purchase<3>>("clrchanger", "purchase3");
    OperationRegistry::add<&clrchanger::purchase<4>>("clrchanger", "purchase4");
    OperationRegistry::add<&clrchanger::purchase<5>>("clrchanger", "purchase5");
    OperationRegistry::add<&clrchanger::purchase<6>>("clrchanger", "purchase6");
    OperationRegistry::add<&clrchanger::purchase<7>>("clrchanger", "purchase7");
    OperationRegistry::add<&clrchanger::purchase<8>>("clrchanger", "purchase8");
    OperationRegistry::add<&clrchanger::purchase<9>>("clrchanger", "purchase9");
    OperationRegistry::add<&clrchanger::purchase<10>>("clrchanger", "purchase10");
    OperationRegistry::add<&clrchanger::purchase<11>>("clrchanger", "purchase11");
    OperationRegistry::add<&clrchanger::purchase<12>>("clrchanger", "purchase12");
    OperationRegistry::add<&clrchanger::purchase<13>>("clrchanger", "purchase13");
    OperationRegistry::add<&clrchanger::purchase<14>>("clrchanger", "purchase14");
    OperationRegistry::add<&clrchanger::UnlockColors>("clrchanger", "UnlockColors");
    OperationRegistry::add<&clrchanger::left>("clrchanger", "left");
    OperationRegistry::add<&clrchanger::right>("clrchanger", "right");
    OperationRegistry::add<&clrchanger::DisableOldCrocButtons>("clrchanger", "DisableOldCrocButtons");
    OperationRegistry::add<&clrchanger::DisableNewCrocButtons>("clrchanger", "DisableNewCrocButtons");
    OperationRegistry::add<&clrchanger::btns>("clrchanger", "btns");
}

}  // namespace game
