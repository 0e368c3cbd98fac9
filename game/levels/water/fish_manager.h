// FishManager: the prey roster of one Water level. It holds the level's fish counter (which the
// frog, turtle, jellyfish and whale managers add their own counts into), shows it on the fish bar,
// spawns the level's fish in waves along five authored paths, and tells the level result once that
// the level is won when every counter the level cares about is 0.
//
// Spawned fish come from a pool built when the roster starts, so a wave costs no allocation.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/state_hash.h"
#include "engine/core/world.h"
#include "game/levels/water/prey_counter.h"

namespace engine {
class Text;
class WaypointPath;
}  // namespace engine

namespace game {

namespace contracts {
class LevelResult;
}

class DiverManager;
class WhaleManager;
class SharkManager;
class JellyManager;

class FishManager : public PreyCounter {
  public:
    // A fish template: the recipe of the fish and where its copies appear.
    struct FishTemplate {
        engine::Prefab prefab;
        engine::Vec3 position{0.f};
        engine::Quat rotation{1.f, 0.f, 0.f, 0.f};
    };

    // ---- Set by the scene author.
    std::vector<FishTemplate> Fishes_;
    // At least five; the spawned fish take entries 1, 2, 3, 4, 0, 1, ... in turn.
    std::vector<engine::Ref<engine::WaypointPath>> Paths_;
    // Fish still to spawn.
    int NumberOfFishes_ = 4;
    // Water level 14's counter.
    int Level9Fishes_ = 10;
    // How many fish may still lower the fish counter; copied from NumberOfFishesToEat on creation.
    int MineTotalFishes_ = 0;
    int count_ = 0;
    float countTime_ = 0.f;
    float DelayTime_NextWave = 10.f;
    // The fish counter: fish to eat, raised by the other species managers at their start.
    int NumberOfFishesToEat = 0;
    engine::Ref<engine::Text> TotalFishes_;
    engine::Ref<engine::Text> RemainingFishes_;
    engine::Ref<contracts::LevelResult> gp;
    engine::Ref<DiverManager> dm;
    engine::Ref<WhaleManager> wm;
    engine::Ref<SharkManager> sm;
    engine::Ref<JellyManager> jm;
    // The win has been reported.
    bool winkro = false;

    void onCreate() override;
    void start() override;
    void update() override;

    // Spawns one fish from a random template onto the next path.
    void CreateFish();
    // Spawns `n` fish.
    void Wave(int n);
    // Rewrites the fish bar's total from the fish counter (not on level 14).
    void CountProperFishes();
    // A counted fish eaten: while fish may still count, the fish counter and MineTotalFishes_ - 1
    // (level 14: the level-14 counter).
    void countEaten() override;

    // The value the fish bar shows: Level9Fishes_ on level 14, the fish counter elsewhere.
    // The counters, the wave clock and the win flag, for a replay's comparison.
    void checksum(engine::StateHash& h) const override {
        for (int v : {NumberOfFishes_, MineTotalFishes_, count_, NumberOfFishesToEat})
            h.add(static_cast<int32_t>(v));
        h.add(countTime_);
        h.add(winkro);
    }
    int shownCount() const;
    // The Water level being played ("LevelNumber2").
    static int level();
    // Fish built for the pool and not yet spawned.
    size_t pooled() const;

    // The level with its own counter.
    static constexpr int kLevel14 = 14;

    // The counters a level must bring to 0 to be won, as its record names them ("wonWhen").
    enum WinCounter : unsigned {
        kWinFish = 1u << 0,
        kWinDivers = 1u << 1,
        kWinWhales = 1u << 2,
        kWinSharks = 1u << 3,
        kWinJellyfish = 1u << 4,
        kWinOwnCounter = 1u << 5,  // level 14's own counter
    };
    // Set by the level's roster; 0 (a manager put together by hand) falls back to the counters of the
    // shipped level with the stored number.
    unsigned winCounters = 0;

  private:
    bool winTest() const;
    void fillPool();
    engine::Object* takeFromPool(size_t templateIndex);

    engine::ObjectRef pool_;
    std::vector<std::vector<engine::ObjectRef>> pooled_;  // per template, ready to spawn
};

}  // namespace game
