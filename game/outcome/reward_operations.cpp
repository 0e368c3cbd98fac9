/*
 * Builds the table that lets scene data call finalscene and LevelChoice methods by text name. Each
 * row pairs a name with a member pointer, and each table goes into OperationRegistry under its
 * class name.
 */
#include "game/outcome/reward_operations.h"

#include "engine/core/operation_registry.h"
#include "game/outcome/finalscene.h"
#include "game/outcome/level_choice.h"

namespace game {

void registerRewardOperations() {
    using engine::OperationRegistry;
    using engine::OperationRow;
    // The strings are the lookup names, so renaming a method here must leave its string alone
    // unless the bindings that use it change too.
    constexpr OperationRow<finalscene> kfinalscene[] = {
        {"krowinyr", &finalscene::krowinyr},
        {"krolossyr", &finalscene::krolossyr},
        {"NextFrame2", &finalscene::NextFrame2},
        {"NextFrame", &finalscene::NextFrame},
        {"SomeDelay", &finalscene::SomeDelay},
        {"SomeDelay2", &finalscene::SomeDelay2},
        {"CoinsGroupParticle2", &finalscene::CoinsGroupParticle2},
        {"CoinsGroupParticle", &finalscene::CoinsGroupParticle},
        {"InstantiateParticle", &finalscene::InstantiateParticle},
        {"Restart", &finalscene::Restart},
        {"Restart1", &finalscene::Restart1},
        {"ActiveLevelAgain", &finalscene::ActiveLevelAgain},
        {"NextButton", &finalscene::NextButton},
        {"MainMenu", &finalscene::MainMenu},
        {"GoLoading", &finalscene::GoLoading},
        {"GoMain", &finalscene::GoMain},
        {"RateUsButton", &finalscene::RateUsButton},
        {"time12", &finalscene::time12},
    };
    OperationRegistry::add("finalscene", kfinalscene);
    // With a single row the list is written inline, so the component type is given explicitly.
    OperationRegistry::add<LevelChoice>("LevelChoice", {{"chooseLevel", &LevelChoice::chooseLevel}});
}

}  // namespace game
