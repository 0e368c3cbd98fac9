/*
 * Flushes the installed store at each engine callback; at scene unload the flush comes first, so
 * that makeDurable covers the latest writes.
 */
#include "engine/prefs/prefs_system.h"

#include "engine/prefs/prefs.h"

namespace engine {

PrefsSystem::~PrefsSystem() {
    Prefs::flush();
}

void PrefsSystem::sceneUnloading() {
    Prefs::flush();
    Prefs::store().makeDurable();
}

void PrefsSystem::endOfFrame() {
    Prefs::flush();
}

}  // namespace engine
