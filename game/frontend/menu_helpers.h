// The small rules every menu screen shares: the click of a button, the sound state of the
// listener, coin numbers written into texts, and the link addresses of the build.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/ref.h"

namespace engine {
class AudioSource;
class Canvas;
class Object;
class Text;
}  // namespace engine

namespace game::menu {

// Plays the click of a menu button, only while "SoundOnOff" is 0 (sound on).
void click(const engine::Ref<engine::AudioSource>& button);
// "SoundOnOff" 0 unpauses the listener, 1 pauses it; any other value leaves it as it is.
void applySoundState();
// Writes `value` as a decimal number into the text; the steady frame allocates nothing for it.
void showNumber(engine::Text* text, int32_t value);

void setEnabled(const engine::Ref<engine::Canvas>& canvas, bool enabled);
bool isEnabled(const engine::Ref<engine::Canvas>& canvas);
void setActive(const engine::Ref<engine::Object>& object, bool active);
bool isActiveSelf(const engine::Ref<engine::Object>& object);

}  // namespace game::menu
