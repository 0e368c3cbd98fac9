/*
 * Polls the sound setting each frame and starts or stops the object's audio source to match, so a
 * change in the menu takes effect without any call to this component.
 */
#include "game/frontend/back_audio.h"

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/prefs/prefs.h"
#include "game/state/pref_keys.h"

namespace game {

void BackAudio::start() {
    au = object().get<engine::AudioSource>();
    au2 = object().get<engine::AudioSource>();
}

void BackAudio::update() {
    // The stored value is 1 for sound off and 0 for sound on; other values leave the source as it
    // is.
    switch (engine::Prefs::getInt(state::keys::kSoundOnOff)) {
        case 1:
            if (engine::AudioSource* a = au.get()) {
                a->playOnAwake = false;
                a->stop();
            }
            if (engine::AudioSource* a = au2.get()) a->stop();
            break;
        case 0:
            if (engine::AudioSource* a = au.get()) {
                a->playOnAwake = true;
                // Playing only when idle keeps a running track from being restarted every frame.
                if (!a->isPlaying()) a->play();
                if (!a->isPlaying())
                    if (engine::AudioSource* b = au2.get()) b->play();
            }
            break;
        default:
            break;
    }
}

}  // namespace game
