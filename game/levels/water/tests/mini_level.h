// A small level scene for the director and level-result tests: the director with its HUD, a rig
// with three crocodiles, an intro camera, the level result and the pause hand-off, registered as
// both level scenes beside an empty reward scene.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/levels/land/crocanicontrol.h"
#include "game/levels/land/land_operations.h"
#include "game/levels/land/thirdpe.h"
#include "game/levels/water/manage.h"
#include "game/levels/water/parking_anim.h"
#include "game/levels/water/water_operations.h"
#include "game/outcome/game_point.h"
#include "game/outcome/outcome_operations.h"
#include "game/pause_camera/pause_operations.h"
#include "game/pause_camera/pause_setting.h"
#include "game/state/pref_keys.h"
#include "game/state/scene_names.h"

namespace minilevel {

using namespace engine;
namespace keys = game::state::keys;
namespace scenes = game::state::scenes;

// The rig's controller: idle, and the intro camera's fly-in of 2 s ending in "New State".
inline std::shared_ptr<const AnimatorController> rigController() {
    // The three parameters are declared so that game code can set them, but no transition reads
    // them. Whatever is set, the animator stays in idle.
    auto c = std::make_shared<AnimatorController>("Rig");
    c->addBool("death").addBool("wonkr").addTrigger("SwimDeath");
    c->addState("idle", 1.f, true);
    c->finalize("rig");
    return c;
}
// Both states are added before the exit transition that names them, and finalize comes last,
// before the controller is handed out as const.
inline std::shared_ptr<const AnimatorController> flyInController() {
    auto c = std::make_shared<AnimatorController>("FlyIn");
    c->addState("flyIn", 2.f);
    c->addState("New State", 1.f, true);
    c->addExitTransition("flyIn", "New State", 1.f);
    c->finalize("flyIn");
    return c;
}

// A null parent makes a root object. The active flag is applied before the pointer is returned, so
// a component that the caller adds to an inactive child lands on an object that is already
// switched off.
inline Object* child(const char* name, Object* parent, bool active = true) {
    Object* o = createObject(name, parent);
    o->setActive(active);
    return o;
}

// Builds the level; `levelCount` panels, starts and level roots of each kind.
inline void build() {
    Object* hud = createObject("HUD");
    Canvas& hudCanvas = hud->add<Canvas>();
    Object* controls = createObject("Controls");
    Canvas& mobile = controls->add<Canvas>();
    // One disabled canvas is shared by the director (mobilecon) and the level result (MOBILE), so
    // either of them changes what the other sees.
    mobile.setEnabled(false);

    Object* directorObject = createObject("Director");
    auto& d = directorObject->add<game::manage>();
    d.mainSlider = &child("Health", hud)->add<Slider>();
    d.Targets_ = &child("Target", hud)->add<Text>();
    d.CoinsText_ = &child("Coins", hud)->add<Text>();
    // From here to SharkBar the objects start inactive, which lets a test see them being switched
    // on. Loadi is the exception and starts active.
    d.croc = child("LowHealth", hud, false);
    d.instruction = child("Help", hud, false);
    d.timebtns = child("TimeButtons", hud, false);
    d.handans = child("Hand", hud, false);
    d.loadi = child("Loadi", hud);
    d.DiverBar_ = child("DiverBar", hud, false);
    d.FishesBar_ = child("FishBar", hud, false);
    d.SharkBar_ = child("SharkBar", hud, false);
    d.env1 = child("Env1", nullptr, false);
    d.env2 = child("Env2", nullptr, false);
    d.terr = child("Terrain", nullptr, false);
    d.mobilecon = &mobile;
    Object* panels = createObject("Panels");
    // The temporary string lives until the end of the full expression, so c_str() stays valid
    // during the whole child call.
    for (int i = 0; i < 30; ++i)
        d.instructions.push_back(child(("Panel" + std::to_string(i)).c_str(), panels, false));
    Object* levelRoots = createObject("Levels");
    for (int i = 0; i < 15; ++i)
        d.levels.push_back(child(("Level" + std::to_string(i)).c_str(), levelRoots, false));
    // Each start differs by its index, so a position tells which entry was used. Entry 3 is (103,
    // 5.2, 83) at 30 degrees for the beach and (53, 5.4, 403) at 352.2 for the forest.
    for (int i = 0; i < 10; ++i) {
        d.MineLevels_.push_back(child(("Mine" + std::to_string(i)).c_str(), levelRoots, false));
        d.Intr_text.push_back(child(("Intro" + std::to_string(i)).c_str(), levelRoots, false));
        d.beachStarts.push_back({{100.f + i, 5.2f, 80.f + i}, 10.f * i});
        d.forestJungleStarts.push_back({{50.f + i, 5.4f, 400.f + i}, 355.2f - i});
    }
    // Exactly one of the three flags is set per row, in rotation, while the text counts from 1.
    // Row 4 reads "Water target 5" and sets the second flag, as 4 % 3 is 1.
    for (int i = 0; i < 15; ++i)
        d.waterLevels.push_back(
            {"Water target " + std::to_string(i + 1), i % 3 == 0, i % 3 == 1, i % 3 == 2});

    Object* rig = createObject("Player");
    rig->setTag("Player");
    rig->add<game::thirdpe>();
    // This list gets one rig and anicam gets one intro camera, so index 0 is the only one filled
    // in either.
    d.vechiel.push_back(rig);
    Object* playCam = child("PlayCamera", rig, false);
    Camera& playCamera = playCam->add<Camera>();
    // The camera is off twice, through its inactive object and its disabled component. The
    // director holds the component, while ParkingAnim and the level result hold the object.
    playCamera.setEnabled(false);
    d.cam2 = &playCamera;

    Object* intro = child("IntroCamera", nullptr, false);
    intro->add<Camera>();
    Animator& fly = intro->add<Animator>(flyInController());
    // The fly-in does not play until something enables this animator.
    fly.setEnabled(false);
    auto& parking = intro->add<game::ParkingAnim>();
    parking.rcc = &hudCanvas;
    parking.rcccam = playCam;
    d.anicam.push_back(intro);

    Object* pauseObject = createObject("Pause");
    auto& pause = pauseObject->add<game::PauseSetting>();

    Object* endCanvasObject = createObject("EndCanvas");
    Canvas& endCanvas = endCanvasObject->add<Canvas>();
    endCanvas.setEnabled(false);
    Object* resultObject = createObject("Result");
    auto& r = resultObject->add<game::GamePoint>();
    r.EndCanvas = &endCanvas;
    r.MOBILE = &mobile;
    r.setting_ = &pause;
    r.imageFailed = child("Failed", endCanvasObject, false);
    // Complete starts active and Failed inactive, but neither is drawn while the end canvas is
    // disabled.
    r.imageComplete = child("Complete", endCanvasObject);
    // star1 to star3 are images on the HUD, while s1 to s3 below are objects of the end canvas.
    r.star1 = &child("Star1", hud)->add<Image>();
    r.star2 = &child("Star2", hud)->add<Image>();
    r.star3 = &child("Star3", hud)->add<Image>();
    r.s1 = child("S1", endCanvasObject, false);
    r.s2 = child("S2", endCanvasObject, false);
    r.s3 = child("S3", endCanvasObject, false);
    r.scor = &child("Score", endCanvasObject)->add<Text>();
    r.scor2 = &child("Bonus", endCanvasObject)->add<Text>();
    r.succespanel = child("Success", endCanvasObject, false);
    r.badMoveTxt = child("BadMove", hud);
    // This is the object that carries the camera in the director's cam2, not a second camera.
    r.cam2 = playCam;
    r.cam1 = child("DeathCamera", nullptr, false);
    // Only Croc1 starts active. Each camera is a child of its crocodile, so it can show only while
    // that crocodile is active too. Crocodiles and cameras are named from 1, particles from 0.
    for (int i = 0; i < 3; ++i) {
        Object* croc = child(("Croc" + std::to_string(i + 1)).c_str(), rig, i == 0);
        croc->add<Animator>(rigController());
        croc->add<game::crocanicontrol>();
        r.Crocodiles_[static_cast<size_t>(i)] = croc;
        r.Cameras_[static_cast<size_t>(i)] = child(("Cam" + std::to_string(i + 1)).c_str(), croc, false);
        r.particleswon.push_back(child(("Particles" + std::to_string(i)).c_str(), nullptr, false));
    }
}

class MiniLevelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process-wide state is reset before anything is registered, so that a test does not begin
        // with what the previous one left.
        resetProcessState();
        Prefs::use(nullptr);
        AudioListener::reset();
        game::registerWaterOperations();
        game::registerLandOperations();
        game::registerOutcomeOperations();
        game::registerPauseOperations();
        // Both level names share one builder, so the scenes differ only in the preferences that
        // startLevel writes.
        engine.scenes().add(scenes::kLandLevel, build);
        engine.scenes().add(scenes::kWaterLevel, build);
        engine.scenes().add(scenes::kReward, [] { createObject("Reward"); });
    }
    void TearDown() override { Prefs::use(nullptr); }

    // Starts the level scene of `env` at `level` and runs its starts.
    void startLevel(int env, int level, int myPlayer = 1) {
        // The preferences are written before the scene starts, so the starts already see them.
        // Each environment has its own level key, and a value other than 1, 2 or 3 uses the
        // fourth. Only environment 3 opens the water scene.
        Prefs::setInt(keys::kEnv, env);
        Prefs::setInt(keys::kMyPlayer, myPlayer);
        const char* levelKey = env == 1   ? keys::kLevelNumber
                               : env == 2 ? keys::kLevelNumber1
                               : env == 3 ? keys::kLevelNumber2
                                          : keys::kLevelNumber3;
        Prefs::setInt(levelKey, level);
        engine.startWith(env == 3 ? scenes::kWaterLevel : scenes::kLandLevel);
        frame();
    }
    void frame(float dt = 1.f / 60.f) { engine.frame(dt); }
    // Runs `seconds` of real time at 60 frames a second.
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame count, so a product just below a whole number
        // loses no frame: 0.1 s gives 6 frames. Less than half a frame runs nothing.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i)
            frame();
    }
    Object* at(const char* path) { return engine.world().findPath(path); }
    // False means either a missing object or one hidden by itself or an ancestor. A mistyped path
    // therefore passes a check for hidden.
    bool active(const char* path) {
        Object* o = at(path);
        return o && o->activeInHierarchy();
    }
    // director, result and bar dereference without a check, so call them only after startLevel has
    // built the scene.
    game::manage& director() { return *game::manage::manageobject.get(); }
    game::GamePoint& result() { return *game::GamePoint::game.get(); }
    Slider& bar() { return *director().mainSlider.get(); }

    // The test framework creates a new fixture for each test, so no world is shared between tests.
    Engine engine;
};

}  // namespace minilevel
