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

int EnvironmentProgress::currentLevel() const {
    return Prefs::getInt(environment_->currentLevelKey);
}

void EnvironmentProgress::setCurrentLevel(int level) const {
    Prefs::setInt(environment_->currentLevelKey, level);
}

int EnvironmentProgress::highestUnlocked() const {
    return Prefs::getInt(environment_->highestUnlockedKey);
}

void EnvironmentProgress::setHighestUnlocked(int level) const {
    Prefs::setInt(environment_->highestUnlockedKey, level);
}

void EnvironmentProgress::unlockToCurrent() const {
    const int current = currentLevel();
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
