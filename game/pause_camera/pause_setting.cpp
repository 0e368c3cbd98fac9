/*
 * Handles the pause, settings and leave buttons of a level, and hands a finished level to the
 * reward scene. Pausing takes two steps: pause shows a loading panel and an ad, and pausead,
 * invoked after a delay, changes the time scale and opens the menu. The exits set the time scale
 * back to 1, because it is global and would otherwise carry over into the next scene. A finished
 * level enters through continwin or continfal, which record the result in winsc before loading the
 * reward scene.
 */
#include "game/pause_camera/pause_setting.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "game/contracts/ad_placement.h"
#include "game/contracts/link_settings.h"
#include "game/state/environment_progress.h"
#include "game/state/environments.h"
#include "game/state/pref_keys.h"
#include "game/state/scene_names.h"

namespace game {

namespace keys = state::keys;
using engine::AudioListener;
using engine::Time;

namespace {
// An unset reference is skipped, so a scene may leave out panels it does not have.
void setActive(const engine::ObjectRef& ref, bool on) {
    if (engine::Object* o = ref.get()) o->setActive(on);
}
void enableCanvas(const engine::Ref<engine::Canvas>& ref, bool on) {
    if (engine::Canvas* c = ref.get()) c->setEnabled(on);
}
bool soundOn() {
    return engine::Prefs::getInt(keys::kSoundOnOff) == 0;
}
}  // namespace

void PauseSetting::click() {
    if (!soundOn()) return;
    if (engine::AudioSource* s = button.get()) s->play();
}

void PauseSetting::applySoundState() {
    // Values other than 0 and 1 leave the listener as it was.
    int sound = engine::Prefs::getInt(keys::kSoundOnOff);
    if (sound == 0) AudioListener::setPause(false);
    if (sound == 1) AudioListener::setPause(true);
}

void PauseSetting::hideLargeBanner() {
    if (contracts::AdPlacement* ads = contracts::AdPlacement::instance()) ads->HideBannerBottomLeftLarge();
}

void PauseSetting::start() {
    AudioListener::setVolume(1.f);
    applySoundState();
}

void PauseSetting::setting() {
    engine::Object* s = settin.get();
    // Only the first panel's state decides, and the second follows it, so the two end up alike
    // even if they had drifted apart.
    if (s && s->activeInHierarchy()) {
        setActive(settin, false);
        setActive(settin2, false);
    } else {
        setActive(settin, true);
        setActive(settin2, true);
    }
}

void PauseSetting::settingback() {
    setActive(settin, false);
    Time::setTimeScale(1.f);
}

void PauseSetting::pause() {
    click();
    enableCanvas(Endcanvas, true);
    setActive(loading, true);
    // The method is named by text, so renaming pausead means changing this string too. Until it
    // runs, the time scale is untouched.
    invoke("pausead", kPauseDelay);
    if (contracts::AdPlacement* ads = contracts::AdPlacement::instance()) ads->ShowInterstitialAd();
}

void PauseSetting::pausead() {
    Time::setTimeScale(kPausedTimeScale);
    enableCanvas(pauseCanvas, true);
    enableCanvas(Endcanvas, false);
    setActive(loading, false);
    if (contracts::AdPlacement* ads = contracts::AdPlacement::instance()) ads->ShowBannerBottomLeftLarge();
}

void PauseSetting::Resume() {
    Time::setTimeScale(1.f);
    // Takes the listener out of its pause, when sound is on, before the click is played.
    applySoundState();
    click();
    AudioListener::setVolume(1.f);
    Time::setTimeScale(1.f);
    enableCanvas(pauseCanvas, false);
    hideLargeBanner();
}

void PauseSetting::Restart() {
    Time::setTimeScale(1.f);
    click();
    AudioListener::setVolume(1.f);
    Time::setTimeScale(1.f);
    engine::Scenes::load(engine::Scenes::activeIndex());
    applySoundState();
    hideLargeBanner();
}

void PauseSetting::Restart1() {
    hideLargeBanner();
    applySoundState();
    click();
    AudioListener::setVolume(1.f);
    Time::setTimeScale(1.f);
    const state::EnvironmentProgress beach = *state::EnvironmentProgress::of(state::kEnvBeach);
    // Steps the stored Beach level back by one before the reload, so a stored 5 becomes 4.
    beach.setCurrentLevel(beach.currentLevel() - 1);
    engine::Scenes::load(engine::Scenes::activeIndex());
}

void PauseSetting::time12() {
    Time::setTimeScale(1.f);
}

void PauseSetting::NextButton() {
    Time::setTimeScale(1.f);
    engine::Scenes::load(state::scenes::kMainMenu);
    // Raises the flag the main menu reads when it starts, so that it opens on the level selection.
    levelbool = true;
    if (soundOn()) {
        click();
        AudioListener::setVolume(1.f);
    }
    hideLargeBanner();
}

void PauseSetting::continwin() {
    // Set before the load, since the reward scene tells a win from a loss by this flag.
    winsc = true;
    scene1();
}

void PauseSetting::continfal() {
    // A loss sets the current level of a neighbouring environment back to 0 (the level selection
    // opens it from its highest-unlocked key again); Water writes nothing.
    switch (engine::Prefs::getInt(keys::kEnv)) {
        case state::kEnvBeach:
            state::EnvironmentProgress::of(state::kEnvForest)->setCurrentLevel(0);
            break;
        // The one environment that clears its own key; Beach and Forest clear each other's.
        case state::kEnvJungle:
            state::EnvironmentProgress::of(state::kEnvJungle)->setCurrentLevel(0);
            break;
        case state::kEnvForest:
            state::EnvironmentProgress::of(state::kEnvBeach)->setCurrentLevel(0);
            break;
        default:
            break;
    }
    winsc = false;
    scene1();
}

void PauseSetting::scene1() {
    engine::Scenes::load(state::scenes::kReward);
}

void PauseSetting::MainMenu() {
    Time::setTimeScale(1.f);
    if (soundOn()) {
        click();
        AudioListener::setVolume(1.f);
    }
    Time::setTimeScale(1.f);
    // Goes through the loading scene, whereas YesBtn and NextButton load the main menu directly.
    engine::Scenes::load(state::scenes::kLoading);
    engine::Log::info("Loading active howa hn");
    hideLargeBanner();
}

void PauseSetting::YesBtn() {
    click();
    Time::setTimeScale(1.f);
    engine::Scenes::load(state::scenes::kMainMenu);
    AudioListener::setVolume(1.f);
}

// Stays in the level and only restores sound and time; it hides no panel itself.
void PauseSetting::NoBtn() {
    click();
    AudioListener::setVolume(1.f);
    Time::setTimeScale(1.f);
}

void PauseSetting::RateUSButton() {
    // The argument is a link name, so the address itself is kept in LinkSettings.
    contracts::LinkSettings::open("ThisGameStorePage");
}

}  // namespace game
