// What a bite, a meal and a hit show in the real level scenes: the crocodile's model snaps forward
// at Bite and comes back, a meal bursts and puts its "+N" coin number over itself, a hit taken
// flashes the health bar, shakes the view and buzzes unless vibration is turned off.
#include <string>

#include "app/bot/level_pilot.h"
#include "app/script_input.h"
#include "app/tests/headless_game.h"
#include "content/models/creature_pose.h"
#include "content/scenes/level_feedback.h"
#include "content/scenes/scene_paths.h"
#include "engine/core/object.h"
#include "engine/input/vibration.h"
#include "engine/kits/character/chase_look.h"
#include "engine/prefs/prefs.h"
#include "engine/render/particle_burst.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/levels/land/thirdpe.h"
#include "game/state/pref_keys.h"

namespace {

namespace paths = content::paths;
namespace keys = game::state::keys;
using namespace engine;
constexpr float kDt = 1.f / 60.f;

class PlayFeedbackTest : public HeadlessGame {
  protected:
    void startLevel(int env, const char* levelKey, const char* scene) {
        Prefs::setInt(keys::kEnv, env);
        Prefs::setInt(levelKey, 1);
        Prefs::setInt(keys::kInsone, 1);
        Prefs::setInt(keys::kInsthree, 1);
        startScene(scene);
        std::string why;
        ASSERT_TRUE(input().press("manage.instremove", why)) << why;
        run(7.f);  // the intro camera hands over
    }
    app::ScriptInput input() { return {game_->engine(), kDt}; }
    Object* at(const std::string& path) { return game_->engine().world().findPath(path); }
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt); i < n; ++i)
            game_->engine().frame(kDt);
    }
    // The shown crocodile's model, whose local position the bite moves.
    Object* model(const char* rig) {
        Object* r = at(std::string("/Player/") + rig);
        auto* pose = r ? r->getInChildren<content::models::CreaturePose>(true) : nullptr;
        return pose ? &pose->object() : nullptr;
    }
    // The "+N" labels of the HUD shown now, with their texts.
    std::string labelsShown() {
        std::string shown;
        for (int i = 1; i <= 4; ++i)
            if (Object* l = at(paths::kHud.str() + "/CoinGain" + std::to_string(i));
                l && l->activeInHierarchy())
                shown += l->get<Text>()->text + ";";
        return shown;
    }
    int burstsAlive(const char* prefix) {
        int alive = 0;
        for (int i = 1; i <= 4; ++i)
            if (Object* b = at("/Feedback/" + std::string(prefix) + std::to_string(i)))
                alive += b->get<ParticleBurst>()->aliveCount() > 0;
        return alive;
    }
};

// The bite snaps the model forward and back, with nothing in reach, on land and under water.
TEST_F(PlayFeedbackTest, BiteSnapsTheCrocodileForwardAndBackEvenOnAMiss) {
    struct Case {
        int env;
        const char* key;
        const char* scene;
        const char* operation;
    };
    for (const Case& c : {Case{1, keys::kLevelNumber, "Game4", "crocanicontrol.AttackCroco"},
                          Case{3, keys::kLevelNumber2, "Game6", "ChrocodileController.AttackFunc"}}) {
        SCOPED_TRACE(c.scene);
        startLevel(c.env, c.key, c.scene);
        Object* m = model("Crocodile1");
        ASSERT_NE(m, nullptr);
        const Vec3 rest = m->transform().localPosition();
        std::string why;
        ASSERT_TRUE(input().press(c.operation, why)) << why;
        float reach = 0.f;
        for (int i = 0; i < 12; ++i) {
            game_->engine().frame(kDt);
            reach = std::max(reach, m->transform().localPosition().z - rest.z);
        }
        EXPECT_GT(reach, 0.5f);
        run(0.5f);
        EXPECT_EQ(m->transform().localPosition(), rest);
    }
}

// A meal the land pilot makes shows "+20" over it and bursts there; a hit taken flashes the health
// bar back to its colour, shakes the view and buzzes, and with vibration off it only flashes.
TEST_F(PlayFeedbackTest, AMealShowsItsCoinsAndAHitFlashesShakesAndBuzzes) {
    startLevel(1, keys::kLevelNumber, "Game4");
    EXPECT_EQ(labelsShown(), "");
    auto pilot = app::bot::makeLandPilot();
    app::ScriptInput in = input();
    pilot->begin(game_->engine(), 0);
    const int buzzes = Vibration::pulseCount();
    for (int frame = 0; frame < static_cast<int>(60.f / kDt) && Prefs::getInt(keys::kTempReward) == 0;
         ++frame) {
        pilot->step(game_->engine(), in);
        game_->engine().frame(kDt);
    }
    pilot->end(game_->engine(), in);
    ASSERT_EQ(Prefs::getInt(keys::kTempReward), 20) << "the pilot caught someone";
    game_->engine().frame(kDt);
    EXPECT_EQ(labelsShown(), "+20;");
    EXPECT_EQ(at(paths::kHud.str() + "/CoinGain1/Face")->get<Text>()->text, "+20");
    EXPECT_EQ(burstsAlive("CoinBurst"), 1);
    EXPECT_EQ(burstsAlive("BloodBurst"), 1);
    EXPECT_EQ(Vibration::pulseCount(), buzzes + 1);
    run(1.5f);
    EXPECT_EQ(labelsShown(), "") << "the number has risen and gone";

    Slider* bar = at(paths::kHudHealthBar.str())->get<Slider>();
    ChaseLook* look = at(paths::kPlayerPlayCamera.str())->get<ChaseLook>();
    const Vec4 colour = bar->fillColor;
    for (int vibrationOff : {0, 1}) {
        SCOPED_TRACE(vibrationOff);
        Prefs::setInt(keys::kVibrationOff, vibrationOff);
        const int before = Vibration::pulseCount();
        at(paths::kPlayer.str())->get<game::thirdpe>()->HealthDamageBySnake(0.05f);
        game_->engine().frame(kDt);
        EXPECT_NE(bar->fillColor, colour) << "flashing";
        EXPECT_GT(look->shaking(), 0.f);
        EXPECT_EQ(Vibration::pulseCount(), before + (vibrationOff ? 0 : 1));
        run(1.f);
        EXPECT_EQ(bar->fillColor, colour);
        EXPECT_EQ(look->shaking(), 0.f);
    }
}

}  // namespace
