#include "game/frontend/vibration_switch.h"

#include "engine/core/object.h"
#include "engine/input/vibration.h"
#include "engine/prefs/prefs.h"
#include "game/state/pref_keys.h"

namespace game {

namespace keys = state::keys;

void VibrationSwitch::start() {
    showFaces();
}

void VibrationSwitch::toggle() {
    // Any stored value but 1 reads as on, so a stray value still leaves the player a working switch.
    const bool wasOff = engine::Prefs::getInt(keys::kVibrationOff) == 1;
    engine::Prefs::setInt(keys::kVibrationOff, wasOff ? 0 : 1);
    if (wasOff) engine::Vibration::pulse(0.5f, 0.1f);
    showFaces();
}

void VibrationSwitch::showFaces() {
    const bool vibrate = engine::Prefs::getInt(keys::kVibrationOff) != 1;
    if (engine::Object* o = on.get()) o->setActive(vibrate);
    if (engine::Object* o = off.get()) o->setActive(!vibrate);
}

}  // namespace game
