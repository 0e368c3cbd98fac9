/*
 * Keeps the prey counts of a Water level and writes its target bars. An eaten prey reaches
 * countEaten() on its manager, which lowers the manager's own counter, one in FishManager, or
 * both, depending on species and level. Sharks and hostile crocodiles only have their counters
 * displayed here.
 */
#include "game/levels/water/species_managers.h"

#include <cstdio>
#include <string_view>

#include "engine/ui/text.h"
#include "game/levels/water/fish_manager.h"

namespace game {

void writeCount(const engine::Ref<engine::Text>& text, int value, bool total) {
    engine::Text* t = text.get();
    if (!t) return;
    // A 32-bit value with its slash fits the small-string buffer: no allocation.
    char buffer[16];
    // The longest output, "/-2147483648", takes 12 characters and a terminator, so nothing is cut
    // and n is the real length.
    int n = std::snprintf(buffer, sizeof buffer, total ? "/%d" : "%d", value);
    t->setText(std::string_view(buffer, static_cast<size_t>(n)));
}

void DiverManager::start() {
    writeCount(RemainingDivers_, NumberofDiversToEat, false);
    // Written only at the start, so it keeps the initial count while the remaining number falls.
    writeCount(TotalDivers_, NumberofDiversToEat, true);
}

void DiverManager::update() {
    writeCount(RemainingDivers_, NumberofDiversToEat, false);
}

void DiverManager::ReduceFishCounterForLevel9() {
    if (FishManager* f = fish_.get()) --f->Level9Fishes_;
}

void DiverManager::countEaten() {
    // On level 14 the divers' own counter stays as it is, and so does their bar.
    if (FishManager::level() == FishManager::kLevel14)
        ReduceFishCounterForLevel9();
    else
        --NumberofDiversToEat;
}

void FoldedSpeciesManager::start() {
    if (FishManager* f = Fish_.get()) {
        f->NumberOfFishesToEat += counter();
        // Has to follow the addition, so that the rewritten total includes this species.
        f->CountProperFishes();
    }
}

void FoldedSpeciesManager::ReduceFishesCounter() {
    FishManager* f = Fish_.get();
    if (!f) return;
    if (FishManager::level() == FishManager::kLevel14)
        --f->Level9Fishes_;
    else
        --f->NumberOfFishesToEat;
}

void FoldedSpeciesManager::countEaten() {
    --counter();
    ReduceFishesCounter();
}

void SharkManager::start() {
    writeCount(RemainingSharks_, NumberofSharksToKill, false);
    writeCount(TotalSharks_, NumberofSharksToKill, true);
}

void SharkManager::update() {
    writeCount(RemainingSharks_, NumberofSharksToKill, false);
}

void CrocodileAIManager::start() {
    writeCount(RemainingCrocs_, NumberofCrocodilesToKill_, false);
    writeCount(TotalCrocs_, NumberofCrocodilesToKill_, true);
}

void CrocodileAIManager::update() {
    writeCount(RemainingCrocs_, NumberofCrocodilesToKill_, false);
}

}  // namespace game
