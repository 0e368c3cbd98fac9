/*
 * Turns a level's stored star count into three images switched on or off, once at start.
 */
#include "game/frontend/level_star_display.h"

#include "engine/ui/image.h"
#include "game/state/environment_progress.h"

namespace game {

int LevelStarDisplay::earned() const {
    const std::optional<state::EnvironmentProgress> progress = state::EnvironmentProgress::of(env);
    const int count = progress ? progress->stars(level) : 0;
    return count >= 1 && count <= 3 ? count : 0;
}

void LevelStarDisplay::start() {
    const int count = earned();
    // A count of 2 enables images 0 and 1 and disables image 2.
    for (int i = 0; i < 3; ++i)
        if (engine::Image* star = stars[static_cast<size_t>(i)].get()) star->setEnabled(i < count);
}

}  // namespace game
