// The cameras and the share a player reaches, played through the player's input path: the store's
// orbit drag round the crocodile (with the stand holding still), the look-around of the win and
// death views, the VIEW button cycling three level cameras (and steering with the view shown), and
// the win panel's screenshot share, whose promotion is in the saved picture and never on screen.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/replay/session_replay.h"
#include "app/tests/headless_game.h"
#include "content/scenes/data_file.h"
#include "content/scenes/level_views.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/image/png.h"
#include "engine/input/input.h"
#include "engine/kits/character/third_person_controller.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_script_driver.h"
#include "engine/ui/ui_system.h"
#include "game/contracts/level_hand_off.h"
#include "game/pause_camera/swipe.h"
#include "game/store/stand_turner.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

class ViewsAndShareTest : public HeadlessGame {
  protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            game_->engine().frame(1.f / 60.f);
    }
    void run(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }
    Object* at(const std::string& path) { return game_->engine().world().findPath(path); }
    bool active(const std::string& path) {
        Object* o = at(path);
        return o && o->activeInHierarchy();
    }
    void press(const char* operation) {
        std::string why;
        ASSERT_TRUE(UiScriptDriver::press(operation, why)) << operation << ": " << why;
        frames(2);
    }
    // A finger dragged from `from` through `steps` moves of `step` pixels each (screen pixels from
    // the top left, as in a screenshot), one frame apiece, then lifted.
    void drag(Vec2 from, Vec2 step, int steps) {
        Input& in = *Input::instance();
        auto toInput = [&](Vec2 p) { return Vec2(p.x, static_cast<float>(Input::screenHeight()) - p.y); };
        in.injectPointer(TouchPhase::Began, toInput(from));
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            in.injectPointer(TouchPhase::Moved, toInput(from + step * static_cast<float>(i)));
            frames(1);
        }
        in.injectPointer(TouchPhase::Ended, toInput(from + step * static_cast<float>(steps)));
        frames(1);
    }
    void startLevel(int env, const char* levelKey, int level) {
        Prefs::setInt("env", env);
        Prefs::setInt(levelKey, level);
        Prefs::setInt(env == 3 ? "insthree" : "insone", 1);
        startScene(env == 3 ? "Game6" : "Game4");
        frames(1);
    }
    static float yawOf(Object* o) { return o->transform().eulerAngles().y; }
    static float pitchOf(Object* o) {
        const float x = o->transform().eulerAngles().x;
        return x > 180.f ? x - 360.f : x;
    }
};

// The difference of two angles in degrees, in -180..180.
float angleBetween(float a, float b) {
    return std::remainder(a - b, 360.f);
}

}  // namespace

TEST_F(ViewsAndShareTest, ADragTurnsTheStoreCameraRoundTheCrocodileWhileTheStandHolds) {
    Prefs::setInt("OnlyOnce", 1);
    startScene("PlayScreen1");
    press("PlayScreen.play");
    run(1.0);
    Object* orbit = at("/StoreStage/StoreOrbit");
    Object* focus = at("/StoreStage/OrbitFocus");
    Object* stand = at("/StoreStage/Stand1");
    ASSERT_TRUE(orbit && focus && stand);
    const Vec3 before = orbit->transform().position();
    EXPECT_NEAR(yawOf(orbit), 0.f, 1e-3f);

    // A tap on a button is no drag: the stand turns on.
    Quat turned = stand->transform().localRotation();
    press("clrchanger.Color1Croc1");
    frames(2);
    EXPECT_NE(stand->transform().localRotation(), turned);
    EXPECT_EQ(orbit->transform().position(), before);

    // 200 pixels to the right: 48 degrees round the crocodile, at the same distance, looking at it.
    drag({500.f, 420.f}, {50.f, 0.f}, 4);
    EXPECT_NEAR(angleBetween(yawOf(orbit), 48.f), 0.f, 0.01f);
    const Vec3 toFocus = focus->transform().position() - orbit->transform().position();
    EXPECT_NEAR(glm::length(toFocus), 8.2f, 1e-3f);
    EXPECT_NEAR(glm::dot(glm::normalize(toFocus), orbit->transform().forward()), 1.f, 1e-4f);
    // The stand rests a moment after the drag, then turns again.
    turned = stand->transform().localRotation();
    run(2.5);
    EXPECT_EQ(stand->transform().localRotation(), turned);
    run(1.0);
    EXPECT_NE(stand->transform().localRotation(), turned);

    // A finger dragged far down keeps the camera above the floor: the pitch stops at its lowest.
    drag({640.f, 200.f}, {0.f, 40.f}, 10);
    EXPECT_NEAR(pitchOf(orbit), 60.f, 0.01f);  // dragging down raises the camera to its top limit
    drag({640.f, 600.f}, {0.f, -40.f}, 14);
    EXPECT_NEAR(pitchOf(orbit), 5.f, 0.01f);

    // Browsing leans the camera toward the next crocodile inside the orbit, and the orbit stays.
    const Vec3 orbited = orbit->transform().position();
    press("clrchanger.right");
    Object* camera = at("/StoreStage/StoreOrbit/StoreCamera");
    run(0.2);
    EXPECT_GT(camera->transform().localPosition().z, 0.1f);  // leaning in, toward the crocodile
    run(0.8);
    EXPECT_TRUE(active("/StoreStage/Stand2"));
    EXPECT_EQ(orbit->transform().position(), orbited);
    EXPECT_NEAR(glm::length(camera->transform().localPosition()), 0.f, 1e-4f);
}

