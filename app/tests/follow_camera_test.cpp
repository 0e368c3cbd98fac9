// The play camera follows the crocodile by itself, on land and under water: play scripts of
// app/tests/scripts/ turn the crocodile with the stick alone and print the yaws of the crocodile and
// the camera with `show`; once the stick has been let go for 2.5 s the two agree to within 25
// degrees. Under water the camera also follows a dive.
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/play_script.h"
#include "app/tests/headless_game.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace {

using namespace engine;
constexpr float kDt = 1.f / 60.f;

struct Shown {
    std::string path;
    float yaw = 0.f;
};

class FollowCameraTest : public HeadlessGame {
  protected:
    // Runs the script and returns what its `show` lines printed, in order.
    std::vector<Shown> run(const std::string& name) {
        std::vector<Shown> shown;
        std::string error;
        if (!game_->startFirstScene(error)) {
            ADD_FAILURE() << error;
            return shown;
        }
        auto script = app::PlayScript::load(
            std::filesystem::path(SNAPMIRE_SOURCE_DIR) / "app/tests/scripts" / name, error);
        if (!script) {
            ADD_FAILURE() << error;
            return shown;
        }
        app::ScriptHooks hooks;
        hooks.print = [&](const std::string& line) {
            std::istringstream words(line);
            std::string show, path, state;
            float x, y, z;
            Shown s;
            if (words >> show >> s.path >> state >> x >> y >> z >> s.yaw && state == "active")
                shown.push_back(s);
            else
                ADD_FAILURE() << "unexpected line: " << line;
        };
        std::string failure;
        EXPECT_TRUE(script->run(game_->engine(), kDt, hooks, failure)) << failure;
        return shown;
    }

    // Each pair of lines is the crocodile then its camera; the first pair is before any turn, each
    // later one 2.5 s after the stick was let go.
    static void expectSettledBehind(const std::vector<Shown>& shown) {
        ASSERT_EQ(shown.size(), 6u);
        for (size_t i = 0; i < shown.size(); i += 2) {
            ASSERT_EQ(shown[i].path, "/Player");
            ASSERT_EQ(shown[i + 1].path, "/Player/PlayCamera");
            EXPECT_LE(std::abs(deltaAngle(shown[i].yaw, shown[i + 1].yaw)), 25.f)
                << "pair " << i / 2 << ": crocodile " << shown[i].yaw << ", camera " << shown[i + 1].yaw;
            if (i > 0) {  // the stick really turned the crocodile
                EXPECT_GE(std::abs(deltaAngle(shown[i - 2].yaw, shown[i].yaw)), 60.f) << "pair " << i / 2;
            }
        }
    }

    Object* at(const char* path) { return game_->engine().world().findPath(path); }
};

// The pitch of a direction in degrees, positive downwards.
float downPitch(Vec3 forward) {
    return -std::asin(std::clamp(glm::normalize(forward).y, -1.f, 1.f)) * kRad2Deg;
}

}  // namespace

TEST_F(FollowCameraTest, OnLandTheViewSettlesBehindTheCrocodileAfterATurn) {
    expectSettledBehind(run("camera_follows_on_land.txt"));
}

TEST_F(FollowCameraTest, UnderWaterTheViewSettlesBehindAfterATurnAndFollowsADive) {
    expectSettledBehind(run("camera_follows_under_water.txt"));
    // The script ends 1.5 s into a dive: the view is pitched down with the crocodile, from behind.
    Object* croc = at("/Player");
    Object* cam = at("/Player/PlayCamera");
    ASSERT_TRUE(croc && cam);
    const float crocPitch = downPitch(croc->transform().forward());
    EXPECT_GT(crocPitch, 20.f);
    EXPECT_NEAR(downPitch(cam->transform().forward()), crocPitch, 10.f);
    const Vec3 toCroc = croc->transform().position() - cam->transform().position();
    EXPECT_GT(glm::dot(glm::normalize(toCroc), croc->transform().forward()), 0.8f);
}
