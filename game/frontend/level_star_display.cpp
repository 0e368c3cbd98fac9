/*
 * Looks up the star key for one environment and level, reads the stored count once at start and
 * switches the three star images to match.
 */
#include "game/frontend/level_star_display.h"

#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "game/state/environments.h"

namespace game {

int LevelStarDisplay::earned() const {
    const state::Environment* e = state::environmentFor(env);
    const char* key = e ? e->starKey(level) : nullptr;
    if (!key) return 0;
    const int count = engine::Prefs::getInt(key);
    // A count above 3 gives no stars rather than being cut to 3.
    return count >= 1 && count <= 3 ? count : 0;
}

void LevelStarDisplay::start() {
    const int count = earned();
    // With a count of 2, stars 0 and 1 are enabled and star 2 is disabled, whatever state they had
    // before.
    for (int i = 0; i < 3; ++i)
        if (engine::Image* star = stars[static_cast<size_t>(i)].get()) star->setEnabled(i < count);
}

}  // namespace game
