/*
 * Runs the reward screen that follows a level: it picks the win or the loss branch once, counts
 * the reward up in small repeated steps, then swaps the counting loop for an end sound and shows
 * the stored balance. `start` schedules one panel method, which fixes the targets and starts its
 * repeating step; the end of that count leads through `SomeDelay` or `SomeDelay2` to the coin
 * burst. Both branches share the counters, `ItemAnim_` and `onlyOnce_`, so only one may run per
 * instance. Buttons that change the stored level or environment write it before the scene load
 * that depends on it.
 */
#include "game/outcome/finalscene.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/animation/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/contracts/ad_manager.h"
#include "game/contracts/level_hand_off.h"
#include "game/contracts/link_settings.h"
#include "game/state/environments.h"
#include "game/state/pref_keys.h"
#include "game/state/scene_names.h"
#include "game/state/wallet.h"

namespace game {

namespace keys = state::keys;
using engine::Prefs;

namespace {

void setActive(const engine::ObjectRef& o, bool active) {
    if (engine::Object* object = o.get()) object->setActive(active);
}

void enable(const engine::Ref<engine::AudioSource>& source) {
    if (engine::AudioSource* s = source.get()) s->setEnabled(true);
}

void show(const engine::Ref<engine::Text>& text, int64_t value) {
    engine::Text* t = text.get();
    if (!t) return;
    // 24 characters hold every int64_t, since the longest, the minimum with its sign, takes 20;
    // the conversion cannot fail. No terminating zero is written, so the length has to come from
    // `end`.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    t->setText(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

void trigger(const engine::Ref<engine::Animator>& anim, const char* name) {
    if (engine::Animator* a = anim.get()) a->setTrigger(name);
}

// The click plays only while sound is on.
void click(const engine::Ref<engine::AudioSource>& button) {
    if (Prefs::getInt(keys::kSoundOnOff) != 0) return;
    if (engine::AudioSource* s = button.get()) s->play();
}

// 0 means sound on and 1 means off; a different stored value leaves the listener's pause state as
// it was.
void applySoundState() {
    const int sound = Prefs::getInt(keys::kSoundOnOff);
    if (sound == 0) engine::AudioListener::setPause(false);
    if (sound == 1) engine::AudioListener::setPause(true);
}

// A stored pair whose sum leaves the 32-bit range counts up to the range's end.
int32_t clampedSum(int64_t a, int64_t b) {
    // The operands are already 64-bit, so two 32-bit rewards add without overflow before the
    // clamp: 2147483647 + 1 gives 2147483647.
    return static_cast<int32_t>(
        std::clamp<int64_t>(a + b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

void finalscene::start() {
    // The level result silenced the listener for its end panel.
    engine::AudioListener::setVolume(Prefs::getFloat(keys::kSpeakerVolume));
    if (engine::AudioSource* s = source_.get()) {
        s->setClip(clips_[0]);
        s->play();
    }
    setActive(LoadingPanel_, true);
    // The loading panel covers the wait, 1.5 s before a win and 1 s before a loss. Calls are
    // scheduled by name, so a method and its string have to be renamed together.
    if (contracts::LevelHandOff::winsc)
        invoke("krowinyr", kWinPanelDelay);
    else
        invoke("krolossyr", kLossPanelDelay);
    contracts::AdManager::request("ShowInterstitialAd");
}

// Takes 64 bits because the balance minus the reward can leave the 32-bit range. With `Coins_`
// empty nothing is shown.
void finalscene::showBalance(int64_t value) {
    if (!Coins_.empty()) show(Coins_[0], value);
}

void finalscene::krowinyr() {
    setActive(LoadingPanel_, false);
    setActive(winpanel, true);
    enable(LevelCompleteSource_);
    // With a level reward of 120, an item reward of 30 and a stored balance of 500, the count
    // stands for 150: 350 is shown now, and 500 once `CoinsGroupParticle2` runs.
    initialVal_of_Coins = clampedSum(state::Wallet::levelReward(), state::Wallet::itemReward());
    // The balance before the count: what the count is about to add is taken off the stored one.
    showBalance(int64_t{state::Wallet::balance()} - initialVal_of_Coins);
    LevelAnim_ = animators_[0];
    ItemAnim_ = animators_[1];
    invoke("InstantiateParticle", kCelebrationDelay);
    // The row targets are copied here, but `NextFrame2` reads the wallet again at each step for
    // the total, so the rewards must stay unchanged until the count ends.
    InitVal2_ = state::Wallet::levelReward();
    InitVal3_ = state::Wallet::itemReward();
    invokeRepeating("NextFrame2", 0.f, kWinStep);
}

// One step of the win count. With level reward 5 and item reward 1 the total is 6: steps 1 and 2
// show two units each (0 and 1, then 2 and 3), steps 3 to 5 show 4, 5 and 6, and step 6 finds
// `Initval_` at 7 and ends the count, just as the level row reaches 5.
void finalscene::NextFrame2() {
    const int32_t total = clampedSum(state::Wallet::levelReward(), state::Wallet::itemReward());
    const int32_t items = state::Wallet::itemReward();
    if (counter1_ <= InitVal2_) show(LevelReward_Win_, counter1_++);
    if (counter2_ <= InitVal3_) show(ItemReward_Win_, counter2_++);
    // The repeating call is not cancelled, so later steps come through here again and schedule
    // `SomeDelay` anew; `onlyOnce_` lets only the first of those calls act.
    if (Initval_ > total) {
        trigger(LevelAnim_, "End");
        invoke("SomeDelay", kEndDelay);
        return;
    }
    show(TotalReward_Win_, Initval_++);
    // While the item row is still counting the total takes a second unit, but never past the
    // total: with an item reward at least the level reward the second unit would end one over it.
    if (InitVal4_ > items) {
        trigger(ItemAnim_, "End");
        setActive(particleCoins_[1], false);
    } else {
        if (Initval_ <= total) show(TotalReward_Win_, Initval_++);
        ++InitVal4_;
    }
}

// A loss has a single amount, `levelEarnings`, which is counted in the item row and in the total
// while the level row stays at 0.
void finalscene::krolossyr() {
    setActive(LoadingPanel_, false);
    enable(LevelFailSource_);
    initialVal_of_Coins = state::Wallet::levelEarnings();
    showBalance(int64_t{state::Wallet::balance()} - initialVal_of_Coins);
    setActive(particleCoins_[0], false);
    // `ItemAnim_` is pointed at the loss panel's row, so `NextFrame` can trigger the same member
    // that the win count uses for its own.
    ItemAnim_ = animators_[2];
    invoke("InstantiateParticle", kCelebrationDelay);
    setActive(losepanel, true);
    if (engine::Text* t = LevelReward_Loose_.get()) t->setText("0");
    InitVal2_ = state::Wallet::levelEarnings();
    invokeRepeating("NextFrame", 0.f, kLossStep);
}

// Row and total move together, one unit a step: earnings of 2 show 0, 1 and 2, and the fourth step
// ends the count. Earnings of 0 still show one 0 first.
void finalscene::NextFrame() {
    const int32_t earned = state::Wallet::levelEarnings();
    if (counter1_ <= InitVal2_) show(ItemReward_Loose_, counter1_++);
    if (Initval_ > earned) {
        trigger(ItemAnim_, "End");
        invoke("SomeDelay2", kEndDelay);
        return;
    }
    show(TotalReward_Loose_, Initval_++);
}

void finalscene::SomeDelay() {
    if (onlyOnce_) return;
    // Set before the work, so the calls still queued neither restart the end sound nor schedule a
    // second coin burst.
    onlyOnce_ = true;
    setActive(particleCoins_[0], false);
    if (engine::AudioSource* s = source_.get()) {
        s->loop = false;
        s->setClip(clips_[1]);
        s->play();
    }
    if (engine::Animator* a = CoinsGroupAnimLC_.get()) a->setEnabled(true);
    invoke("CoinsGroupParticle2", kBalanceDelay);
}

void finalscene::SomeDelay2() {
    if (onlyOnce_) return;
    onlyOnce_ = true;
    // `krolossyr` already switched stream 0 off, which leaves stream 1 to stop here.
    setActive(particleCoins_[1], false);
    if (engine::AudioSource* s = source_.get()) {
        s->loop = false;
        s->setClip(clips_[1]);
        s->play();
    }
    if (engine::Animator* a = CoinsGroupAnimLF_.get()) a->setEnabled(true);
    invoke("CoinsGroupParticle", kBalanceDelay);
}

// Spawns the effect at the marker's position and rotation and removes it after 2 s; a missing
// marker or an unset prefab means no effect.
void finalscene::burst(const engine::Prefab& prefab, const engine::ObjectRef& at) {
    engine::Object* place = at.get();
    if (!place || !prefab.build) return;
    engine::Object* made =
        engine::instantiate(prefab, place->transform().position(), place->transform().rotation());
    engine::destroy(made, kBurstSeconds);
}

void finalscene::CoinsGroupParticle2() {
    showBalance(state::Wallet::balance());
    burst(CoinsGroupParticle_, CoinsPos_);
}

void finalscene::CoinsGroupParticle() {
    showBalance(state::Wallet::balance());
    burst(CoinsGroupParticle_, CoinsPos_);
}

void finalscene::InstantiateParticle() {
    burst(CelebrationParticle_, gameoverPos_);
}

// The flag decides whether the pause state is applied before or after the click. In both orders
// the volume ends at 1, replacing the stored speaker volume that `start` applied.
void finalscene::replayPrefix(bool soundStateFirst) {
    engine::Time::setTimeScale(1.f);
    if (soundStateFirst) applySoundState();
    click(button);
    engine::AudioListener::setVolume(1.f);
    engine::Time::setTimeScale(1.f);
    if (!soundStateFirst) applySoundState();
}

void finalscene::Restart() {
    replayPrefix(false);
    setActive(LoadingPanel_, true);
    // Only Jungle steps its current level back; the others replay the level their key names.
    if (Prefs::getInt(keys::kEnv) == state::kEnvJungle) {
        const int32_t level = Prefs::getInt(keys::kLevelNumber3);
        // Level 5 becomes 4, while 2 and anything lower become 1, so the key never names a level
        // below the first.
        Prefs::setInt(keys::kLevelNumber3, level >= 2 ? level - 1 : 1);
    }
    invoke("ActiveLevelAgain", kReplayDelay);
}

void finalscene::Restart1() {
    replayPrefix(true);
    // A win already advanced the current level; one back replays the level just played.
    if (const state::Environment* e = state::environmentFor(Prefs::getInt(keys::kEnv))) {
        const int32_t level = Prefs::getInt(e->currentLevelKey);
        Prefs::setInt(e->currentLevelKey, level >= 2 ? level - 1 : 1);
    }
    setActive(LoadingPanel_, true);
    invoke("ActiveLevelAgain", kReplayDelay);
}

void finalscene::ActiveLevelAgain() {
    // Water has its own level scene and every other environment value loads the shared land scene.
    // The level key must be written by now, as this runs after the replay delay.
    engine::Scenes::load(Prefs::getInt(keys::kEnv) == state::kEnvWater ? state::scenes::kWaterLevel
                                                                       : state::scenes::kLandLevel);
}

void finalscene::NextButton() {
    engine::Time::setTimeScale(1.f);
    setActive(LoadingPanel_, true);
    // The menu opens on the level selection; after the last level of Beach or Forest it moves on
    // to the next environment, and after the last Water level to the start screen.
    switch (Prefs::getInt(keys::kEnv)) {
        case state::kEnvBeach:
            Prefs::setInt(keys::kModeoneselection, 1);
            // The switch has already read the environment, so writing the next one does not run
            // its case as well.
            if (Prefs::getInt(keys::kLevelNumber) == 10) Prefs::setInt(keys::kEnv, state::kEnvForest);
            break;
        case state::kEnvForest:
            Prefs::setInt(keys::kModeoneselection, 1);
            if (Prefs::getInt(keys::kLevelNumber1) == 10) Prefs::setInt(keys::kEnv, state::kEnvWater);
            break;
        case state::kEnvJungle:
            Prefs::setInt(keys::kModeoneselection, 1);
            break;
        case state::kEnvWater:
            Prefs::setInt(keys::kModeoneselection, 1);
            // The last level is tested first: at 15 the start screen is chosen and `kSelection` is
            // left alone, even when `kLockNumb2` is 10 or more.
            if (Prefs::getInt(keys::kLevelNumber2) == 15)
                Prefs::setInt(keys::kModeoneselection, 0);
            else if (Prefs::getInt(keys::kLockNumb2) >= 10)
                Prefs::setInt(keys::kSelection, 1);
            break;
        default:
            // An environment outside 1 to 4 writes nothing, but the button still leaves for the menu.
            break;
    }
    engine::Scenes::load(state::scenes::kMainMenu);
    if (Prefs::getInt(keys::kSoundOnOff) == 0) {
        click(button);
        engine::AudioListener::setVolume(1.f);
    }
}

// Leaves through the loading scene after 1 s, unlike `GoMain`, which loads the menu at once. With
// sound off, both the click and the volume change are skipped.
void finalscene::MainMenu() {
    engine::Time::setTimeScale(1.f);
    if (Prefs::getInt(keys::kSoundOnOff) == 0) {
        click(button);
        engine::AudioListener::setVolume(1.f);
    }
    engine::Time::setTimeScale(1.f);
    setActive(LoadingPanel_, true);
    invoke("GoLoading", kMainMenuDelay);
}

void finalscene::GoLoading() {
    engine::Scenes::load(state::scenes::kLoading);
}

void finalscene::GoMain() {
    engine::Scenes::load(state::scenes::kMainMenu);
}

void finalscene::RateUsButton() {
    contracts::LinkSettings::open("CrocPromoPage");
}

void finalscene::time12() {
    engine::Time::setTimeScale(1.f);
}

}  // namespace game
