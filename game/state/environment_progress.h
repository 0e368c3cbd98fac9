// EnvironmentProgress: the stored progress of one environment, typed: its current level, its highest
// unlocked level and the stars of each level, under the keys the environment names ("LevelNumber2",
// "lockNumb2", "L7MineStar"). Game code reads and writes these keys through it, never through the
// key strings.
//
//   if (auto p = EnvironmentProgress::chosen()) p->setCurrentLevel(3);
#pragma once

#include <optional>

#include "game/state/environments.h"

namespace game::state {

class EnvironmentProgress {
  public:
    explicit EnvironmentProgress(const Environment& environment) : environment_(&environment) {}
    // The progress of an "env" value; nothing outside 1 to 4.
    static std::optional<EnvironmentProgress> of(int env);
    // The progress of the environment the stored "env" names.
    static std::optional<EnvironmentProgress> chosen();

    const Environment& environment() const { return *environment_; }
    int levelCount() const { return environment_->levelCount(); }
    bool isLastLevel(int level) const { return level == levelCount(); }

    // The level picked last or being played, counted from 1 (0 before any), as stored: a level
    // scene shows no level for a value outside 1 to levelCount().
    int currentLevel() const;
    void setCurrentLevel(int level) const;
    // The highest level whose button is open (0 before the level selection first started), read
    // within 0 to levelCount(): a stored value outside reads as the nearest one inside.
    int highestUnlocked() const;
    void setHighestUnlocked(int level) const;
    // Raises the highest unlocked level to the current level, taken within 0 to levelCount() (a
    // current level stored beyond the last level opens the last); never lowers it.
    void unlockToCurrent() const;
    // Whether the environment keeps stars (Jungle does not), and the stars of the last win of
    // `level` (0 for none, or for a level out of range).
    bool keepsStars() const { return environment_->starSuffix != nullptr; }
    int stars(int level) const;
    // Writes the stars of a win of `level`; nothing for a level out of range or without stars.
    void setStars(int level, int stars) const;

  private:
    const Environment* environment_;
};

}  // namespace game::state
