#include "game/outcome/reward_operations.h"

#include "engine/core/operation_registry.h"
#include "game/outcome/finalscene.h"

namespace game {

void registerRewardOperations() {
    using engine::OperationRegistry;
    OperationRegistry::add<&finalscene::krowinyr>("finalscene", "krowinyr");
    OperationRegistry::add<&finalscene::krolossyr>("finalscene", "krolossyr");
    OperationRegistry::add<&finalscene::NextFrame2>("finalscene", "NextFrame2");
    OperationRegistry::add<&finalscene::NextFrame>("finalscene", "NextFrame");
    OperationRegistry::add<&finalscene::SomeDelay>("finalscene", "SomeDelay");
    OperationRegistry::add<&finalscene::SomeDelay2>("finalscene", "SomeDelay2");
    OperationRegistry::add<&finalscene::CoinsGroupParticle2>("finalscene", "CoinsGroupParticle2");
    OperationRegistry::add<&finalscene::CoinsGroupParticle>("finalscene", "CoinsGroupParticle");
    OperationRegistry::add<&finalscene::InstantiateParticle>("finalscene", "InstantiateParticle");
    OperationRegistry::add<&finalscene::Restart>("finalscene", "Restart");
    OperationRegistry::add<&finalscene::Restart1>("finalscene", "Restart1");
    OperationRegistry::add<&finalscene::ActiveLevelAgain>("finalscene", "ActiveLevelAgain");
    OperationRegistry::add<&finalscene::NextButton>("finalscene", "NextButton");
    OperationRegistry::add<&finalscene::MainMenu>("finalscene", "MainMenu");
    OperationRegistry::add<&finalscene::GoLoading>("finalscene", "GoLoading");
    OperationRegistry::add<&finalscene::GoMain>("finalscene", "GoMain");
    OperationRegistry::add<&finalscene::RateUsButton>("finalscene", "RateUsButton");
    OperationRegistry::add<&finalscene::time12>("finalscene", "time12");
}

}  // namespace game
