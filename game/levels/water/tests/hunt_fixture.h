// A small Water level for the hunt tests: a health bar with a level-live flag, a level result that
// counts its win calls, and the player's swimming crocodile (trigger mouth, body, health
// operations). Each test adds its roster, prey and predators in `extra` before the scene starts.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/slider.h"
#include "game/contracts/level_director.h"
#include "game/contracts/level_result.h"
#include "game/levels/land/land_operations.h"
#include "game/levels/land/thirdpe.h"
#include "game/levels/water/chrocodile_controller.h"
#include "game/levels/water/water_operations.h"
#include "game/state/pref_keys.h"

namespace hunt {

using namespace engine;
namespace keys = game::state::keys;

// Holds the bar and the flag and has no update of its own, so it drains nothing: a change in
// health during a test comes from the hunt code.
struct TestDirector : game::contracts::LevelDirector {
    Ref<Slider> bar;
    bool live = true;
    void onCreate() override { publishAsRunning(); }
    Slider* healthBar() const override { return bar.get(); }
    bool levelLive() const override { return live; }
    void setLevelLive(bool l) override { live = l; }
};

// Counts the calls instead of keeping flags, so a test can tell a result reported twice from one
// reported once.
struct TestResult : game::contracts::LevelResult {
    int wins = 0;
    int losses = 0;
    void onCreate() override { publishAsRunning(); }
    void EndCan() override {
        ++losses;
        // Only a loss sets the inherited flag; a win leaves it as it was.
        LevelFail_ = true;
    }
    void EndCanWin() override { ++wins; }
};

// The states and triggers the crocodile tests: swimming, and the meal's "TornBite" for 1 s.
inline std::shared_ptr<const AnimatorController> swimController() {
    auto c = std::make_shared<AnimatorController>("Swim");
    // Only LeftSwim, Swim and TornBite drive a transition below; the others are declared without
    // one.
    for (const char* t : {"LeftSwim", "RightSwim", "Swim", "UpSwim", "DownSwim", "BackFromUp", "BackFromDown",
                          "SwimBite", "TornBite"})
        c->addTrigger(t);
    c->addState("swim", 1.f, true);
    c->addState("TornBite", 1.f);
    c->addState("LeftTurn", 0.5f);
    // Can be entered from any state, so a meal also interrupts a turn. The exit transition below
    // leads back to "swim", not to the state that was interrupted.
    c->addAnyStateTransition("TornBite", {AnimatorCondition::trigger("TornBite")});
    c->addTransition("swim", "LeftTurn", {AnimatorCondition::trigger("LeftSwim")});
    c->addTransition("LeftTurn", "swim", {AnimatorCondition::trigger("Swim")});
    c->addExitTransition("TornBite", "swim", 1.f);
    c->finalize("swim");
    return c;
}

class HuntTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        Prefs::use(nullptr);
        game::registerWaterOperations();
        game::registerLandOperations();
        engine.addSystem(&input);
        engine.addSystem(&physics);
        // Registers the builder without running it, which leaves a test time to set `extra` before
        // start() loads the scene.
        engine.scenes().add("Hunt", [this] { build(); });
    }
    void TearDown() override { Prefs::use(nullptr); }

    void build() {
        Object* hud = createObject("HUD");
        director = &createObject("Director")->add<TestDirector>();
        director->bar = &createObject("Health", hud)->add<Slider>();
        director->bar.get()->setValue(1.f);
        result = &createObject("Result")->add<TestResult>();

        player = createObject("Player");
        player->setTag("Player");
        player->add<game::thirdpe>();
        auto& body = player->add<Rigidbody>();
        body.useGravity = false;
        player->add<SphereCollider>(1.f).isTrigger = true;
        Object* rig = createObject("Crocodile1", player);
        Animator& anim = rig->add<Animator>(swimController());
        Object* mouth = createObject("Mouth", rig);
        mouth->transform().setLocalPosition({0.f, 0.f, 1.f});
        Object* spot = createObject("ManSpot", rig);
        croc = &player->add<game::ChrocodileController>();
        croc->Speed_ = 0.f;
        croc->animators = {&anim};
        croc->mouths_ = {mouth};
        croc->manSpots_ = {spot};
        croc->anim_ = &anim;
        croc->Mouth_ = mouth;
        croc->ManSpot_ = spot;
        // What it eats, as a scene builder lists it from the creature kinds: a diver goes to the
        // diver point, the rest into the mouth.
        croc->preyHolds = {{"Fish"}, {"Diver", true}, {"Frog"}, {"Turtle"}, {"JellyFish"}};
        if (extra) extra();
    }

    // Starts the level at Water level `level`.
    void start(int level = 1) {
        // The preferences are written before the scene is loaded, so that objects can read the
        // level and the chosen player while they start.
        Prefs::setInt(keys::kLevelNumber2, level);
        Prefs::setInt(keys::kMyPlayer, 1);
        engine.startWith("Hunt");
        frame();
    }
    void frame(float dt = 1.f / 60.f) { engine.frame(dt); }
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.99 s is 59.4 frames, plus 0.5 is 59.9, cut to
        // 59. Without it a product just under a whole number would lose a frame.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i)
            frame();
    }
    float health() const { return director->bar.get()->value(); }
    int coins() const { return Prefs::getInt(keys::kTotalCoins); }

    Engine engine;
    Input input;
    PhysicsWorld physics;
    std::function<void()> extra;
    // These pointers are filled in by build() and stay null until start() has loaded the scene.
    TestDirector* director = nullptr;
    TestResult* result = nullptr;
    Object* player = nullptr;
    game::ChrocodileController* croc = nullptr;
};

}  // namespace hunt
