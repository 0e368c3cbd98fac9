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
#include "game/levels/land/thirdpe.h"
#include "game/outcome/game_point.h"
#include "game/state/environments.h"
#include "game/state/pref_keys.h"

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
    if (env != state::kEnvWater) setActive(loadi, false);

    manageobject = this;
    tim = false;

    const std::string killing = std::to_string(engine::Prefs::getInt(keys::kKilling));
    if (env == state::kEnvBeach) {
        setText(Targets_, "1 - In This Level You Have To Eat " + killing + " Number of Men..!");
        startLand(env, engine::Prefs::getInt(keys::kLevelNumber));
    } else if (env == state::kEnvForest) {
        setText(Targets_, "1 - In This Level You Have To Eat " + killing + " Number of Animals..!");
        startLand(env, engine::Prefs::getInt(keys::kLevelNumber1));
    } else if (env == state::kEnvJungle) {
        setText(Targets_, "1 - In This Level You Have To Eat " + killing + " Number of Animals..!");
        startLand(env, engine::Prefs::getInt(keys::kLevelNumber3));
    } else if (env == state::kEnvWater) {
        startWater(engine::Prefs::getInt(keys::kLevelNumber2));
    }
}

void manage::showHelpOnce(const char* key) {
    if (engine::Prefs::getInt(key) != 0) return;
    setActive(instruction, true);
    engine::Prefs::setInt(key, 1);
}

void manage::startLand(int env, int level) {
    const state::Environment* e = state::environmentFor(env);
    const std::vector<RigStart>& starts = env == state::kEnvBeach ? beachStarts : forestJungleStarts;
    if (!e || !e->hasLevel(level) || static_cast<size_t>(level) > starts.size()) return;

    if (level == 1) showHelpOnce(e->helpKey);
    const int i = level - 1;
    // Panels: Beach 0-9, Forest 10-19, Jungle 20-29.
    const int panelBase = env == state::kEnvBeach ? 0 : env == state::kEnvForest ? 10 : 20;
    activateAt(instructions, panelBase + i);
    if (env != state::kEnvBeach) activateAt(MineLevels_, i);
    if (env == state::kEnvJungle) activateAt(Intr_text, i);
    activateAt(levels, 0);
    activateAt(anicam, 0);
    if (!vechiel.empty())
        if (engine::Object* rig = vechiel[0].get()) {
            const RigStart& s = starts[static_cast<size_t>(i)];
            rig->transform().setPosition(s.position);
            rig->transform().setEulerAngles({0.f, s.yaw, 0.f});
        }
}

void manage::startWater(int level) {
    if (level < 1 || static_cast<size_t>(level) > waterLevels.size()) return;
    const int i = level - 1;
    const WaterLevel& w = waterLevels[static_cast<size_t>(i)];
    setText(Targets_, w.target);
    if (level == 1) showHelpOnce(keys::kInsthree);
    if (w.fish) setActive(FishesBar_, true);
    if (w.shark) setActive(SharkBar_, true);
    if (w.diver) setActive(DiverBar_, true);
    activateAt(instructions, i);
    activateAt(anicam, 0);
    activateAt(levels, i);
}

void manage::update() {
    // std::to_string of a 32-bit value stays within the small-string buffer: no allocation.
    setText(CoinsText_, std::to_string(engine::Prefs::getInt(keys::kTotalCoins)));
    engine::AudioListener::setVolume(engine::Prefs::getFloat(keys::kSpeakerVolume));

    const float dt = engine::Time::deltaTime();
    engine::Slider* bar = mainSlider.get();
    if (bar) {
        setActive(croc, bar->value() < 0.2f);
        if (bar->value() == 0.f)
            if (GamePoint* result = GamePoint::game.get()) result->EndCan();
    }
    if (timerr < 7.f) timerr += dt;
    if (bar && tim && timerr > 6.f) {
        const float rate = engine::Prefs::getInt(keys::kEnv) == state::kEnvWater ? kWaterDrain : kLandDrain;
        bar->setValue(bar->value() - dt * rate);
    }
}

void manage::instremove() {
    setActive(timebtns, true);
    thirdpe::win1 = true;
    if (engine::Prefs::getInt(keys::kEnv) != state::kEnvWater) setActive(loadi, true);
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
    engine::Time::setTimeScale(0.0001f);
}

void manage::camstnl() {
    if (engine::Canvas* c = mobilecon.get()) c->setEnabled(true);
    if (engine::Prefs::getInt(keys::kEnv) != state::kEnvWater)
        if (engine::Camera* c = cam2.get()) c->setEnabled(true);
}

void manage::disanim() {
    setActive(handans, true);
    invoke("falsehoja", 5.f);
}

void manage::falsehoja() {
    setActive(handans, false);
}

}  // namespace game
