#include "game/state/environment_progress.h"

#include "engine/prefs/prefs.h"
#include "game/state/pref_keys.h"

namespace game::state {

using engine::Prefs;

std::optional<EnvironmentProgress> EnvironmentProgress::of(int env) {
    const Environment* e = environmentFor(env);
    return e ? std::optional<EnvironmentProgress>(EnvironmentProgress(*e)) : std::nullopt;
}

std::optional<EnvironmentProgress> EnvironmentProgress::chosen() {
    return of(Prefs::getInt(keys::kEnv));
}

namespace {
// A stored value another build, a tool or a hand edit left out of its range reads as the nearest
// one the environment has, so it can never open a level that does not exist. The stored value
// itself is left alone until the game writes the key for its own reasons.
int clamped(int value, int low, int high) {
    return value < low ? low : value > high ? high : value;
}
}  // namespace

int EnvironmentProgress::currentLevel() const {
    return Prefs::getInt(environment_->currentLevelKey);
}

void EnvironmentProgress::setCurrentLevel(int level) const {
    Prefs::setInt(environment_->currentLevelKey, level);
}

int EnvironmentProgress::highestUnlocked() const {
    return clamped(Prefs::getInt(environment_->highestUnlockedKey), 0, levelCount());
}

void EnvironmentProgress::setHighestUnlocked(int level) const {
    Prefs::setInt(environment_->highestUnlockedKey, level);
}

void EnvironmentProgress::unlockToCurrent() const {
    // Only ever to a level the environment has.
    const int current = clamped(currentLevel(), 0, levelCount());
    if (highestUnlocked() < current) setHighestUnlocked(current);
}

int EnvironmentProgress::stars(int level) const {
    const std::string key = environment_->starKey(level);
    return key.empty() ? 0 : Prefs::getInt(key);
}

void EnvironmentProgress::setStars(int level, int stars) const {
    const std::string key = environment_->starKey(level);
    if (!key.empty()) Prefs::setInt(key, stars);
}

}  // namespace game::state
