// The land levels played through the real input path: the steering axes, the Run button held
// through the pointer, the Play and Bite buttons pressed on screen, mostly by the autoplay bot's
// land pilot. One level is won by eating, one is lost to the predators with the land death, each
// ending in "GAME5", and every land level is won by the pilot.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/bot/level_pilot.h"
#include "app/play_script.h"
#include "app/script_input.h"
#include "app/tests/headless_game.h"
#include "content/scenes/scene_paths.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/kits/character/third_person_camera.h"
#include "engine/kits/character/third_person_controller.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/contracts/level_director.h"
#include "game/contracts/level_hand_off.h"
#include "game/levels/land/crocanicontrol.h"
#include "game/levels/land/thirdpe.h"
#include "game/outcome/game_point.h"
#include "game/state/pref_keys.h"

namespace {

namespace paths = content::paths;

using namespace engine;
namespace keys = game::state::keys;
constexpr float kDt = 1.f / 60.f;

class LandPlayTest : public HeadlessGame {
  protected:
    void startLand(int env, const char* levelKey, int level) {
        Prefs::setInt(keys::kEnv, env);
        Prefs::setInt(levelKey, level);
        Prefs::setInt(keys::kInsone, 1);
        Prefs::setInt(keys::kInstwo, 1);
        startScene("Game4");
        ASSERT_TRUE(input().press("manage.instremove", why)) << why;
        // The intro camera flies in; the controls come on at the hand-over.
        run(6.f);
    }
    app::ScriptInput input() { return {game_->engine(), kDt}; }
    Object* at(const char* path) { return game_->engine().world().findPath(path); }
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt); i < n; ++i)
            game_->engine().frame(kDt);
    }
    Object& player() { return *at(paths::kPlayer.c_str()); }
    // The steering (Horizontal, Vertical) toward `target`, relative to the play camera.
    Vec2 steeringTo(Vec3 target) {
        Vec3 d = target - player().transform().position();
        d.y = 0.f;
        float h = 0.f, v = 0.f;
        if (glm::dot(d, d) > 1e-4f) {
            auto* cam = at(paths::kPlayerPlayCamera.c_str())->get<ThirdPersonCamera>();
            Vec3 fwd = cam->transform().forward();
            fwd.y = 0.f;
            fwd = glm::normalize(fwd);
            Vec3 right(fwd.z, 0.f, -fwd.x);
            Vec3 u = glm::normalize(d);
            h = glm::dot(u, right);
            v = glm::dot(u, fwd);
            float m = std::max(std::abs(h), std::abs(v));
            h /= m;
            v /= m;
        }
        return {h, v};
    }
    // Holds the steering axes toward `target`.
    void steerTo(Vec3 target) {
        Vec2 s = steeringTo(target);
        Input::instance()->setScriptAxis("Horizontal", s.x);
        Input::instance()->setScriptAxis("Vertical", s.y);
    }
    // Steers toward `target` for `seconds`, again every frame, since the view the stick is read
    // against turns with the crocodile.
    void walkToward(Vec3 target, float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt); i < n; ++i) {
            steerTo(target);
            game_->engine().frame(kDt);
        }
    }
    std::string text(const char* path) {
        Object* o = at(path);
        return o && o->get<Text>() ? o->get<Text>()->text : "";
    }
    float health() { return game::contracts::LevelDirector::health(); }
    // Runs until the level scene is replaced; the name of the scene that followed it.
    std::string runUntilTheSceneChanges(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt); i < n; ++i) {
            game_->engine().frame(kDt);
            if (game_->engine().scenes().activeName() != "Game4") break;
        }
        return game_->engine().scenes().activeName();
    }

    // Lets the land pilot play until `count` meals are paid (or 90 s pass); the number eaten. With
    // `checkCounter`, the kill counter is checked after the first meal's hold.
    int eatPeople(int count, bool checkCounter) {
        auto pilot = app::bot::makeLandPilot();
        app::ScriptInput in = input();
        pilot->begin(game_->engine(), 0);
        int meals = 0;
        const int coinsBefore = Prefs::getInt(keys::kTotalCoins);
        for (int frame = 0;
             frame < static_cast<int>(90.f / kDt) && game_->engine().scenes().activeName() == "Game4";
             ++frame) {
            pilot->step(game_->engine(), in);
            game_->engine().frame(kDt);
            const int earned = Prefs::getInt(keys::kTotalCoins) - coinsBefore;
            if (earned / 20 > meals) {
                meals = earned / 20;
                EXPECT_EQ(Prefs::getInt(keys::kTempReward), earned);
                if (meals == 1 && checkCounter) {
                    run(3.2f);  // the bite hold, then the kill counts
                    EXPECT_EQ(text(paths::kHudKillRemainingText.c_str()), "1");
                }
            }
            if (meals >= count) break;
        }
        pilot->end(game_->engine(), in);
        return meals;
    }
    // Runs a play script of app/tests/scripts/ on the running game; a failing line fails the test.
    void runScriptFile(const std::string& name) {
        std::string error;
        auto script = app::PlayScript::load(
            std::filesystem::path(SNAPMIRE_SOURCE_DIR) / "app/tests/scripts" / name, error);
        ASSERT_TRUE(script) << error;
        std::string failure;
        app::ScriptHooks hooks;
        EXPECT_TRUE(script->run(game_->engine(), kDt, hooks, failure)) << failure;
    }

    std::string why;
};

}  // namespace

