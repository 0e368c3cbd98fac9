/*
 * Runs the level selection: it opens the buttons of unlocked levels, animates the star of the
 * highest one and loads the chosen level's scene. Progress lives in the preferences, with a
 * current-level and a highest-unlocked key per environment, and `start` brings the second up to
 * the first before opening buttons. `pickLevel` stores the choice, shows the loading canvas and
 * schedules `mc`, which picks the scene from the stored environment. `Bus_Selection` reaches the
 * component through the static `l` to refresh the button groups.
 */
#include "game/frontend/levels.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/process_reset.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/frontend/menu_helpers.h"
#include "game/state/environments.h"
#include "game/contracts/link_settings.h"
#include "game/state/pref_keys.h"
#include "game/state/scene_names.h"

namespace game {

namespace keys = state::keys;
using engine::Prefs;

engine::Ref<Levels> Levels::l;
SNAPMIRE_RESET_WITH_PROCESS(Levels::l);

void Levels::onCreate() {
    // Set at creation so other components can find this one; if several are created, the last one
    // wins.
    l = this;
}

// The steps build on each other: a win has already moved the current level on, step 2 carries that
// to the highest-unlocked key, and step 3 reads that key. If step 3 ran first, a newly won level
// would stay locked until the next start.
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
            // A one-time request to open the water levels on their third page; it is set back to 0
            // so that the next start does not repeat it.
            if (Prefs::getInt(keys::kSelection) == 1) {
                menu::setActive(Pannel1Water, false);
                menu::setActive(Pannel3Water, true);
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
        if (Prefs::getInt(e.highestUnlockedKey) < Prefs::getInt(e.currentLevelKey))
            Prefs::setInt(e.highestUnlockedKey, Prefs::getInt(e.currentLevelKey));
    // 3. Open the buttons up to the highest-unlocked level (Beach, Forest, Jungle, Water).
    openButtons(btn, loc, keys::kLockNumb);
    openButtons(btn1, loc1, keys::kLockNumb1);
    // The key suffixes do not follow the order of these calls: Jungle uses `kLockNumb3` and Water
    // `kLockNumb2`.
    openButtons(Junglebtn, Jungleloc, keys::kLockNumb3);
    openButtons(btn2, loc2, keys::kLockNumb2);
    // 4. Level 1 is always open.
    for (const char* key : {keys::kLockNumb, keys::kLockNumb1, keys::kLockNumb2, keys::kLockNumb3})
        if (Prefs::getInt(key) == 0) Prefs::setInt(key, 1);
}

// The button arrays hold one entry per level from level 2, so a stored value beyond the
// environment's levels opens no more than its own buttons.
void Levels::openButtons(const std::vector<engine::ObjectRef>& buttons,
                         const std::vector<engine::ObjectRef>& locks, const char* highestUnlockedKey) {
    // Level 1 has no entry in these arrays, hence the minus one: a stored 3 opens entries 0 and 1,
    // which are levels 2 and 3. A stored 0 gives -1 and the loop does not run.
    const int open = Prefs::getInt(highestUnlockedKey) - 1;
    for (int i = 0; i < open; ++i) {
        const size_t at = static_cast<size_t>(i);
        // The two arrays may differ in length, so the loop ends only when both are used up, and
        // each is checked again before its own access.
        if (at >= buttons.size() && at >= locks.size()) break;
        if (at < buttons.size())
            if (engine::Object* o = buttons[at].get())
                if (engine::Button* b = o->get<engine::Button>()) b->interactable = true;
        if (at < locks.size()) menu::setActive(locks[at], false);
    }
}

// Runs each frame because the environment can change while the menu is open. It switches on the
// star animator of the highest-unlocked level and leaves alone one that is already enabled.
void Levels::update() {
    const state::Environment* e = state::environmentFor(Prefs::getInt(keys::kEnv));
    if (!e) return;
    const std::vector<engine::ObjectRef>* stars = nullptr;
    switch (e->env) {
        case state::kEnvBeach:
            stars = &LevelStar;
            break;
        case state::kEnvForest:
            stars = &LevelStar1;
            break;
        case state::kEnvWater:
            stars = &LevelStar2;
            break;
        default:
            stars = &LevelStarJungle;
            break;
    }
    // Unlike the button arrays, the star arrays start at level 1, so a stored 3 means entry 2, the
    // star of level 3.
    const int position = Prefs::getInt(e->highestUnlockedKey) - 1;
    // Covers a stored 0, a value beyond the environment's levels and a star array with fewer
    // entries than levels.
    if (position < 0 || position >= e->levelCount || static_cast<size_t>(position) >= stars->size()) return;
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

// Writes the level under the key of `env` but does not store `env` itself. `mc` reads the stored
// environment later, so that must already be set when a level is picked.
void Levels::pickLevel(int env, int level) {
    menu::click(button);
    if (const state::Environment* e = state::environmentFor(env)) Prefs::setInt(e->currentLevelKey, level);
    if (engine::Canvas* canvas = loading.get()) {
        // Both the canvas and its object are switched on, since either one being off would keep
        // the loading screen hidden.
        canvas->setEnabled(true);
        canvas->object().setActive(true);
    }
    // Puts time back to normal speed before the load is scheduled, in case it was slowed or
    // stopped.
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

namespace {
// Turns from page `from` to page `to` when `from` is the page shown.
bool turn(const engine::ObjectRef& from, const engine::ObjectRef& to) {
    // The result tells the caller whether a page was turned, so calls can be chained; on false
    // nothing has changed.
    if (!menu::isActiveSelf(from)) return false;
    menu::setActive(from, false);
    menu::setActive(to, true);
    return true;
}
}  // namespace

void Levels::BechNext() {
    turn(Pannel1Beach, Pannel2Beach);
}

void Levels::BeachPrevious() {
    turn(Pannel2Beach, Pannel1Beach);
}

void Levels::ForestNext() {
    turn(Pannel1Forest, Pannel2Forest);
}

void Levels::ForestPrevious() {
    turn(Pannel2Forest, Pannel1Forest);
}

void Levels::waterNext() {
    // The second turn is tried only if the first did nothing. Otherwise one press on page 1 would
    // show page 2 and at once move on to page 3.
    if (!turn(Pannel1Water, Pannel2Water)) turn(Pannel2Water, Pannel3Water);
}

void Levels::waterPrevious() {
    // From the third page straight back to the first.
    if (!turn(Pannel3Water, Pannel1Water)) turn(Pannel2Water, Pannel1Water);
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