TEST_F(ViewsAndShareTest, ADragTurnsTheWinAndDeathViewsInPlaceOnLandAndUnderWater) {
    struct Case {
        const char* name;
        int env;
        const char* levelKey;
        bool win;
        const char* view;
    };
    const Case cases[] = {
        {"land win", 1, "LevelNumber", true, "/Player/Celebration1/WinCamera"},
        {"water win", 3, "LevelNumber2", true, "/Player/Celebration1/WinCamera"},
        {"land death", 1, "LevelNumber", false, "/Player/DeathCamera"},
        // Under water the level result leaves the play camera on at the death; its free look turns
        // with a drag on the right half as during play.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startLevel(c.env, c.levelKey, 1);
        press("manage.instremove");
        run(6.0);
        // How the level ends is not under test here.
        std::string why;
        if (c.win) {
            ASSERT_TRUE(app::callOperation(game_->engine(), "GamePoint.EndCanWin", why)) << why;
        } else {
            for (int i = 0; i < 6; ++i)
                ASSERT_TRUE(app::callOperation(game_->engine(), "thirdpe.HealthDamage", why)) << why;
        }
        run(1.5);
        Object* view = at(c.view);
        ASSERT_TRUE(view && view->activeInHierarchy());
        // The crocodile may drift on (under water it swims on after the win); the view rides on it.
        const Vec3 position = view->transform().localPosition();
        const float yaw = yawOf(view);
        // A finger dragged to the right turns the view to the right, in place.
        drag({640.f, 360.f}, {40.f, 0.f}, 12);
        EXPECT_GT(angleBetween(yawOf(view), yaw), 5.f);
        EXPECT_NEAR(glm::length(view->transform().localPosition() - position), 0.f, 1e-4f);
        // Far down and held away: the pitch stops at 45 degrees.
        drag({640.f, 60.f}, {0.f, 10.f}, 60);
        EXPECT_NEAR(pitchOf(view), 45.f, 0.01f);
    }
}