TEST_F(LandPlayTest, BeachLevelIsWonByWalkingToThePeopleAndEatingThem) {
    Prefs::setInt(keys::kTotalCoins, 0);
    startLand(1, keys::kLevelNumber, 1);
    EXPECT_EQ(text(paths::kHudKillRemainingText.c_str()), "2");
    EXPECT_EQ(text(paths::kHudKillTargetText.c_str()), "/2");
    ASSERT_EQ(eatPeople(2, /*checkCounter=*/true), 2) << "the crocodile caught two people";
    run(3.5f);
    EXPECT_EQ(text(paths::kHudKillRemainingText.c_str()), "0");
    EXPECT_EQ(Prefs::getInt(keys::kLevelNumber), 2) << "won: the next level is current";
    EXPECT_EQ(runUntilTheSceneChanges(10.f), "GAME5");
    EXPECT_TRUE(game::contracts::LevelHandOff::winsc);
}

// The whole run a new player makes, by the fingers and the stick alone: the menus and the store by
// presses on their buttons (the first script), Beach level 1 won by steering to its two people and
// eating them, then the reward screen and its next button back to the level selection (the second).
TEST_F(LandPlayTest, FromTheSplashThroughTheStoreIntoALevelWonAndBackToTheNextLevel) {
    ASSERT_TRUE(game_->startFirstScene(why)) << why;
    runScriptFile("played/menu_into_beach_level_1.txt");
    ASSERT_EQ(game_->engine().scenes().activeName(), "Game4");
    run(6.f);  // the intro camera hands over
    const int coinsBefore = Prefs::getInt(keys::kTotalCoins);
    ASSERT_EQ(eatPeople(2, /*checkCounter=*/false), 2) << "the crocodile caught two people";
    EXPECT_EQ(Prefs::getInt(keys::kTotalCoins), coinsBefore + 40);
    run(3.5f);  // the last bite hold ends and the target is met
    runScriptFile("played/reward_back_to_level_select.txt");
}

// The same run with a gamepad alone: the menus, the help, the panels and the reward screen by the
// focus and the south button (the two scripts use only pad commands and waits), and Beach level 1
// won by steering the left stick at its two people, through the gamepad injection a controller's
// events take.
TEST_F(LandPlayTest, FromTheSplashToAWonLevelAndTheNextWithTheGamepadAlone) {
    ASSERT_TRUE(game_->startFirstScene(why)) << why;
    runScriptFile("played/pad_menu_into_beach_level_1.txt");
    ASSERT_EQ(game_->engine().scenes().activeName(), "Game4");
    run(6.f);  // the intro camera hands over
    std::vector<ObjectRef> people;
    game_->engine().world().forEachActive([&](Object& o) {
        if (o.name() == "Victims")
            for (Object* v : o.children())
                people.push_back(v->ref());
        return false;
    });
    ASSERT_FALSE(people.empty());
    auto* croc = at(paths::kPlayer.c_str())->get<game::thirdpe>();
    app::ScriptInput pad = input();
    for (int frame = 0; frame < static_cast<int>(90.f / kDt) && !croc->win; ++frame) {
        // The stick points at the nearest person still about, as the play camera sees it.
        Object* nearest = nullptr;
        float best = 1e9f;
        for (const ObjectRef& r : people)
            if (Object* v = r.get(); v && v->activeInHierarchy()) {
                float d = glm::length(v->transform().position() - player().transform().position());
                if (d < best) {
                    best = d;
                    nearest = v;
                }
            }
        Vec2 stick = nearest ? steeringTo(nearest->transform().position()) : Vec2(0.f);
        const float x = stick.x, y = -stick.y;  // the stick's y is positive downwards
        if (frame % 6 == 0) {
            ASSERT_TRUE(pad.padAxis("leftx", x, why)) << why;
            ASSERT_TRUE(pad.padAxis("lefty", y, why)) << why;
        }
        game_->engine().frame(kDt);
    }
    ASSERT_TRUE(pad.padAxis("leftx", 0.f, why)) << why;
    ASSERT_TRUE(pad.padAxis("lefty", 0.f, why)) << why;
    ASSERT_TRUE(croc->win) << "the crocodile caught its two people by the stick; " << people.size()
                           << " people, at " << game_->engine().time().time << " s, coins "
                           << Prefs::getInt(keys::kTotalCoins);
    runScriptFile("played/pad_reward_to_next_level.txt");
}

