/*
 * Runs the main menu from stored preferences. start() seeds them on the first run, copies the
 * volumes to the bars and picks the opening canvases; update() then carries the stored volumes and
 * the coin balance to the listener, the music and the texts every frame. The button operations
 * mostly switch a canvas or panel or write a preference, which update() picks up. Two one-shot
 * flags, one static and one stored, lead to the level selection and are cleared as soon as they
 * have been used.
 */
#include "game/frontend/play_screen.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/operation_registry.h"
#include "engine/kits/app_services/application.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/contracts/ad_manager.h"
#include "game/contracts/level_hand_off.h"
#include "game/contracts/link_settings.h"
#include "game/frontend/menu_helpers.h"
#include "game/state/pref_keys.h"
#include "game/state/wallet.h"

namespace game {

namespace keys = state::keys;
using engine::Prefs;

void PlayScreen::start() {
    // First run: the four settings the rest of the game expects, written once.
    if (Prefs::getInt(keys::kOnlyOnce) == 0) {
        // Once this marker is stored, later starts skip the block, so a volume the player has
        // turned down to 0 is not raised again.
        Prefs::setInt(keys::kOnlyOnce, 1);
        Prefs::setFloat(keys::kSpeakerVolume, 1.f);
        Prefs::setFloat(keys::kMusicVolume, 1.f);
        Prefs::setInt(keys::kMyPlayer, 1);
    }
    // Has to follow the seeding above. The fill is also the value stepBar() starts from, so a bar
    // left unset would make the first step overwrite the stored volume with a wrong one.
    if (engine::Image* bar = SpeakerBar_.get()) bar->setFillAmount(Prefs::getFloat(keys::kSpeakerVolume));
    if (engine::Image* bar = MusicBar_.get()) bar->setFillAmount(Prefs::getFloat(keys::kMusicVolume));
    // Holds only until the first update(), which sets the stored speaker volume.
    if (engine::AudioListener::volume() != 1.f) engine::AudioListener::setVolume(1.f);
    menu::applySoundState();
    showSoundFace();

    // This branch touches the level canvas alone; the start, loading and quit canvases keep the
    // state they already have.
    if (contracts::LevelHandOff::levelbool) {
        menu::setEnabled(LevelCanvas, true);
        menu::setActive(lvlcanvas, true);
        contracts::LevelHandOff::levelbool = false;
    } else {
        menu::setEnabled(LoadingCanvas, false);
        menu::setEnabled(StartCanvas, true);
        menu::setEnabled(LevelCanvas, false);
        menu::setEnabled(QuitCanvas, false);
    }
    // Comes after the choice above so that it wins: with levelbool false and a stored 1, the level
    // canvas is disabled there and enabled again here.
    if (Prefs::getInt(keys::kModeoneselection) == 1) {
        menu::setEnabled(LevelCanvas, true);
        menu::setActive(lvlcanvas, true);
        Prefs::setInt(keys::kModeoneselection, 0);
    }
    contracts::AdManager::request("ShowBannerTopLeft");
    contracts::AdManager::request("ShowBannerTopRight");
}

void PlayScreen::update() {
    const int32_t coins = state::Wallet::balance();
    // The size check lets a shorter list work: with three texts, position 4 is skipped.
    for (size_t i : {size_t{0}, size_t{1}, size_t{2}, size_t{4}})
        if (i < CoinsText_.size()) menu::showNumber(CoinsText_[i].get(), coins);
    engine::AudioListener::setVolume(Prefs::getFloat(keys::kSpeakerVolume));
    if (engine::AudioSource* music = backgroundMusic_.get())
        music->volume = Prefs::getFloat(keys::kMusicVolume);
    // Only ever switches env on; nothing in this class hides it again.
    if (menu::isEnabled(crocodilecancvas)) menu::setActive(env, true);
}

void PlayScreen::play() {
    menu::click(button);
    menu::setEnabled(StartCanvas, false);
    menu::setActive(startcanvas, false);
}

void PlayScreen::TruckbackBtn() {
    menu::click(button);
    menu::setEnabled(StartCanvas, true);
}

void PlayScreen::levelbackBtn() {
    menu::click(button);
    menu::setEnabled(LevelCanvas, false);
}

void PlayScreen::func1() {
    menu::setEnabled(LoadingCanvas, false);
    menu::setEnabled(StartCanvas, true);
}

void PlayScreen::soud() {
    switch (Prefs::getInt(keys::kSoundOnOff)) {
        case 0:
            // The new state is stored before the faces are refreshed, because showSoundFace()
            // reads the preference back.
            Prefs::setInt(keys::kSoundOnOff, 1);
            showSoundFace();
            // Silence comes from pausing, not from a volume of 0, which update() would overwrite
            // in the next frame. Both volume settings survive the switch.
            engine::AudioListener::setPause(true);
            break;
        case 1:
            Prefs::setInt(keys::kSoundOnOff, 0);
            showSoundFace();
            engine::AudioListener::setPause(false);
            break;
        default:
            // A stored value other than 0 or 1 leaves the switch without effect.
            break;
    }
}

// The switch shows the face of the stored state: on for 0, off for 1. Other values match no state,
// so the faces stay as they are.
void PlayScreen::showSoundFace() {
    const int32_t stored = Prefs::getInt(keys::kSoundOnOff);
    if (stored != 0 && stored != 1) return;
    menu::setActive(soundon, stored == 0);
    menu::setActive(soundoff, stored == 1);
}

// One step of a volume bar: the bar moves by a quarter within 0..1, and the stored volume is the
// bar's fill after the step, also when it could not move.
void PlayScreen::stepBar(const engine::Ref<engine::Image>& bar, float step, const char* key) {
    engine::Image* image = bar.get();
    // Without a bar there is no fill to step from, so the stored volume stays unchanged.
    if (!image) return;
    const float fill = image->fillAmount();
    // From a full bar, four minus steps give 0.75, 0.5, 0.25 and 0; a fifth leaves the bar alone
    // and stores 0 again.
    if ((step < 0.f && fill > 0.f) || (step > 0.f && fill < 1.f)) image->setFillAmount(fill + step);
    Prefs::setFloat(key, image->fillAmount());
}

void PlayScreen::SpeakerMinus() {
    menu::click(button);
    stepBar(SpeakerBar_, -kVolumeStep, keys::kSpeakerVolume);
    // Applies the step at once instead of waiting for the next update().
    engine::AudioListener::setVolume(Prefs::getFloat(keys::kSpeakerVolume));
}

void PlayScreen::SpeakerPlus() {
    menu::click(button);
    stepBar(SpeakerBar_, kVolumeStep, keys::kSpeakerVolume);
    engine::AudioListener::setVolume(Prefs::getFloat(keys::kSpeakerVolume));
}

void PlayScreen::MusicMinus() {
    menu::click(button);
    // No direct call to the music source is needed, as update() copies the stored volume to it.
    stepBar(MusicBar_, -kVolumeStep, keys::kMusicVolume);
}

void PlayScreen::MusicPlus() {
    menu::click(button);
    stepBar(MusicBar_, kVolumeStep, keys::kMusicVolume);
}

void PlayScreen::seting() {
    menu::setActive(SettingPanel, true);
    menu::click(button);
}

void PlayScreen::setingback() {
    menu::setActive(SettingPanel, false);
    menu::click(button);
}

void PlayScreen::SettingButton() {
    menu::click(button);
    menu::setActive(SettingPanel_, true);
}

void PlayScreen::BackFromSetting() {
    menu::click(button);
    menu::setActive(SettingPanel_, false);
}

void PlayScreen::quite() {
    menu::click(button);
    menu::setEnabled(QuitCanvas, true);
    // NoBtn() sends the matching hide request, so closing the dialog should go through it and not
    // through the canvas alone.
    contracts::AdManager::request("ShowBannerBottomLeftLarge");
}

void PlayScreen::YesBtn() {
    menu::click(button);
    engine::Application::quit();
}

void PlayScreen::NoBtn() {
    menu::click(button);
    menu::setEnabled(QuitCanvas, false);
    contracts::AdManager::request("HideBannerBottomLeftLarge");
}

void PlayScreen::Rate() {
    menu::click(button);
    contracts::LinkSettings::open("ThisGameStorePage");
}

void PlayScreen::extralink() {
    menu::click(button);
    contracts::LinkSettings::open("ThisGameStorePage");
}

void PlayScreen::MoreGames() {
    menu::click(button);
    contracts::LinkSettings::open("DeveloperPage");
}

void PlayScreen::privacy() {
    menu::click(button);
}

void PlayScreen::ShareButton() {
    menu::click(button);
    // The share component sits on the same object; it is reached by its operation's name.
    for (const auto& c : object().components())
        if (const engine::Operation* op = engine::OperationRegistry::find(*c, "shareText")) {
            engine::OperationRegistry::call(*op, *c);
            return;
        }
}

}  // namespace game
