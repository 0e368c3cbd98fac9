/*
 * Pairs operation names with member functions for five land components and adds each table under
 * its class name. The names are plain strings, so the compiler does not notice when one no longer
 * matches the text used elsewhere.
 */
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
    constexpr engine::OperationRow<thirdpe> kThirdpe[] = {
        {"startlevels", &thirdpe::startlevels},   {"bitef", &thirdpe::bitef},
        {"bitef_env3", &thirdpe::bitef_env3},     {"HealthRefil", &thirdpe::HealthRefil},
        {"HealthDamage", &thirdpe::HealthDamage},
    };
    OperationRegistry::add("thirdpe", kThirdpe);
    // Includes "coloff", "enemykilloff" and "MakeAttackFalse", the names the component passes to
    // invoke(). A rename has to change both strings.
    constexpr engine::OperationRow<crocanicontrol> kCrocanicontrol[] = {
        {"coloff", &crocanicontrol::coloff},
        {"bite1", &crocanicontrol::bite1},
        {"bite1false", &crocanicontrol::bite1false},
        {"collides", &crocanicontrol::collides},
        {"enemykilloff", &crocanicontrol::enemykilloff},
        {"AttackCroco", &crocanicontrol::AttackCroco},
        {"MakeAttackFalse", &crocanicontrol::MakeAttackFalse},
        {"death", &crocanicontrol::death},
        {"deathoff", &crocanicontrol::deathoff},
    };
    OperationRegistry::add("crocanicontrol", kCrocanicontrol);
    // Both rows are targets of delayed calls in agent_script: "chalbay" after 1 s, "runfalse"
    // after 3 s.
    constexpr engine::OperationRow<agent_script> kAgentScript[] = {
        {"runfalse", &agent_script::runfalse},
        {"chalbay", &agent_script::chalbay},
    };
    OperationRegistry::add("agent_script", kAgentScript);
    // Both methods are inherited from LandPredator; a pointer to a base member converts implicitly
    // to one of the derived class.
    constexpr engine::OperationRow<CrocodileInForestAI> kCrocodile[] = {
        {"LookTowardsTarget", &CrocodileInForestAI::LookTowardsTarget},
        {"Damage", &CrocodileInForestAI::Damage},
    };
    OperationRegistry::add("CrocodileInForestAI", kCrocodile);
    // The same two inherited operations again, because each table is typed and named for one
    // concrete class.
    constexpr engine::OperationRow<SnakeAI> kSnake[] = {
        {"LookTowardsTarget", &SnakeAI::LookTowardsTarget},
        {"Damage", &SnakeAI::Damage},
    };
    OperationRegistry::add("SnakeAI", kSnake);
}

}  // namespace game
