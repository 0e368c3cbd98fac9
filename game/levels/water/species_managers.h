// The species managers of a Water level's prey roster, one per kind of creature the level holds.
// Each sits above its creatures in the level root, so a creature finds its manager as the nearest
// one among its parents. Frogs, jellyfish, turtles and whales fold their counts into the fish
// counter of the level's FishManager; divers, sharks and hostile crocodiles keep counters and
// target-bar texts of their own.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/levels/water/prey_counter.h"

namespace engine {
class Text;
}

namespace game {

class FishManager;

// Writes a target-bar count into `text`: the number alone, or with `total` "/" and the number. It
// allocates nothing, so the managers can keep their bars current every frame.
void writeCount(const engine::Ref<engine::Text>& text, int value, bool total);

// A bar of its own: the remaining count and "/" + the total.
class DiverManager : public PreyCounter {
  public:
    int NumberofDiversToEat = 0;
    engine::Ref<engine::Text> RemainingDivers_;
    engine::Ref<engine::Text> TotalDivers_;
    engine::Ref<FishManager> fish_;

    void start() override;
    void update() override;
    // A counted diver eaten on level 14: the level-14 counter - 1.
    void ReduceFishCounterForLevel9();
    // A counted diver eaten: the divers counter - 1 (level 14: the level-14 counter).
    void countEaten() override;
};

// The kinds whose counts join the fish counter.
class FoldedSpeciesManager : public PreyCounter {
  public:
    engine::Ref<FishManager> Fish_;

    // Adds this species' count to the fish counter and rewrites the fish bar's total.
    void start() override;
    // One counted creature of the species was eaten or killed: the fish counter (level 14: the
    // level-14 counter) - 1.
    void ReduceFishesCounter();
    // A counted creature of the species eaten: its own counter - 1, then the fish counter.
    void countEaten() override;
    // The species' own counter.
    virtual int& counter() = 0;
};

class FrogManager : public FoldedSpeciesManager {
  public:
    int NumberofFrogsToEat = 0;
    int& counter() override { return NumberofFrogsToEat; }
};

class JellyManager : public FoldedSpeciesManager {
  public:
    int NumberofJellyFishesToEat = 0;
    int& counter() override { return NumberofJellyFishesToEat; }
};

class TurtleManager : public FoldedSpeciesManager {
  public:
    int NumberofTurtlesToEat = 0;
    int& counter() override { return NumberofTurtlesToEat; }
};

class WhaleManager : public FoldedSpeciesManager {
  public:
    int NumberofWhalesToEat = 0;
    int& counter() override { return NumberofWhalesToEat; }
};

class SharkManager : public engine::Component {
  public:
    int NumberofSharksToKill = 0;
    engine::Ref<engine::Text> RemainingSharks_;
    engine::Ref<engine::Text> TotalSharks_;

    void start() override;
    void update() override;
};

class CrocodileAIManager : public engine::Component {
  public:
    int NumberofCrocodilesToKill_ = 0;
    engine::Ref<engine::Text> RemainingCrocs_;
    engine::Ref<engine::Text> TotalCrocs_;

    void start() override;
    void update() override;
};

}  // namespace game
