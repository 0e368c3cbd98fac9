// The operations of the swimming crocodile, the prey roster, the prey and the predators, for
// buttons, delayed calls and play scripts. The calls that take an argument (WhaleDamage,
// SharkDamageBlood, WhaleDeath, SpeedUp) are made in code by the creatures and cannot be bound.
#include "engine/core/operation_registry.h"
#include "game/levels/water/chrocodile_controller.h"
#include "game/levels/water/fish_manager.h"
#include "game/levels/water/species_managers.h"
#include "game/levels/water/water_operations.h"
#include "game/levels/water/water_predators.h"
#include "game/levels/water/water_prey.h"

namespace game {

void registerWaterHuntOperations() {
    using engine::OperationRegistry;
    using C = ChrocodileController;
    OperationRegistry::add<&C::Up>("ChrocodileController", "Up");
    OperationRegistry::add<&C::Down>("ChrocodileController", "Down");
    OperationRegistry::add<&C::ButtonReleased>("ChrocodileController", "ButtonReleased");
    OperationRegistry::add<&C::ChaseButtonPressed>("ChrocodileController", "ChaseButtonPressed");
    OperationRegistry::add<&C::ChaseButtonUp>("ChrocodileController", "ChaseButtonUp");
    OperationRegistry::add<&C::speed_up>("ChrocodileController", "speed_up");
    OperationRegistry::add<&C::speed_down>("ChrocodileController", "speed_down");
    OperationRegistry::add<&C::AttackFunc>("ChrocodileController", "AttackFunc");
    OperationRegistry::add<&C::MakeAttackFalse>("ChrocodileController", "MakeAttackFalse");
    OperationRegistry::add<&C::StopAnimationFunc>("ChrocodileController", "StopAnimationFunc");
    OperationRegistry::add<&C::MakeBloodGeneral>("ChrocodileController", "MakeBloodGeneral");
    OperationRegistry::add<&C::SharkDeath>("ChrocodileController", "SharkDeath");

    OperationRegistry::add<&FishManager::CreateFish>("FishManager", "CreateFish");
    OperationRegistry::add<&FishManager::CountProperFishes>("FishManager", "CountProperFishes");
    OperationRegistry::add<&DiverManager::ReduceFishCounterForLevel9>("DiverManager", "ReduceFishCounterForLevel9");
    OperationRegistry::add<&FrogManager::ReduceFishesCounter>("FrogManager", "ReduceFishesCounter");
    OperationRegistry::add<&JellyManager::ReduceFishesCounter>("JellyManager", "ReduceFishesCounter");
    OperationRegistry::add<&TurtleManager::ReduceFishesCounter>("TurtleManager", "ReduceFishesCounter");
    OperationRegistry::add<&WhaleManager::ReduceFishesCounter>("WhaleManager", "ReduceFishesCounter");

    OperationRegistry::add<&FrogAI::JumpNow>("FrogAI", "JumpNow");
    OperationRegistry::add<&FrogAI::StopHere>("FrogAI", "StopHere");
    OperationRegistry::add<&WhaleAI::Damage>("WhaleAI", "Damage");
    OperationRegistry::add<&WhaleAI::MakeOnlyOnceFalse>("WhaleAI", "MakeOnlyOnceFalse");

    OperationRegistry::add<&SharkAI::LookTowardsTarget>("SharkAI", "LookTowardsTarget");
    OperationRegistry::add<&SharkAI::Damage>("SharkAI", "Damage");
    OperationRegistry::add<&SharkAI::MakeOnlyOnceFalse>("SharkAI", "MakeOnlyOnceFalse");
    OperationRegistry::add<&CrocodileAI::LookTowardsTarget>("CrocodileAI", "LookTowardsTarget");
    OperationRegistry::add<&CrocodileAI::Damage>("CrocodileAI", "Damage");
    OperationRegistry::add<&CrocodileAI::MakeOnlyOnceFalse>("CrocodileAI", "MakeOnlyOnceFalse");
}

}  // namespace game
