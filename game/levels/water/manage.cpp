/*
 * Runs a level scene in three stages. start() reads the environment and level from the preference
 * store and activates what the matching level record names, instremove() makes the level live, and
 * update() refreshes coins and volume, drains the health bar and reports an empty bar to the
 * running level result. Object and widget references are resolved on use and skipped when they
 * give nothing, so a scene can leave parts out.
 */
#include "game/levels/water/manage.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/process_reset.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/contracts/level_result.h"
#include "game/contracts/player_crocodile.h"
#include "game/state/environments.h"
#include "game/state/pref_keys.h"
#include "game/state/wallet.h"

namespace game {

namespace keys = state::keys;

engine::Ref<manage> manage::manageobject;
engine::Ref<manage> manage::mg;

namespace {
SNAPMIRE_RESET_WITH_PROCESS(manage::manageobject, manage::mg);

void setActive(const engine::ObjectRef& ref, bool active) {
    if (engine::Object* o = ref.get()) o->setActive(active);
}

// Entry `index` of an array of objects, when the scene has it.
void activateAt(const std::vector<engine::ObjectRef>& list, int index) {
    // An index below 0 or past the end activates nothing, so a record can leave a part out that
    // way.
    if (index >= 0 && static_cast<size_t>(index) < list.size())
        setActive(list[static_cast<size_t>(index)], true);
}

void setText(const engine::Ref<engine::Text>& ref, std::string_view value) {
    if (engine::Text* t = ref.get()) t->setText(value);
}
}  // namespace

void manage::start() {
    mg = this;
    if (engine::Slider* bar = mainSlider.get()) bar->setValue(1.f);
    setActive(terr, true);

    const int env = engine::Prefs::getInt(keys::kEnv);
    if (env == state::kEnvBeach) setActive(env1, true);
    if (env == state::kEnvForest || env == state::kEnvJungle) setActive(env2, true);
    // On Water loadi stays as the scene has it; instremove() makes the same exception when it
    // shows loadi again.
    if (env != state::kEnvWater) setActive(loadi, false);

    manageobject = this;
    publishAsRunning();
    tim = false;

    if (const state::Environment* e = state::environmentFor(env))
        startLevel(*e, engine::Prefs::getInt(e->currentLevelKey));
}

// The flag is stored as the panel is shown, not when it is closed, so each key gets one showing.
// Environments with the same help key share it.
void manage::showHelpOnce(const char* key) {
    if (engine::Prefs::getInt(key) != 0) return;
    setActive(instruction, true);
    engine::Prefs::setInt(key, 1);
}

// Activates what the level's record names. A level without a record still gets the environment's
// target text for unknown levels, when it has one.
void manage::startLevel(const state::Environment& e, int level) {
    const state::EnvironmentLevels* records = levelBook ? levelBook->environment(e.env) : nullptr;
    if (!records) return;
    const state::LevelRecord* r = levelBook->find(e.env, level);
    const int killing = engine::Prefs::getInt(keys::kKilling);
    if (!r) {
        if (!records->unknownLevelTarget.empty())
            setText(Targets_, state::fillTarget(records->unknownLevelTarget, killing));
        return;
    }
    setText(Targets_, state::fillTarget(r->target, killing));
    if (level == 1) showHelpOnce(e.helpKey);
    if (r->fishBar) setActive(FishesBar_, true);
    if (r->sharkBar) setActive(SharkBar_, true);
    if (r->diverBar) setActive(DiverBar_, true);
    activateAt(instructions, r->panel);
    activateAt(MineLevels_, r->mineLevel);
    activateAt(Intr_text, r->introText);
    activateAt(levels, r->root);
    activateAt(anicam, 0);
    // Only a record with a start moves the rig. Pitch and roll are set to 0, so the rig stands
    // level whatever the scene gave it.
    if (r->start && !vechiel.empty())
        if (engine::Object* rig = vechiel[0].get()) {
            rig->transform().setPosition(r->start->position);
            rig->transform().setEulerAngles({0.f, r->start->yaw, 0.f});
        }
}

void manage::update() {
    // std::to_string of a 32-bit value stays within the small-string buffer: no allocation.
    setText(CoinsText_, std::to_string(state::Wallet::balance()));
    engine::AudioListener::setVolume(engine::Prefs::getFloat(keys::kSpeakerVolume));

    const float dt = engine::Time::deltaTime();
    engine::Slider* bar = mainSlider.get();
    if (bar) {
        setActive(croc, bar->value() < 0.2f);
        // The check comes before the drain below, so a bar emptied in this frame is reported in
        // the next. EndCan is called again on each frame the bar stays at 0.
        if (bar->value() == 0.f)
            if (contracts::LevelResult* result = contracts::LevelResult::running()) result->EndCan();
    }
    // Counts from the scene start, not from the start of play: after more than 6 s on the
    // instruction panel, the drain begins as soon as tim is set. Stopping near 7 keeps the value
    // above the 6 s threshold.
    if (timerr < 7.f) timerr += dt;
    if (bar && tim && timerr > 6.f) {
        // A full bar lasts 200 s on Water (1 / 0.005) and 100 s on land (1 / 0.01).
        const float rate = engine::Prefs::getInt(keys::kEnv) == state::kEnvWater ? kWaterDrain : kLandDrain;
        bar->setValue(bar->value() - dt * rate);
    }
}

engine::Slider* manage::healthBar() const {
    return mainSlider.get();
}

void manage::instremove() {
    setActive(timebtns, true);
    contracts::PlayerCrocodile::win1 = true;
    if (engine::Prefs::getInt(keys::kEnv) != state::kEnvWater) setActive(loadi, true);
    // Set ahead of the loop so that the level goes live even with no panels; the time scale and
    // the fly-in are restarted only when there is at least one.
    tim = true;
    // At most 30 panels; each pass also restarts time and the fly-in, as the panels were authored.
    for (size_t i = 0; i < 30 && i < instructions.size(); ++i) {
        setActive(instructions[i], false);
        engine::Time::setTimeScale(1.f);
        tim = true;
        if (!anicam.empty())
            if (engine::Object* cam = anicam[0].get())
                if (auto* anim = cam->get<engine::Animator>()) anim->setEnabled(true);
    }
}

void manage::stop() {
    // At this scale 10 real seconds add 0.001 s of scaled time, so drain and timers all but stand
    // still.
    engine::Time::setTimeScale(0.0001f);
}

void manage::camstnl() {
    if (engine::Canvas* c = mobilecon.get()) c->setEnabled(true);
    if (engine::Prefs::getInt(keys::kEnv) != state::kEnvWater)
        if (engine::Camera* c = cam2.get()) c->setEnabled(true);
}

void manage::disanim() {
    setActive(handans, true);
    // The method is invoked by name: the string has to change along with falsehoja.
    invoke("falsehoja", 5.f);
}

void manage::falsehoja() {
    setActive(handans, false);
}

}  // namespace game