TEST_F(ViewsAndShareTest, TheViewButtonCyclesThreeCamerasWithoutCoveringTheOtherControls) {
    startLevel(1, "LevelNumber", 2);
    press("manage.instremove");
    run(7.0);
    ASSERT_TRUE(active("/Player/PlayCamera"));

    // Every button on the HUD and the on-screen controls is still reachable beside the new one.
    std::vector<Button*> buttons;
    at("/HUD")->getAllInChildren(buttons);
    at("/Controls")->getAllInChildren(buttons);
    ASSERT_GT(buttons.size(), 5u);
    for (Button* b : buttons)
        for (const UiBinding& binding : b->onClick) {
            const ButtonLookup found = UiSystem::instance()->findButton(binding.operation);
            EXPECT_TRUE(found.found) << binding.operation << ": " << found.why;
        }

    auto* steering = at("/Player")->get<ThirdPersonController>();
    ASSERT_TRUE(steering);
    struct Step {
        const char* shown;
        const char* hidden;
    };
    // The button, the key, the button: round the three and back.
    const Step steps[] = {{"/HighView", "/Player/PlayCamera"},
                          {"/CloseView", "/HighView"},
                          {"/Player/PlayCamera", "/CloseView"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(steps[i].shown);
        if (i == 1) {
            Input::instance()->injectKey(Key::V, true);
            frames(1);
            Input::instance()->injectKey(Key::V, false);
            frames(1);
        } else {
            press("camerasc.cam");
        }
        EXPECT_TRUE(active(steps[i].shown));
        EXPECT_FALSE(active(steps[i].hidden));
        // Steering is relative to the view shown: "forward" is up the screen.
        EXPECT_EQ(steering->camera.get(), at(steps[i].shown));
    }
}

TEST_F(ViewsAndShareTest, ThePlayButtonStartsTheNamedLevelsOnTheFirstView) {
    // Levels 1, 6, 11 and 16 begin on the play camera at once; others get it at the hand-over.
    for (int level : {1, 2, 6, 7}) {
        SCOPED_TRACE(level);
        startLevel(1, "LevelNumber", level);
        EXPECT_FALSE(active("/Player/PlayCamera"));
        press("manage.instremove");
        EXPECT_EQ(active("/Player/PlayCamera"), level == 1 || level == 6);
        run(7.0);
        EXPECT_TRUE(active("/Player/PlayCamera"));
    }
}

TEST_F(ViewsAndShareTest, TheWinPanelSharesAPictureWithThePromotionTheScreenNeverKeeps) {
    const fs::path home = fs::temp_directory_path() / ("snapmire_views_share_" + std::to_string(getpid()));
    fs::remove_all(home);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    Prefs::setInt("env", 1);
    Prefs::setInt("TotalCoins", 1560);
    Prefs::setInt("LevelReward", 500);
    Prefs::setInt("ItemReward", 60);
    game::contracts::LevelHandOff::winsc = true;
    startScene("GAME5");
    run(2.0);
    ASSERT_TRUE(active("/RewardCanvas/WinPanel/Share"));
    ASSERT_FALSE(active("/PromoCanvas/Promo"));

    // Nothing is drawn headless before a picture is asked for: the share starts the drawing.
    press("ShareImage.takeScreenShotAndShare");
    const fs::path file = home / "snapmire" / "Kestrivo" / "GamePromo.png";
    RgbaImage shared;
    std::string error;
    RenderSystem* renderer = RenderSystem::instance();
    if (!renderer) GTEST_SKIP() << "no offscreen OpenGL context on this machine";
    ASSERT_TRUE(readPng(file.string(), shared, &error)) << error;
    bool logged = false;
    for (const std::string& line : Log::history())
        logged = logged || (line.find("share request") != std::string::npos &&
                            line.find("EXTRA_STREAM=\"" + file.string() + "\"") != std::string::npos);
    EXPECT_TRUE(logged);
    EXPECT_FALSE(active("/PromoCanvas/Promo"));
    EXPECT_TRUE(active("/PromoCanvas/ShareNote"));

    // The band along the bottom: the promotion's dark green and its gold title in the picture, the
    // reward screen's own background on the screen after the share.
    auto bandLooks = [](const RgbaImage& image, int& dark, int& gold) {
        dark = gold = 0;
        for (int y = image.height - 100; y < image.height - 10; ++y)
            for (int x = image.width / 4; x < image.width * 3 / 4; ++x) {
                const uint8_t* p = image.at(x, y);
                if (p[0] < 20 && p[1] < 45 && p[2] < 35) ++dark;
                if (p[0] > 200 && p[1] > 160 && p[2] < 120) ++gold;
            }
    };
    int dark = 0, gold = 0;
    bandLooks(shared, dark, gold);
    const int area = (shared.width / 2) * 90;
    EXPECT_GT(dark, area / 2);
    EXPECT_GT(gold, 200);
    frames(1);  // the next frame the player sees
    ASSERT_TRUE(renderer->drewLastFrame());
    const RgbaImage screen = renderer->readPixels();
    ASSERT_TRUE(screen.valid());
    bandLooks(screen, dark, gold);
    EXPECT_LT(dark, area / 10);
    EXPECT_LT(gold, 200);

    // The note goes again; a second share replaces the picture.
    run(3.0);
    EXPECT_FALSE(active("/PromoCanvas/ShareNote"));
    fs::remove(file);
    press("ShareImage.takeScreenShotAndShare");
    EXPECT_TRUE(fs::is_regular_file(file));

    ::unsetenv("XDG_DATA_HOME");
    fs::remove_all(home);
}

// The screenshot scripts of these features, run in the game as a person would run them: each passes
// its own checks, the three views are three different pictures, and the look-around and the orbit
// change what the screen shows.
TEST(ViewsAndShareScripts, TheScreenshotScriptsPassAndShowWhatTheySay) {
    const fs::path out = fs::temp_directory_path() / ("snapmire_views_scripts_" + std::to_string(getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    for (const char* name : {"store_orbit_drag", "win_look_around", "level_views", "reward_share"}) {
        SCOPED_TRACE(name);
        const std::string command =
            "cd '" + out.string() + "' && XDG_DATA_HOME='" + (out / "data").string() +
            "' '" SNAPMIRE_EXECUTABLE "' --headless --fresh --script '" +
            (fs::path(SNAPMIRE_SOURCE_DIR) / "app/tests/screenshots" / name).string() +
            ".txt' > log.txt 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream logFile(out / "log.txt");
        const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
        if (status != 0 && log.find("renderer") != std::string::npos) GTEST_SKIP() << log;
        ASSERT_EQ(status, 0) << log;
    }
    auto picture = [&](const fs::path& path) {
        RgbaImage image;
        std::string error;
        EXPECT_TRUE(readPng(path.string(), image, &error)) << error;
        return image;
    };
    // The share of pixels that differ between two pictures of the same size.
    auto changed = [](const RgbaImage& a, const RgbaImage& b) {
        if (!a.valid() || a.width != b.width || a.height != b.height) return 1.0;
        size_t n = 0;
        for (size_t i = 0; i < a.pixels.size(); i += 4)
            n += std::abs(a.pixels[i] - b.pixels[i]) + std::abs(a.pixels[i + 1] - b.pixels[i + 1]) > 24;
        return static_cast<double>(n) / (a.pixels.size() / 4);
    };
    const RgbaImage view1 = picture(out / "level_view1.png"), view2 = picture(out / "level_view2.png"),
                    view3 = picture(out / "level_view3.png");
    EXPECT_GT(changed(view1, view2), 0.2);
    EXPECT_GT(changed(view2, view3), 0.2);
    EXPECT_GT(changed(view1, view3), 0.1);
    EXPECT_GT(changed(picture(out / "win_view.png"), picture(out / "win_look_around.png")), 0.1);
    EXPECT_GT(changed(picture(out / "store_orbit_before.png"), picture(out / "store_orbit_drag.png")), 0.05);
    // The shared picture has the promotion along its bottom; the screen after it does not.
    const RgbaImage shared = picture(out / "data/snapmire/Kestrivo/GamePromo.png");
    const RgbaImage screen = picture(out / "reward_share_screen.png");
    ASSERT_TRUE(shared.valid() && screen.valid());
    int differ = 0;
    for (int x = shared.width / 4; x < shared.width * 3 / 4; ++x) {
        const uint8_t* a = shared.at(x, shared.height - 30);
        const uint8_t* b = screen.at(x, screen.height - 30);
        differ += std::abs(a[1] - b[1]) > 20;
    }
    EXPECT_GT(differ, shared.width / 4);
    fs::remove_all(out);
}

TEST(ViewsData, ProblemsNameTheFileTheFieldAndWhatIsWrong) {
    std::ifstream in(fs::path(SNAPMIRE_SOURCE_DIR) / "content/data/cameras.json");
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NO_THROW(content::level::parseViewsData(good, "cameras.json"));
    struct Case {
        std::string from, to, message;
    };
    const Case cases[] = {
        {"\"CloseView\", \"distance\": 3.8, \"height\": 1.9",
         "\"HighView\", \"distance\": 3.8, \"height\": 1.9",
         "cameras.json: views.land: expected two names that differ"},
        {"\"HighView\", \"distance\": 9.0", "\"PlayCamera\", \"distance\": 9.0",
         "cameras.json: views.water: expected two names that differ"},
        {"\"distance\": 10.0", "\"distance\": 0.0", "cameras.json: views.land[0].distance"},
        {"\"size\": [72.0, 72.0]", "\"size\": [12.0, 72.0]", "cameras.json: viewButton.size"},
        {"\"fieldOfView\": 55.0", "\"fieldOfView\": 170.0", "cameras.json: views.land[0].fieldOfView"},
        {"\"rotspeed\"", "\"rotSpeed\"", "cameras.json: lookAround.rotSpeed: is not a known field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::string text = good;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        try {
            content::level::parseViewsData(text, "cameras.json");
            ADD_FAILURE() << "no error";
        } catch (const content::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}
