/*
 * Puts a null test before each use of a scene reference, so a screen may call these functions with
 * references left unassigned: the setters then do nothing and the queries answer false.
 */
#include "game/frontend/menu_helpers.h"

#include <charconv>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/state/pref_keys.h"

namespace game::menu {

void click(const engine::Ref<engine::AudioSource>& button) {
    if (engine::Prefs::getInt(state::keys::kSoundOnOff) != 0) return;
    if (engine::AudioSource* source = button.get()) source->play();
}

void applySoundState() {
    switch (engine::Prefs::getInt(state::keys::kSoundOnOff)) {
        case 0:
            engine::AudioListener::setPause(false);
            break;
        case 1:
            engine::AudioListener::setPause(true);
            break;
        default:
            break;
    }
}

void showNumber(engine::Text* text, int32_t value) {
    if (!text) return;
    // The longest value, -2147483648, takes 11 characters, so 16 are enough and the conversion
    // cannot fail.
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    text->setText(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

void setEnabled(const engine::Ref<engine::Canvas>& canvas, bool enabled) {
    if (engine::Canvas* c = canvas.get()) c->setEnabled(enabled);
}

bool isEnabled(const engine::Ref<engine::Canvas>& canvas) {
    engine::Canvas* c = canvas.get();
    return c && c->enabled();
}

void setActive(const engine::Ref<engine::Object>& object, bool active) {
    if (engine::Object* o = object.get()) o->setActive(active);
}

// Reads the object's own flag and ignores its parents, so a caller that needs to know whether the
// object is really shown must test activeInHierarchy() as well.
bool isActiveSelf(const engine::Ref<engine::Object>& object) {
    engine::Object* o = object.get();
    return o && o->activeSelf();
}

}  // namespace game::menu
