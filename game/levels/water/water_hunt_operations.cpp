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

// Each table pairs a text name with a member function that takes no argument and is stored under a
// class name. Callers find an operation by these two texts, so a name changed here must also
// change wherever it is bound, and the compiler will not notice a mismatch.
void registerWaterHuntOperations() {
    using engine::OperationRegistry;
    using engine::OperationRow;
    using C = ChrocodileController;
    constexpr OperationRow<C> kCrocodile[] = {
        {"Up", &C::Up},
        {"Down", &C::Down},
        {"ButtonReleased", &C::ButtonReleased},
        {"ChaseButtonPressed", &C::ChaseButtonPressed},
        {"ChaseButtonUp", &C::ChaseButtonUp},
        {"speed_up", &C::speed_up},
        {"speed_down", &C::speed_down},
        {"AttackFunc", &C::AttackFunc},
        {"MakeAttackFalse", &C::MakeAttackFalse},
        {"StopAnimationFunc", &C::StopAnimationFunc},
        {"MakeBloodGeneral", &C::MakeBloodGeneral},
        {"SharkDeath", &C::SharkDeath},
    };
    // The class name is spelled out by hand and is independent of the alias C used for the rows.
    OperationRegistry::add("ChrocodileController", kCrocodile);

    constexpr OperationRow<FishManager> kFishManager[] = {
        {"CreateFish", &FishManager::CreateFish},
        {"CountProperFishes", &FishManager::CountProperFishes},
    };
    OperationRegistry::add("FishManager", kFishManager);
    // The diver manager offers a different counter operation from the four species managers below,
    // so a binding cannot be moved between them by changing the class name alone.
    constexpr OperationRow<DiverManager> kDiverManager[] = {
        {"ReduceFishCounterForLevel9", &DiverManager::ReduceFishCounterForLevel9},
    };
    OperationRegistry::add("DiverManager", kDiverManager);
    // Frogs, jellyfish, turtles and whales all register ReduceFishesCounter. The tables stay apart
    // because each is added under its own class name, and each row points to that class's
    // function.
    constexpr OperationRow<FrogManager> kFrogManager[] = {
        {"ReduceFishesCounter", &FrogManager::ReduceFishesCounter}};
    OperationRegistry::add("FrogManager", kFrogManager);
    constexpr OperationRow<JellyManager> kJellyManager[] = {
        {"ReduceFishesCounter", &JellyManager::ReduceFishesCounter}};
    OperationRegistry::add("JellyManager", kJellyManager);
    constexpr OperationRow<TurtleManager> kTurtleManager[] = {
        {"ReduceFishesCounter", &TurtleManager::ReduceFishesCounter}};
    OperationRegistry::add("TurtleManager", kTurtleManager);
    constexpr OperationRow<WhaleManager> kWhaleManager[] = {
        {"ReduceFishesCounter", &WhaleManager::ReduceFishesCounter}};
    OperationRegistry::add("WhaleManager", kWhaleManager);

    constexpr OperationRow<FrogAI> kFrogAI[] = {{"JumpNow", &FrogAI::JumpNow},
                                                {"StopHere", &FrogAI::StopHere}};
    OperationRegistry::add("FrogAI", kFrogAI);
    // WhaleAI has its own MakeOnlyOnceFalse row, separate from the one under WaterPredator.
    constexpr OperationRow<WhaleAI> kWhaleAI[] = {
        {"Damage", &WhaleAI::Damage},
        {"MakeOnlyOnceFalse", &WhaleAI::MakeOnlyOnceFalse},
    };
    OperationRegistry::add("WhaleAI", kWhaleAI);

    // The hit guard is scheduled by the shared hunting rules, under the family's own name.
    constexpr OperationRow<WaterPredator> kWaterPredator[] = {
        {"MakeOnlyOnceFalse", &WaterPredator::MakeOnlyOnceFalse}};
    OperationRegistry::add("WaterPredator", kWaterPredator);
    // Sharks and hostile crocodiles list MakeOnlyOnceFalse again beside the family's entry, so the
    // call can be named by either the concrete class or WaterPredator. LookTowardsTarget and
    // Damage can be named only by the concrete class.
    constexpr OperationRow<SharkAI> kSharkAI[] = {
        {"LookTowardsTarget", &SharkAI::LookTowardsTarget},
        {"Damage", &SharkAI::Damage},
        {"MakeOnlyOnceFalse", &SharkAI::MakeOnlyOnceFalse},
    };
    OperationRegistry::add("SharkAI", kSharkAI);
    constexpr OperationRow<CrocodileAI> kCrocodileAI[] = {
        {"LookTowardsTarget", &CrocodileAI::LookTowardsTarget},
        {"Damage", &CrocodileAI::Damage},
        {"MakeOnlyOnceFalse", &CrocodileAI::MakeOnlyOnceFalse},
    };
    OperationRegistry::add("CrocodileAI", kCrocodileAI);
}

}  // namespace game
