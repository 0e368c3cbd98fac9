/*
 * Each update recomputes ownership from the stored preferences and makes the mark's active state
 * match.
 */
#include "game/store/owned_mark.h"

#include "engine/core/object.h"
#include "engine/prefs/prefs.h"
#include "game/state/pref_keys.h"

namespace game {

bool OwnedMark::owned() const {
    // Scheme 3 of crocodile 2, for example, asks for crocColorKey(2, 2).
    const char* key =
        scheme == 1 ? state::keys::crocodileKey(crocodile) : state::keys::crocColorKey(crocodile, scheme - 1);
    if (scheme == 1 && crocodile == 1) return true;
    return key && engine::Prefs::getInt(key) == 1;
}

void OwnedMark::update() {
    engine::Object* o = mark.get();
    if (!o) return;
    const bool show = owned();
    // Calls setActive only on a change.
    if (o->activeSelf() != show) o->setActive(show);
}

}  // namespace game
