#include "game/levels/land/land_operations.h"

#include "engine/core/operation_registry.h"
#include "game/levels/land/agent_script.h"
#include "game/levels/land/crocanicontrol.h"
#include "game/levels/land/crocodile_in_forest_ai.h"
#include "game/levels/land/snake_ai.h"
#include "game/levels/land/thirdpe.h"

namespace game {

void registerLandOperations() {
    using engine::OperationRegistry;
    OperationRegistry::add<&thirdpe::startlevels>("thirdpe", "startlevels");
    OperationRegistry::add<&thirdpe::bitef>("thirdpe", "bitef");
    OperationRegistry::add<&thirdpe::bitef_env3>("thirdpe", "bitef_env3");
    OperationRegistry::add<&thirdpe::HealthRefil>("thirdpe", "HealthRefil");
    OperationRegistry::add<&thirdpe::HealthDamage>("thirdpe", "HealthDamage");

    OperationRegistry::add<&crocanicontrol::coloff>("crocanicontrol", "coloff");
    OperationRegistry::add<&crocanicontrol::bite1>("crocanicontrol", "bite1");
    OperationRegistry::add<&crocanicontrol::bite1false>("crocanicontrol", "bite1false");
    OperationRegistry::add<&crocanicontrol::collides>("crocanicontrol", "collides");
    OperationRegistry::add<&crocanicontrol::enemykilloff>("crocanicontrol", "enemykilloff");
    OperationRegistry::add<&crocanicontrol::AttackCroco>("crocanicontrol", "AttackCroco");
    OperationRegistry::add<&crocanicontrol::MakeAttackFalse>("crocanicontrol", "MakeAttackFalse");
    OperationRegistry::add<&crocanicontrol::death>("crocanicontrol", "death");
    OperationRegistry::add<&crocanicontrol::deathoff>("crocanicontrol", "deathoff");

    OperationRegistry::add<&agent_script::runfalse>("agent_script", "runfalse");
    OperationRegistry::add<&agent_script::chalbay>("agent_script", "chalbay");

    OperationRegistry::add<&LandPredator::LookTowardsTarget>("CrocodileInForestAI", "LookTowardsTarget");
    OperationRegistry::add<&LandPredator::Damage>("CrocodileInForestAI", "Damage");
    OperationRegistry::add<&LandPredator::LookTowardsTarget>("SnakeAI", "LookTowardsTarget");
    OperationRegistry::add<&LandPredator::Damage>("SnakeAI", "Damage");
}

}  // namespace game
