/*
 * Spawns the level's fish, keeps the count of those still to eat and reports the win. start()
 * fills the pool, releases five fish and writes the bar; update() then refreshes the bar, releases
 * waves on a timer and tests the counters. Eaten prey reaches countEaten(), whose changes the next
 * update() shows and tests. Other managers' counters are only read here, when the win is tested.
 */
#include "game/levels/water/fish_manager.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/kits/path_follower/path_follower.h"
#include "engine/kits/path_follower/waypoint_path.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/contracts/level_result.h"
#include "game/levels/water/species_managers.h"
#include "game/state/environment_progress.h"
#include "game/state/pref_keys.h"

namespace game {

int FishManager::level() {
    return state::EnvironmentProgress::of(state::kEnvWater)->currentLevel();
}

void FishManager::onCreate() {
    // Copied before the other managers raise the counter at their start. With 12 fish and 5 frogs
    // the counter becomes 17 while this stays 12, so fish alone cannot use up the frogs' share.
    MineTotalFishes_ = NumberOfFishesToEat;
}

void FishManager::countEaten() {
    if (MineTotalFishes_ <= 0) return;
    // On level 14 only its own counter falls; MineTotalFishes_ stays as it was and merely has to
    // be above 0.
    if (level() == kLevel14) {
        --Level9Fishes_;
    } else {
        --MineTotalFishes_;
        --NumberOfFishesToEat;
    }
}

int FishManager::shownCount() const {
    return level() == kLevel14 ? Level9Fishes_ : NumberOfFishesToEat;
}

void FishManager::start() {
    fillPool();
    for (int i = 0; i < 5; ++i)
        CreateFish();
    // Five fish appear whatever the roster says. A roster of 12 leaves 7, spawned as waves of 5
    // and 2; a roster of 4 leaves -1, so no wave follows.
    NumberOfFishes_ -= 5;
    const int v = shownCount();
    writeCount(TotalFishes_, v, true);
    writeCount(RemainingFishes_, v, false);
}

// Every fish the roster will spawn (the first five and the waves), for each template, built now
// under an inactive pool object: spawning then only moves a fish out of the pool.
void FishManager::fillPool() {
    if (pool_.get() || Fishes_.empty()) return;
    engine::Object* pool = engine::createObject("FishPool", &object());
    pool->setActive(false);
    pool_ = pool;
    // Each template gets the full number because the random choice could pick the same one each
    // time: a roster of 12 with 3 templates builds 36 fish.
    const size_t total = 5 + static_cast<size_t>(NumberOfFishes_ > 5 ? NumberOfFishes_ - 5 : 0);
    pooled_.assign(Fishes_.size(), {});
    for (size_t t = 0; t < Fishes_.size(); ++t) {
        pooled_[t].reserve(total);
        for (size_t i = 0; i < total; ++i) {
            const FishTemplate& f = Fishes_[t];
            pooled_[t].push_back(engine::instantiate(f.prefab, f.position, f.rotation, pool));
        }
    }
}

size_t FishManager::pooled() const {
    size_t n = 0;
    for (const auto& list : pooled_)
        n += list.size();
    return n;
}

engine::Object* FishManager::takeFromPool(size_t t) {
    std::vector<engine::ObjectRef>& list = pooled_[t];
    // Skips entries whose fish no longer exists.
    while (!list.empty()) {
        engine::Object* fish = list.back().get();
        list.pop_back();
        if (fish) return fish;
    }
    // More fish than the pool was built for (a Wave called from outside): build one now.
    const FishTemplate& f = Fishes_[t];
    return engine::instantiate(f.prefab, f.position, f.rotation, pool_.get() ? pool_.get() : &object());
}

void FishManager::CreateFish() {
    if (Fishes_.empty()) return;
    // Keeps the index valid when a fish is requested before fillPool() has run; takeFromPool()
    // then builds one.
    if (pooled_.size() != Fishes_.size()) pooled_.assign(Fishes_.size(), {});
    const int r = engine::Random::range(0, static_cast<int>(Fishes_.size()));
    engine::Object* fish = takeFromPool(static_cast<size_t>(r));
    const FishTemplate& f = Fishes_[static_cast<size_t>(r)];
    fish->transform().setPosition(f.position);
    fish->transform().setRotation(f.rotation);
    // Leaving the inactive pool brings the fish into play, and as a child of this object it can
    // find this counter when eaten.
    fish->setParent(&object());
    ++count_;
    if (Paths_.empty()) return;
    // The count is raised first, so the first fish takes path 1 and the fifth path 0. The second
    // modulo keeps the index in range with fewer than five paths.
    if (auto* follower = fish->get<engine::PathFollower>())
        follower->setPath(Paths_[static_cast<size_t>(count_ % 5) % Paths_.size()]);
}

void FishManager::Wave(int n) {
    for (int i = 0; i < n; ++i)
        CreateFish();
}

void FishManager::CountProperFishes() {
    if (level() != kLevel14) writeCount(TotalFishes_, NumberOfFishesToEat, true);
}

void FishManager::update() {
    writeCount(RemainingFishes_, shownCount(), false);

    countTime_ += engine::Time::deltaTime();
    if (countTime_ >= DelayTime_NextWave && NumberOfFishes_ > 0) {
        // The clock restarts only when a wave is released.
        countTime_ = 0.f;
        if (NumberOfFishes_ < 5) {
            const int n = NumberOfFishes_;
            NumberOfFishes_ = 0;
            Wave(n);
        } else {
            NumberOfFishes_ -= 5;
            Wave(5);
        }
    }

    if (!winkro && winTest()) {
        // Set before the call, so the win is reported at most once.
        winkro = true;
        if (contracts::LevelResult* result = gp.get()) result->EndCanWin();
    }
}

// The counters the current level must bring to exactly 0. A manager is read only once the counters
// before it have passed, so a level without divers may leave `dm` empty.
bool FishManager::winTest() const {
    const bool fish = NumberOfFishesToEat == 0;
    auto divers = [this] { return dm.get() && dm.get()->NumberofDiversToEat == 0; };
    auto whales = [this] { return wm.get() && wm.get()->NumberofWhalesToEat == 0; };
    auto sharks = [this] { return sm.get() && sm.get()->NumberofSharksToKill == 0; };
    auto jelly = [this] { return jm.get() && jm.get()->NumberofJellyFishesToEat == 0; };
    // A counter whose bit is not set passes unread; one whose bit is set fails if its manager is
    // missing. Fish and sharks together give 1 | 8 = 9, and both must be 0.
    if (winCounters != 0)
        return (!(winCounters & kWinFish) || fish) && (!(winCounters & kWinDivers) || divers()) &&
               (!(winCounters & kWinWhales) || whales()) && (!(winCounters & kWinSharks) || sharks()) &&
               (!(winCounters & kWinJellyfish) || jelly()) &&
               (!(winCounters & kWinOwnCounter) || Level9Fishes_ == 0);
    switch (level()) {
        case 1:
            return fish;
        case 2:
        case 4:
        case 15:
            return fish && divers();
        case 3:
            return divers();
        case 5:
        case 7:
            return fish && whales();
        case 6:
        case 8:
            return fish && sharks();
        case 9:
            return fish && jelly();
        case 10:
            return fish && divers() && whales() && sharks();
        case 11:
        case 13:
            return sharks();
        case 12:
            return fish && divers() && sharks();
        case kLevel14:
            return Level9Fishes_ == 0;
        default:
            // A level number outside the list cannot be won through this fallback.
            return false;
    }
}

}  // namespace game
