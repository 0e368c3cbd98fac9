/*
 * Decides how a level ends and leads to the reward scene. `update` watches the health bar, puts
 * out the stars as it drops and starts the loss when it is empty; `EndCanWin` rates the win,
 * stores stars, pays the reward and advances the level. Each ending then runs as a chain of
 * delayed calls, from an end canvas to a hand-off through `setting_`. The bar belongs to the
 * running level director, and `fail` keeps `update` from starting the loss again until `reward12`
 * revives the player.
 */
#include "game/outcome/game_point.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/process_reset.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/contracts/crocodile_animation.h"
#include "game/contracts/level_director.h"
#include "game/contracts/loss_cause.h"
#include "game/contracts/player_crocodile.h"
#include "game/state/environment_progress.h"
#include "game/state/pref_keys.h"
#include "game/state/scene_names.h"
#include "game/state/stored_counter.h"
#include "game/state/wallet.h"

namespace game {

namespace keys = state::keys;

// Shared by all instances; the one created last replaces the former in `game`.
engine::Ref<GamePoint> GamePoint::game;
bool GamePoint::fail = false;

namespace {
SNAPMIRE_RESET_WITH_PROCESS(GamePoint::game, GamePoint::fail);

void setActive(const engine::ObjectRef& ref, bool active) {
    if (engine::Object* o = ref.get()) o->setActive(active);
}
void enable(const engine::Ref<engine::Canvas>& ref, bool enabled) {
    if (engine::Canvas* c = ref.get()) c->setEnabled(enabled);
}
void enable(const engine::Ref<engine::Image>& ref, bool enabled) {
    if (engine::Image* i = ref.get()) i->setEnabled(enabled);
}
void setText(const engine::Ref<engine::Text>& ref, int value) {
    if (engine::Text* t = ref.get()) t->setText(std::to_string(value));
}
// Looked up afresh at each call and null while no director runs, so every caller has to test the
// result.
engine::Slider* healthBar() {
    contracts::LevelDirector* director = contracts::LevelDirector::running();
    return director ? director->healthBar() : nullptr;
}
int myPlayer() {
    return engine::Prefs::getInt(keys::kMyPlayer);
}
// Guards the index m - 1 into the three crocodiles and the cameras.
bool validPlayer(int m) {
    return m >= 1 && m <= 3;
}
}  // namespace

// Empty when there is no level book or no record for the level; `EndCanWin` then stores no stars
// and pays nothing.
std::optional<state::LevelReward> GamePoint::rewardFor(int env, int level) const {
    const state::LevelRecord* record = levelBook ? levelBook->find(env, level) : nullptr;
    if (!record) return std::nullopt;
    return record->reward;
}

void GamePoint::onCreate() {
    game = this;
    publishAsRunning();
}

void GamePoint::start() {
    const int env = engine::Prefs::getInt(keys::kEnv);
    const int m = myPlayer();
    // Player 2 activates entry 1, switches entries 0 and 2 off and, outside Water, takes camera 1.
    // A number outside 1 to 3 leaves the crocodiles and `cam1` as the scene set them.
    if (validPlayer(m)) {
        for (int i = 0; i < 3; ++i)
            setActive(Crocodiles_[static_cast<size_t>(i)], i == m - 1);
        if (env != state::kEnvWater) cam1 = Cameras_[static_cast<size_t>(m - 1)];
    }
    setActive(badMoveTxt, false);
    // Drops a cause left from an earlier level, so that a loss here is not explained by it.
    contracts::LossCause::clear();
}

void GamePoint::update() {
    engine::Slider* bar = healthBar();
    if (!bar) return;
    // The stars go out one by one: at 0.5 the third is off, at 0.1 the second too, below 0.01 all
    // three. A rising bar does not light them again; `reward12` does.
    if (bar->value() < 0.6f) enable(star3, false);
    if (bar->value() < 0.15f) enable(star2, false);
    if (bar->value() < 0.01f) {
        enable(star1, false);
        if (!fail) EndCan();
    }
}

void GamePoint::EndCan() {
    // The director repeats the loss while the bar stays empty; the first call names its cause.
    if (!LevelFail_) contracts::LossCause::settle();
    LevelFail_ = true;
    invoke("endcanadd", kLossPanelDelay);
    if (contracts::CrocodileAnimation* anim = contracts::CrocodileAnimation::current()) anim->death();
    if (engine::Prefs::getInt(keys::kEnv) != state::kEnvWater) {
        setActive(cam1, true);
        setActive(cam2, false);
    }
    // From here on `update` no longer calls `EndCan`, though the bar is still empty.
    fail = true;
}

void GamePoint::endcanadd() {
    // Silences the game under the end canvas; `finalscene::start` sets the volume again from the
    // stored setting.
    engine::AudioListener::setVolume(0.f);
    setText(scor, engine::Prefs::getInt(keys::kScore));
    enable(EndCanvas, true);
    invoke("NewSceneFailed", kHandOffDelay);
    setActive(imageFailed, true);
    setActive(imageComplete, false);
    enable(MOBILE, false);
    setActive(extra, false);
    setActive(thircam, false);
    setActive(thir, false);
}

void GamePoint::NewSceneFailed() {
    if (contracts::LevelHandOff* pause = setting_.get()) pause->continfal();
}

void GamePoint::EndCanWin() {
    // A win that lands after the bar ran out (the last meal completed while the loss steps had
    // begun) still wins: the loss's panel and hand-off already waiting are dropped, so the reward
    // scene shows the win this call pays for. The death animation and `fail` stay as they are.
    cancelInvoke("endcanadd");
    // Either step may be the one waiting: `endcanadd` before the loss canvas opens,
    // `NewSceneFailed` after it.
    cancelInvoke("NewSceneFailed");
    setActive(extra, false);
    enable(MOBILE, false);
    contracts::PlayerCrocodile::win1 = false;
    invoke("suce", kSuccessPanelDelay);

    engine::Slider* bar = healthBar();
    // The win costs 0.1 of the bar before it is rated, and the value is read back from the slider:
    // 0.9 counts as about 0.8 and gives three stars, 0.65 as about 0.55 and gives two. Without a
    // bar the rating uses 0.
    if (bar) bar->setValue(bar->value() - 0.1f);
    const float v = bar ? bar->value() : 0.f;

    struct Band {
        int stars;
        int bonus;
    };
    // The bands leave a gap at exactly 0.15 and at 0.01 and below: no stars are counted there.
    Band band{0, 0};
    if (v > 0.6f)
        band = {3, 100};
    else if (v > 0.15f && v <= 0.6f)
        band = {2, 75};
    else if (v > 0.01f && v < 0.15f)
        band = {1, 50};
    if (band.stars > 0) {
        // Written only when a band matched; otherwise `StarNumber` keeps its earlier value, which
        // the code below goes on using.
        StarNumber = band.stars;
        state::addToCounter(keys::kScore, band.bonus);
        setActive(s1, true);
        if (band.stars >= 2) setActive(s2, true);
        if (band.stars >= 3) setActive(s3, true);
    }

    constexpr int kBonus[] = {0, 50, 75, 100};
    if (StarNumber >= 1 && StarNumber <= 3) {
        const int bonus = kBonus[StarNumber];
        // The bonus is already in the stored score, so it is taken off again to show the two
        // parts: 500 plus 75 is stored as 575 and shown as 500 and 75.
        setText(scor, engine::Prefs::getInt(keys::kScore) - bonus);
        setText(scor2, bonus);
    }

    const int env = engine::Prefs::getInt(keys::kEnv);
    const std::optional<state::EnvironmentProgress> progress = state::EnvironmentProgress::of(env);
    // Read before the level is advanced below, so stars and reward go to the level just won. An
    // unknown environment gives level 0 and no payment.
    const int level = progress ? progress->currentLevel() : 0;
    if (const std::optional<state::LevelReward> reward = progress ? rewardFor(env, level) : std::nullopt) {
        progress->setStars(level, StarNumber);
        state::Wallet::payLevelReward(reward->coins, reward->item);
    }

    if (live >= 0) {
        // The current level names the next level, except at the environment's last level.
        if (progress && level < progress->levelCount()) progress->setCurrentLevel(level + 1);
        if (particleswon.size() > 0) setActive(particleswon[0], true);
        if (particleswon.size() > 1) setActive(particleswon[1], true);
        setActive(thircam, false);
        if (particleswon.size() > 2) setActive(particleswon[2], true);
        const int m = myPlayer();
        if (validPlayer(m))
            if (engine::Object* rig = Crocodiles_[static_cast<size_t>(m - 1)].get())
                if (auto* anim = rig->getInChildren<engine::Animator>(true)) anim->setBool("wonkr", true);
        // Scheduled only while `live` is 0 or more; this call is what leads on to
        // `NewSceneComplete` and the hand-off.
        invoke("WinCan", kWinPanelDelay);
    }

    if (contracts::LevelDirector* director = contracts::LevelDirector::running())
        director->setLevelLive(false);
}

void GamePoint::suce() {
    setActive(succespanel, true);
}

void GamePoint::WinCan() {
    engine::AudioListener::setVolume(0.f);
    enable(EndCanvas, true);
    invoke("NewSceneComplete", kHandOffDelay);
    // The loss canvas may have opened before the win arrived, in which case its failed image is
    // still on.
    setActive(imageFailed, false);
    enable(MOBILE, false);
    setActive(extra, false);
}

void GamePoint::NewSceneComplete() {
    if (contracts::LevelHandOff* pause = setting_.get()) pause->continwin();
}

// Takes back what the loss changed and puts the player into the running level again with `live` at
// 3.
void GamePoint::reward12() {
    engine::Time::setTimeScale(1.f);
    enable(EndCanvas, false);
    engine::AudioListener::setVolume(1.f);
    // The refill and the reset of `fail` belong together: with the bar still under 0.01, `update`
    // would start the loss again as soon as `fail` is false.
    if (engine::Slider* bar = healthBar()) bar->setValue(1.f);
    live = 3;
    enable(star1, true);
    enable(star2, true);
    enable(star3, true);
    setActive(imageFailed, false);
    setActive(imageComplete, false);
    enable(MOBILE, true);
    if (contracts::CrocodileAnimation* anim = contracts::CrocodileAnimation::current()) anim->deathoff();
    setActive(cam1, false);
    setActive(cam2, true);
    fail = false;
}

void GamePoint::lastLevel() {
    engine::Scenes::load(state::scenes::kMainMenu);
}

void GamePoint::badmov() {
    setActive(badMoveTxt, false);
    setActive(badmv, false);
}

}  // namespace game
