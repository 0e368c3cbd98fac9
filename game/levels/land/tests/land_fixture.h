// A small land level for the land crocodile's tests: a stand-in level director (a health bar) and
// level result (counting wins), the player object with its controller, thirdpe and three rigs
// (only the first active) with twelve carcass objects each, the HUD texts, the controls and the
// stamina bar with its sprint button. Registered as both level scenes; contacts are delivered by
// hand, in the order the physics world delivers them (the jaws first, then the crocodile).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/kits/character/third_person_controller.h"
#include "engine/physics/sphere_collider.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_button.h"
#include "game/contracts/level_director.h"
#include "game/contracts/level_result.h"
#include "game/levels/land/crocanicontrol.h"
#include "game/levels/land/land_operations.h"
#include "game/levels/land/thirdpe.h"
#include "game/state/pref_keys.h"
#include "game/state/scene_names.h"

namespace landtest {

using namespace engine;
namespace keys = game::state::keys;
namespace scenes = game::state::scenes;

// The level director as the crocodile sees it: a health bar.
struct FakeDirector : game::contracts::LevelDirector {
    Ref<Slider> bar;
    bool live = true;
    void start() override { publishAsRunning(); }
    Slider* healthBar() const override { return bar.get(); }
    bool levelLive() const override { return live; }
    void setLevelLive(bool l) override { live = l; }
};

// The level result: counts the wins and losses reported to it.
struct FakeResult : game::contracts::LevelResult {
    static inline int wins = 0;
    static inline int losses = 0;
    void onCreate() override { publishAsRunning(); }
    void EndCan() override { ++losses; }
    void EndCanWin() override { ++wins; }
};

// The rig's controller: the states and parameters the bridge drives.
inline std::shared_ptr<const AnimatorController> rigController() {
    auto c = std::make_shared<AnimatorController>("Rig");
    c->addFloat("Blend").addBool("swim").addBool("bite").addBool("death").addTrigger("Attack").addTrigger(
        "SwimDeath");
    c->addState("idle", 1.f, true);
    c->addState("walkBite", 0.6f);
    c->addState("dead", 1.f);
    c->addState("swimDeath", 1.f);
    c->addTransition("idle", "walkBite", {AnimatorCondition::trigger("Attack")});
    c->addExitTransition("walkBite", "idle", 1.f);
    c->addAnyStateTransition("dead", {AnimatorCondition::isTrue("death")});
    c->addAnyStateTransition("swimDeath", {AnimatorCondition::trigger("SwimDeath")});
    c->finalize("rig");
    return c;
}

inline Object* child(const std::string& name, Object* parent, bool active = true) {
    Object* o = createObject(name, parent);
    o->setActive(active);
    return o;
}

inline void build() {
    Object* directorObject = createObject("Director");
    auto& d = directorObject->add<FakeDirector>();
    Slider& health = child("Health", directorObject)->add<Slider>();
    health.setValue(0.5f);
    d.bar = &health;
    createObject("Result")->add<FakeResult>();

    Object* hud = createObject("HUD");
    hud->add<Canvas>();
    Object* controls = createObject("Controls");
    Canvas& mobile = controls->add<Canvas>();
    Object* sprint = child("Sprint", controls);
    TouchButton& run = sprint->add<TouchButton>();
    Slider& stamina = child("Stamina", hud)->add<Slider>();
    stamina.setValue(1.f);

    Object* player = createObject("Player");
    player->setTag("Player");
    auto& move = player->add<ThirdPersonController>();
    move.useSprintInput = false;
    run.addPress(*player, "ThirdPersonController.startSprint");
    run.addRelease(*player, "ThirdPersonController.stopSprint");
    auto& th = player->add<game::thirdpe>();
    th.mobile = &mobile;
    th.valus = &child("Remaining", hud)->add<Text>();
    th.Value2_ = &child("Target", hud)->add<Text>();
    th.kj = &run;
    th.mainSlider = &stamina;
    std::vector<ObjectRef>* bodies[] = {&th.DeadBodies1, &th.DeadBodies2, &th.DeadBodies3};
    for (int i = 0; i < 3; ++i) {
        Object* rig = child("Croc" + std::to_string(i + 1), player, i == 0);
        rig->add<Animator>(rigController());
        rig->add<game::crocanicontrol>();
        rig->add<SphereCollider>().isTrigger = true;
        th.Streams_[static_cast<size_t>(i)] = child("Stream", rig, false);
        for (int k = 0; k < 12; ++k)
            bodies[i]->push_back(child("Carcass" + std::to_string(k), rig, false));
    }

    // Victims: one of each tag, each a parent holding its tagged volume.
    Object* victims = createObject("Victims");
    for (const char* tag : {"civil1", "civil2", "civil3", "civil4", "civil5", "civil6", "sheep", "chicken",
                            "goat", "horse", "cow", "zebra", "stag"}) {
        for (int n = 0; n < 3; ++n) {
            Object* v = child(std::string(tag) + std::to_string(n + 1), victims);
            Object* body = child("Body", v);
            body->setTag(tag);
            body->add<SphereCollider>().isTrigger = true;
        }
    }
    Object* water = createObject("Water");
    water->setTag("water");
    water->add<SphereCollider>().isTrigger = true;
}

class LandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        Prefs::use(nullptr);
        game::registerLandOperations();
        ThirdPersonController::registerOperations();
        ThirdPersonController::axisSource = [this](std::string_view axis) {
            return axis == "Horizontal" ? horizontal : axis == "Vertical" ? vertical : 0.f;
        };
        FakeResult::wins = FakeResult::losses = 0;
        engine.scenes().add(scenes::kLandLevel, build);
        engine.scenes().add(scenes::kWaterLevel, build);
    }
    void TearDown() override {
        ThirdPersonController::axisSource = nullptr;
        Prefs::use(nullptr);
    }

    // Starts the level scene of `env` at `level`; play has begun (`win1`).
    void startLevel(int env, int level, int myPlayer = 1) {
        Prefs::setInt(keys::kEnv, env);
        Prefs::setInt(keys::kMyPlayer, myPlayer);
        const char* levelKey = env == 1   ? keys::kLevelNumber
                               : env == 2 ? keys::kLevelNumber1
                               : env == 3 ? keys::kLevelNumber2
                                          : keys::kLevelNumber3;
        Prefs::setInt(levelKey, level);
        engine.startWith(env == 3 ? scenes::kWaterLevel : scenes::kLandLevel);
        frame();
        game::thirdpe::win1 = true;
    }
    void frame(float dt = 1.f / 60.f) { engine.frame(dt); }
    void run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i)
            frame();
    }
    Object* at(const std::string& path) { return engine.world().findPath(path); }
    game::thirdpe& croc() { return *game::thirdpe::th.get(); }
    game::crocanicontrol& rig() { return *game::crocanicontrol::cro.get(); }
    std::string text(const char* path) { return at(path)->get<Text>()->text; }

    // The jaws reach a victim's volume: the rig hears it first, then the crocodile.
    void touch(const std::string& victimPath) {
        Collider& volume = *at(victimPath + "/Body")->get<Collider>();
        rig().onTriggerEnter(volume);
        croc().onTriggerEnter(volume);
    }
    // Eats the victim and waits out the bite hold.
    void eat(const std::string& victimPath) {
        touch(victimPath);
        run(3.1);
    }

    float horizontal = 0.f, vertical = 0.f;
    Engine engine;
};

}  // namespace landtest
