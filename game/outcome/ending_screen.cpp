/*
 * Puts the panel in its retry state at start by showing one pair of objects and hiding the other;
 * empty references are skipped.
 */
#include "game/outcome/ending_screen.h"

#include "engine/core/object.h"

namespace game {

void EndingScreen::start() {
    auto setActive = [](const engine::ObjectRef& ref, bool on) {
        if (engine::Object* o = ref.get()) o->setActive(on);
    };
    setActive(tryBtn, true);
    setActive(imageFailed, true);
    setActive(nextBtn, false);
    setActive(imageComplete, false);
}

}  // namespace game