TEST_F(LandPlayTest, PredatorsEmptyTheBarAndTheCrocodileDiesOnLand) {
    startLand(1, keys::kLevelNumber, 10);
    Object* rig = at("/Player/Crocodile1");
    ASSERT_NE(rig, nullptr);
    Ref<Animator> anim = rig->get<Animator>();
    // Walk up to the nearest predator and stand by it, biting back now and then.
    bool died = false;
    for (int frame = 0; frame < static_cast<int>(120.f / kDt); ++frame) {
        if (!died) {
            Object* target = nullptr;
            float best = 1e9f;
            Object* group = at("/LandLevel/Predators");
            ASSERT_NE(group, nullptr) << "still in the level";
            for (Object* p : group->children()) {
                if (!p->activeInHierarchy() || p->tag() == "Finish") continue;
                float dist = glm::distance(p->transform().position(), player().transform().position());
                if (dist < best) {
                    best = dist;
                    target = p;
                }
            }
            if (target && best > 1.5f)
                steerTo(target->transform().position());
            else
                Input::instance()->clearScriptAxes();
        }
        game_->engine().frame(kDt);
        if (anim && anim.get()->getBool("death")) {
            died = true;
            Input::instance()->clearScriptAxes();
            EXPECT_LT(health(), 0.01f);
            run(1.f);
            ASSERT_TRUE(anim);
            EXPECT_EQ(anim.get()->currentStateName(), "dead") << "the crocodile rolls over";
            break;
        }
    }
    EXPECT_TRUE(died);
    EXPECT_EQ(runUntilTheSceneChanges(10.f), "GAME5");
    EXPECT_FALSE(game::contracts::LevelHandOff::winsc);
}

TEST_F(LandPlayTest, KeysAndGamepadButtonsBiteAndSprintAsTheButtonsDo) {
    startLand(2, keys::kLevelNumber1, 1);
    auto* rig = at("/Player/Crocodile1")->get<game::crocanicontrol>();
    auto* move = at(paths::kPlayer.c_str())->get<ThirdPersonController>();
    struct Case {
        Key bite, sprint;
    };
    for (Case c : {Case{Key::Space, Key::LeftShift}, Case{Key::GamepadA, Key::GamepadB}}) {
        SCOPED_TRACE(static_cast<int>(c.bite));
        Input::instance()->injectKey(c.bite, true);
        game_->engine().frame(kDt);
        EXPECT_TRUE(rig->Attack_);
        Input::instance()->injectKey(c.bite, false);
        Input::instance()->injectKey(c.sprint, true);
        game_->engine().frame(kDt);
        EXPECT_TRUE(move->sprintHeld);
        Input::instance()->injectKey(c.sprint, false);
        game_->engine().frame(kDt);
        EXPECT_FALSE(move->sprintHeld);
        run(1.5f);
    }
    // The Bite button on screen, through the pointer.
    ASSERT_TRUE(input().press("crocanicontrol.AttackCroco", why)) << why;
    EXPECT_TRUE(rig->Attack_);
}

