/*
 * Moves between the menu screens by enabling and disabling their canvases. No variable records the
 * current screen, so each handler must itself switch off the canvases it leaves. Choosing an
 * environment stores it in the preferences, and the `Levels` component reads it back from there to
 * show the matching buttons.
 */
#include "game/frontend/bus_selection.h"

#include "engine/core/object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "game/contracts/crocodile_store.h"
#include "game/frontend/levels.h"
#include "game/frontend/menu_helpers.h"
#include "game/state/environments.h"
#include "game/state/pref_keys.h"

namespace game {

void Bus_Selection::ambience(const engine::ObjectRef& playing) {
    // The wanted ambience is skipped here, so one that is already active is never switched off and
    // on again. Two steps can share a sound: going from the crocodile choice to Forest keeps
    // `Forest_Sound` active throughout.
    for (const engine::ObjectRef* sound : {&oldsound, &Beach_Sound, &Forest_Sound, &UnderWater_Sound})
        if (!(*sound == playing)) menu::setActive(*sound, false);
    menu::setActive(playing, true);
}

// Goes from the start screen to the crocodile choice, with the new crocodiles' buttons disabled
// until an environment says otherwise.
void Bus_Selection::playbtn() {
    if (contracts::CrocodileStore* store = clrchange_.get()) store->DisableNewCrocButtons();
    menu::setEnabled(Envcanvas, false);
    menu::setEnabled(Crocodile, true);
    ambience(Forest_Sound);
    menu::setEnabled(playscreen, false);
}

// Goes from the start screen directly to the environment choice, with the click sound and the main
// menu object hidden; `Envselectionback` shows that object again.
void Bus_Selection::BusSelect() {
    menu::setActive(MAinMenu, false);
    menu::click(button);
    menu::setEnabled(Envcanvas, true);
    menu::setEnabled(playscreen, false);
}

void Bus_Selection::Envselection() {
    menu::setEnabled(playscreen, false);
    menu::setEnabled(Envcanvas, true);
}

void Bus_Selection::crocback() {
    menu::setEnabled(Crocodile, false);
    menu::setEnabled(playscreen, true);
}

void Bus_Selection::crocselect() {
    menu::setEnabled(Crocodile, false);
    menu::setEnabled(Envcanvas, true);
}

// Returns to the start screen and restores its own sound, undoing whichever ambience was chosen on
// the way.
void Bus_Selection::Envselectionback() {
    menu::setEnabled(Envcanvas, false);
    menu::setActive(Beach_Sound, false);
    menu::setActive(Forest_Sound, false);
    menu::setActive(UnderWater_Sound, false);
    menu::setActive(oldsound, true);
    menu::setEnabled(playscreen, true);
    menu::setActive(MAinMenu, true);
}

void Bus_Selection::chooseEnvironment(int env, const engine::ObjectRef& sound) {
    // Must be stored before `envcall` below, which reads this preference to decide which
    // environment's buttons to show.
    engine::Prefs::setInt(state::keys::kEnv, env);
    menu::setEnabled(Envcanvas, false);
    menu::setEnabled(LevelCanvas, true);
    ambience(sound);
    // `Levels::l` is set when a `Levels` component is created; without one the button groups are
    // left as they are.
    if (Levels* levels = Levels::l.get()) levels->envcall();
}

void Bus_Selection::env1() {
    if (contracts::CrocodileStore* store = clrchange_.get()) store->DisableNewCrocButtons();
    chooseEnvironment(state::kEnvBeach, Beach_Sound);
}

void Bus_Selection::env2() {
    if (contracts::CrocodileStore* store = clrchange_.get()) store->DisableNewCrocButtons();
    chooseEnvironment(state::kEnvForest, Forest_Sound);
}

// The water environment is the one that disables the old crocodiles' buttons; the other three
// disable the new ones.
void Bus_Selection::env3() {
    if (contracts::CrocodileStore* store = clrchange_.get()) store->DisableOldCrocButtons();
    chooseEnvironment(state::kEnvWater, UnderWater_Sound);
}

void Bus_Selection::env4() {
    if (contracts::CrocodileStore* store = clrchange_.get()) store->DisableNewCrocButtons();
    chooseEnvironment(state::kEnvJungle, Forest_Sound);
}

// Leads from the level selection to the crocodile choice, not to the environment choice, and
// leaves the ambience playing.
void Bus_Selection::back() {
    menu::setEnabled(LevelCanvas, false);
    menu::setEnabled(playscreen, false);
    menu::setEnabled(Crocodile, true);
}

}  // namespace game
