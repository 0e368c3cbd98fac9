#include "game/frontend/levels.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/process_reset.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/contracts/link_settings.h"
#include "game/frontend/menu_helpers.h"
#include "game/state/environment_progress.h"
#include "game/state/environments.h"
#include "game/state/pref_keys.h"
#include "game/state/scene_names.h"

namespace game {

namespace keys = state::keys;
using engine::Prefs;

engine::Ref<Levels> Levels::l;
SNAPMIRE_RESET_WITH_PROCESS(Levels::l);

namespace {
// The page "selection" opens: the third Water page, which holds the levels from 11 on.
constexpr size_t kSelectionPage = 2;

// Paging, one rule for every environment. Next: the first page shown before the last gives way to
// the page after it. Previous: the last page shown after the first gives way to the first page, so
// from the third Water page previous goes straight back to the first.
void nextPage(const std::vector<engine::ObjectRef>& pages) {
    for (size_t p = 0; p + 1 < pages.size(); ++p)
        if (menu::isActiveSelf(pages[p])) {
            menu::setActive(pages[p], false);
            menu::setActive(pages[p + 1], true);
            return;
        }
}

void previousPage(const std::vector<engine::ObjectRef>& pages) {
    for (size_t p = pages.size(); p-- > 1;)
        if (menu::isActiveSelf(pages[p])) {
            menu::setActive(pages[p], false);
            menu::setActive(pages[0], true);
            return;
        }
}
}  // namespace

void Levels::onCreate() {
    // Set at creation so other components can find this one; if several are created, the last one
    // wins.
    l = this;
}

void Levels::start() {
    // 1. The chosen environment's buttons (roots not named keep the author's state).
    switch (Prefs::getInt(keys::kEnv)) {
        case state::kEnvBeach:
            menu::setActive(ENV1, true);
            break;
        case state::kEnvForest:
            menu::setActive(ENV2, true);
            menu::setActive(ENV3, false);
            menu::setActive(ENV4, false);
            menu::setActive(ENV1, false);
            break;
        case state::kEnvJungle:
            menu::setActive(ENV4, true);
            menu::setActive(ENV2, false);
            menu::setActive(ENV3, false);
            menu::setActive(ENV1, false);
            break;
        case state::kEnvWater:
            if (Prefs::getInt(keys::kSelection) == 1) {
                if (WaterPages.size() > kSelectionPage) {
                    menu::setActive(WaterPages[0], false);
                    menu::setActive(WaterPages[kSelectionPage], true);
                }
                Prefs::setInt(keys::kSelection, 0);
            }
            menu::setActive(ENV3, true);
            menu::setActive(ENV1, false);
            menu::setActive(ENV4, false);
            break;
        default:
            break;
    }
    // 2. A win advanced the current level; the highest-unlocked level follows it, only upwards.
    for (const state::Environment& e : state::environments())
        state::EnvironmentProgress(e).unlockToCurrent();
    // 3. Open the buttons up to the highest-unlocked level (Beach, Forest, Jungle, Water).
    openButtons(btn, loc, state::kEnvBeach);
    openButtons(btn1, loc1, state::kEnvForest);
    openButtons(Junglebtn, Jungleloc, state::kEnvJungle);
    openButtons(btn2, loc2, state::kEnvWater);
    // 4. Level 1 is always open.
    for (const state::Environment& e : state::environments())
        if (state::EnvironmentProgress progress(e); progress.highestUnlocked() == 0)
            progress.setHighestUnlocked(1);
}

// The button arrays hold one entry per level from level 2, so a stored value beyond the
// environment's levels opens no more than its own buttons.
void Levels::openButtons(const std::vector<engine::ObjectRef>& buttons,
                         const std::vector<engine::ObjectRef>& locks, int env) {
    const int open = state::EnvironmentProgress::of(env)->highestUnlocked() - 1;
    for (int i = 0; i < open; ++i) {
        const size_t at = static_cast<size_t>(i);
        if (at >= buttons.size() && at >= locks.size()) break;
        if (at < buttons.size())
            if (engine::Object* o = buttons[at].get())
                if (engine::Button* b = o->get<engine::Button>()) b->interactable = true;
        if (at < locks.size()) menu::setActive(locks[at], false);
    }
}

const std::vector<engine::ObjectRef>* Levels::highlightsOf(int env) const {
    switch (env) {
        case state::kEnvBeach:
            return &LevelStar;
        case state::kEnvForest:
            return &LevelStar1;
        case state::kEnvWater:
            return &LevelStar2;
        default:
            return &LevelStarJungle;
    }
}

void Levels::update() {
    const std::optional<state::EnvironmentProgress> progress = state::EnvironmentProgress::chosen();
    if (!progress) return;
    const std::vector<engine::ObjectRef>* stars = highlightsOf(progress->environment().env);
    // Among the environment's levels only.
    const int position = progress->highestUnlocked() - 1;
    if (position < 0 || position >= progress->levelCount() || static_cast<size_t>(position) >= stars->size())
        return;
    if (engine::Object* o = (*stars)[static_cast<size_t>(position)].get())
        if (engine::Animator* anim = o->get<engine::Animator>(); anim && !anim->enabled())
            anim->setEnabled(true);
}

// Sets all four groups, so the one for the stored environment is shown and the others hidden. Call
// it after storing the environment.
void Levels::envcall() {
    const int env = Prefs::getInt(keys::kEnv);
    menu::setActive(ENV1, env == state::kEnvBeach);
    menu::setActive(ENV2, env == state::kEnvForest);
    menu::setActive(ENV3, env == state::kEnvWater);
    menu::setActive(ENV4, env == state::kEnvJungle);
}

void Levels::pickLevel(int env, int level) {
    menu::click(button);
    if (const auto progress = state::EnvironmentProgress::of(env)) progress->setCurrentLevel(level);
    if (engine::Canvas* canvas = loading.get()) {
        canvas->setEnabled(true);
        canvas->object().setActive(true);
    }
    engine::Time::setTimeScale(1.f);
    invoke("mc", kLoadDelay);
}

// The three help buttons each reset their environment's own preference to 0 and then start its
// level 1 the same way as a level button.
void Levels::Help1() {
    menu::click(button);
    Prefs::setInt(keys::kInsone, 0);
    pickLevel(state::kEnvBeach, 1);
}

void Levels::Help2() {
    menu::click(button);
    Prefs::setInt(keys::kInstwo, 0);
    pickLevel(state::kEnvForest, 1);
}

void Levels::Help3() {
    menu::click(button);
    Prefs::setInt(keys::kInsthree, 0);
    pickLevel(state::kEnvWater, 1);
}

// Beach, Forest and Jungle share the land scene; only Water has its own. Which level is played is
// left to the stored current-level key.
void Levels::mc() {
    engine::Scenes::load(Prefs::getInt(keys::kEnv) == state::kEnvWater ? state::scenes::kWaterLevel
                                                                       : state::scenes::kLandLevel);
}

void Levels::BechNext() {
    nextPage(BeachPages);
}

void Levels::BeachPrevious() {
    previousPage(BeachPages);
}

void Levels::ForestNext() {
    nextPage(ForestPages);
}

void Levels::ForestPrevious() {
    previousPage(ForestPages);
}

void Levels::waterNext() {
    nextPage(WaterPages);
}

void Levels::waterPrevious() {
    previousPage(WaterPages);
}

// The name must match an entry in `LinkSettings::byName`. The result is ignored, so a link that is
// not set up leaves the menu as it was.
void Levels::Ad1() {
    contracts::LinkSettings::open("PromoPage1");
}

void Levels::Ad2() {
    contracts::LinkSettings::open("PromoPage2");
}

void Levels::Ad3() {
    contracts::LinkSettings::open("PromoPage3");
}

}  // namespace game
