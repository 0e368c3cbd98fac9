/*
 * Shows or hides three hint objects according to ins, a flag shared by the whole process. While it
 * is false, update() shows all three again on each frame; cli() hides them and sets it.
 */
#include "game/levels/water/instructionscript.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/process_reset.h"
#include "engine/prefs/prefs.h"
#include "game/state/environment_progress.h"
#include "game/state/pref_keys.h"

namespace game {

bool instructionscript::ins = false;
engine::Ref<instructionscript> instructionscript::inn;

SNAPMIRE_RESET_WITH_PROCESS(instructionscript::ins, instructionscript::inn);

void instructionscript::show(bool h0, bool h1, bool h2) {
    const bool on[3] = {h0, h1, h2};
    for (size_t i = 0; i < a.size(); ++i)
        if (engine::Object* o = a[i].get()) o->setActive(on[i]);
}

void instructionscript::start() {
    inn = this;
    // Cleared before the test below, so a level 3 start keeps the hints visible.
    if (state::EnvironmentProgress::of(state::kEnvBeach)->currentLevel() == 3) ins = false;
    if (ins) show(false, false, false);
}

void instructionscript::update() {
    if (!ins) show(true, true, true);
}

void instructionscript::cli() {
    show(false, false, false);
    ins = true;
}

void instructionscript::cli11() {
    // Lasts only once ins is true; otherwise update() shows the third hint again.
    show(true, true, false);
}

}  // namespace game