TEST_F(LandPlayTest, WalkingIntoTheSeaSwimsAndWalkingOutWalksAgain) {
    startLand(1, keys::kLevelNumber, 1);
    auto* croc = at(paths::kPlayer.c_str())->get<game::thirdpe>();
    Ref<Animator> anim = at("/Player/Crocodile1")->get<Animator>();
    const Vec3 shore = player().transform().position();
    const Vec3 sea = shore + Vec3(0.f, 0.f, -40.f);  // the sea lies south of the Beach
    walkToward(sea, 1.f);
    EXPECT_TRUE(croc->walk1.get()->isPlaying()) << "footsteps on land";
    walkToward(sea, 9.f);
    EXPECT_TRUE(croc->swim);
    EXPECT_TRUE(game::thirdpe::water111);
    EXPECT_TRUE(croc->swim1.get()->isPlaying());
    EXPECT_FALSE(croc->walk1.get()->isPlaying());
    EXPECT_TRUE(at("/Player/Crocodile1/Stream")->activeSelf());
    EXPECT_EQ(anim.get()->currentStateName(), "swim");
    EXPECT_GT(player().transform().position().y, 4.7f - 0.6f) << "at the surface, not on the seabed";
    walkToward(shore, 10.f);
    EXPECT_FALSE(croc->swim);
    EXPECT_FALSE(game::thirdpe::water111);
    EXPECT_EQ(anim.get()->currentStateName(), "walk");
}

// Every land level is won by the autoplay bot's land pilot before the bar runs out, with at least
// one star: it heads for the nearest victim that still counts, sprints the last stretch and bites
// back at a predator that gets close.
namespace {

struct LandLevelCase {
    int env;
    const char* key;
    const char* name;
    int level;
};
// Shown by the test runner beside the test's name.
void PrintTo(const LandLevelCase& c, std::ostream* os) {
    *os << c.name << " " << c.level;
}

class EveryLandLevel : public LandPlayTest, public ::testing::WithParamInterface<LandLevelCase> {};

TEST_P(EveryLandLevel, IsWonByThePilot) {
    // Coarser frames than the game's keep these long plays short; the rules do not depend on them.
    constexpr float kBotDt = 1.f / 30.f;
    const LandLevelCase c = GetParam();
    startLand(c.env, c.key, c.level);
    auto* croc = at(paths::kPlayer.c_str())->get<game::thirdpe>();
    auto pilot = app::bot::makeLandPilot();
    app::ScriptInput in{game_->engine(), kBotDt};
    pilot->begin(game_->engine(), static_cast<uint64_t>(c.level));
    const double started = game_->engine().time().time;
    const auto wallStart = std::chrono::steady_clock::now();
    float lowest = 1.f;
    for (int i = 0; i < static_cast<int>(200.f / kBotDt) && !croc->win; ++i) {
        pilot->step(game_->engine(), in);
        game_->engine().frame(kBotDt);
        lowest = std::min(lowest, health());
        if (game_->engine().scenes().activeName() != "Game4") break;
    }
    const double played = game_->engine().time().time - started;
    pilot->end(game_->engine(), in);
    ASSERT_EQ(game_->engine().scenes().activeName(), "Game4");
    EXPECT_TRUE(croc->win) << "after " << played << " s, lowest health " << lowest << "; "
                           << pilot->trouble();
    const int stars = game::GamePoint::game.get() ? game::GamePoint::game.get()->StarNumber : 0;
    EXPECT_GE(stars, 1) << "health " << health();
    if (c.level == 10) {
        EXPECT_GT(health(), 0.2f) << "the last level is won with time to spare";
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("%s %d: %s, %d stars, %.1f game s, %.2f real s\n", c.name, c.level,
                croc->win ? "won" : "lost", stars, played, wall);
}

std::vector<LandLevelCase> allLandLevels() {
    std::vector<LandLevelCase> out;
    for (LandLevelCase env : {LandLevelCase{1, keys::kLevelNumber, "beach", 0},
                              LandLevelCase{2, keys::kLevelNumber1, "forest", 0},
                              LandLevelCase{4, keys::kLevelNumber3, "jungle", 0}})
        for (int level = 1; level <= 10; ++level) {
            env.level = level;
            out.push_back(env);
        }
    return out;
}

INSTANTIATE_TEST_SUITE_P(LandPlay, EveryLandLevel, ::testing::ValuesIn(allLandLevels()),
                         [](const ::testing::TestParamInfo<LandLevelCase>& info) {
                             return std::string(info.param.name) + std::to_string(info.param.level);
                         });

}  // namespace
