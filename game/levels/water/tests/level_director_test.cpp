// The level director: level set-up per environment, first-time help, health bar, play and hand-over.
#include <gtest/gtest.h>

#include "content/testing/level_scene_fixture.h"
#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/levels/land/thirdpe.h"
#include "game/levels/water/caustic_light_script.h"
#include "game/levels/water/instructionscript.h"
#include "game/levels/water/instructiontutorials.h"
#include "game/levels/water/management.h"
#include "game/state/pref_keys.h"

using namespace engine;
namespace keys = game::state::keys;

namespace {

namespace paths = content::paths;

// The intro camera's fly-in in the level files, in seconds.
constexpr double kFlyIn = 4.0;

// Adds nothing to the base fixture; it only gives the director's tests a suite name of their own.
// startLevel(), director() and bar() come from the base.
class LevelDirectorTest : public content::testing::LevelSceneTest {};

}  // namespace

// Takes one level from each land environment. Per-level mine content is expected in Forest and
// Jungle but not on the Beach, and an intro text only in the Jungle.
TEST_F(LevelDirectorTest, LandLevelsShowTheirPanelContentAndPlaceTheRig) {
    struct Case {
        int env;
        int level;
        const char* panel;
        const char* scenery;
        bool mine;
        bool intro;
        float yaw;
    };
    const Case cases[] = {
        {1, 6, "/InstructionCanvas/Beach6", "/Beach", false, false, 0.f},
        {2, 3, "/InstructionCanvas/Forest3", "/ForestJungle", true, false, 355.2f},
        {4, 10, "/InstructionCanvas/Jungle10", "/ForestJungle", true, true, 267.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        startLevel(c.env, c.level);
        EXPECT_TRUE(active(c.panel));
        EXPECT_TRUE(active(c.scenery));
        EXPECT_TRUE(active("/Terrain"));
        EXPECT_TRUE(active("/LandLevel"));
        EXPECT_TRUE(active(paths::kPlayerIntroCamera.c_str()));
        // The kill counter is hidden by start() on land and comes on only with instremove(), which
        // this test doesn't call.
        EXPECT_FALSE(active(paths::kHudKillCounter.c_str()));
        const std::string n = std::to_string(c.level);
        EXPECT_EQ(active(("/MineLevels/Level" + n).c_str()), c.mine);
        EXPECT_EQ(active(("/HUD/IntroTexts/Intro" + n).c_str()), c.intro);
        const game::state::RigStart& s = *record(c.env, c.level).start;
        Object* rig = at(paths::kPlayer.c_str());
        EXPECT_NEAR(glm::distance(rig->transform().position(), s.position), 0.f, 1e-4f);
        // The difference is taken between angles, so a yaw of 355.2 also matches when the
        // transform reports it as -4.8.
        EXPECT_NEAR(deltaAngle(rig->transform().eulerAngles().y, c.yaw), 0.f, 0.01f);
        EXPECT_NEAR(rig->transform().eulerAngles().x, 0.f, 0.01f);
    }
}

// Level 11 has no record in either environment. The director then writes the environment's text
// for unknown levels, with the stored kill count of 7 filled in, and returns before it activates
// the level root or the intro camera.
TEST_F(LevelDirectorTest, LandTargetTextNamesTheKillCountEvenOutsideTheTable) {
    Prefs::setInt(keys::kKilling, 7);
    startLevel(1, 11);
    EXPECT_EQ(director().Targets_.get()->text, "1 - In This Level You Have To Eat 7 Number of Men..!");
    EXPECT_FALSE(active("/LandLevel"));
    EXPECT_FALSE(active(paths::kPlayerIntroCamera.c_str()));
    startLevel(4, 11);
    EXPECT_EQ(director().Targets_.get()->text, "1 - In This Level You Have To Eat 7 Number of Animals..!");
    // Inside the table the land crocodile writes the level's own target first.
    startLevel(4, 2);
    EXPECT_EQ(director().Targets_.get()->text, "1 - In This Level You Have To Eat 2 Number of Animals..!");
}

TEST_F(LevelDirectorTest, WaterLevelsShowTargetBarsPanelAndRootButLeaveTheRig) {
    // Each level shows the bars its record names, here one bar and then all three.
    const Vec3 sceneStart = [&] {
        startLevel(3, 5);
        return at(paths::kPlayer.c_str())->transform().position();
    }();
    // Level 10 has all three bars on. Going back to level 5 afterwards also shows that no bar is
    // carried over from the level before.
    startLevel(3, 10);
    EXPECT_TRUE(active(paths::kHudDiverBar.c_str()));
    EXPECT_TRUE(active(paths::kHudFishBar.c_str()));
    EXPECT_TRUE(active(paths::kHudSharkBar.c_str()));
    startLevel(3, 5);
    EXPECT_EQ(director().Targets_.get()->text,
              "Eat 4 Small Fishes and 2 Whales (Kill Whales with Attack Button)..");
    EXPECT_FALSE(active(paths::kHudDiverBar.c_str()));
    EXPECT_TRUE(active(paths::kHudFishBar.c_str()));
    EXPECT_FALSE(active(paths::kHudSharkBar.c_str()));
    EXPECT_TRUE(active("/InstructionCanvas/Level5"));
    EXPECT_TRUE(active("/Levels/Level5"));
    EXPECT_FALSE(active("/Levels/Level1"));
    EXPECT_FALSE(active("/Beach"));
    EXPECT_FALSE(active("/ForestJungle"));
    // The rig stays where the scene put it: the director moves it only on land.
    EXPECT_EQ(at(paths::kPlayer.c_str())->transform().position(), sceneStart);
}

// Environment 7 matches no scenery and gets no level content. The kill counter is hidden because 7
// is not Water, and the bar is full because start() fills it before it looks at the environment.
TEST_F(LevelDirectorTest, UnknownEnvironmentActivatesOnlyTheTerrain) {
    startLevel(7, 1);
    EXPECT_TRUE(active("/Terrain"));
    EXPECT_FALSE(active(paths::kHudKillCounter.c_str()));
    EXPECT_FALSE(active(paths::kPlayerIntroCamera.c_str()));
    EXPECT_EQ(bar().value(), 1.f);
}

TEST_F(LevelDirectorTest, FirstTimeHelpShowsOncePerEnvironmentWithForestAndJungleSharing) {
    struct Step {
        int env;
        int level;
        bool help;
    };
    // The order matters, since the help flags stay in the preference store from one step to the
    // next. The first showing of a key sets its flag, and a later level 1 with the same key finds
    // it set.
    const Step steps[] = {
        {3, 1, true},  {3, 1, false},  // Water: "insthree"
        {2, 2, false},                 // only level 1 shows it
        {4, 1, true},  {2, 1, false},  // Jungle shows it, then Forest shares the flag
        {1, 1, true},  {1, 1, false},  // Beach: "insone"
    };
    for (const Step& s : steps) {
        startLevel(s.env, s.level);
        EXPECT_EQ(active("/HelpCanvas/Help"), s.help) << "env " << s.env << " level " << s.level;
    }
    EXPECT_EQ(Prefs::getInt(keys::kInsone), 1);
    EXPECT_EQ(Prefs::getInt(keys::kInstwo), 1);
    EXPECT_EQ(Prefs::getInt(keys::kInsthree), 1);
}

TEST_F(LevelDirectorTest, LowHealthWarningShowsOnlyBelowTwoTenths) {
    startLevel(1, 2);
    // The comparison is strict, so exactly 0.2 shows no warning and 0.19 does. Ending on 0.5
    // checks that the warning goes away again once health is back.
    for (float v : {0.2f, 0.19f, 0.5f}) {
        bar().setValue(v);
        // The warning is switched in update(), so a new bar value shows its effect only after a
        // frame.
        frame();
        EXPECT_EQ(active(paths::kHudLowHealth.c_str()), v < 0.2f) << v;
    }
}

TEST_F(LevelDirectorTest, BarDrainsOnlyWhilePlayingAndAfterTheFirstSixSeconds) {
    struct Case {
        int env;
        float rate;
    };
    for (const Case& c : {Case{3, 0.005f}, Case{1, 0.01f}}) {
        SCOPED_TRACE(c.env);
        startLevel(c.env, 2);
        run(8.0);  // not playing yet: no drain however long
        EXPECT_EQ(bar().value(), 1.f);
        // Started anew to bring the scene timer back to 0; the 8 s above have already taken it
        // past the 6 s threshold.
        startLevel(c.env, 2);
        director().instremove();
        run(5.9);  // playing, but inside the first 6 s of the scene
        EXPECT_EQ(bar().value(), 1.f);
        run(4.1);  // 10 s since the start: 4 s of drain
        // Four seconds of drain leave 0.98 on Water and 0.96 on land. The tolerance allows for a
        // few frames either way around the threshold: one land frame at 1/60 s costs about
        // 0.00017.
        EXPECT_NEAR(bar().value(), 1.f - 4.f * c.rate, 0.0015f);
        EXPECT_GT(director().timerr, 7.f - 1e-4f);
        // The timer stops at the first frame that reaches 7, so it can overshoot by one frame at
        // most. The drain goes on, because the value stays above 6.
        EXPECT_LE(director().timerr, 7.f + 1.f / 60.f);
    }
}

TEST_F(LevelDirectorTest, StopFreezesTheDrainUntilPlayRestoresTime) {
    startLevel(1, 2);
    // Passes the 6 s threshold before play begins, so that from here on only the time scale can
    // hold the drain back.
    run(7.0);
    director().stop();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f);
    director().instremove();  // the play button restores time
    EXPECT_EQ(Time::timeScale(), 1.f);
    director().stop();
    director().tim = true;
    // Ten seconds at scale 0.0001 are 0.001 s of scaled time, a loss of about 0.00001. At full
    // speed the same run would bring the bar down to 0.9.
    run(10.0);
    EXPECT_GT(bar().value(), 0.9999f);
}

TEST_F(LevelDirectorTest, PlayBeginsAndTheIntroCameraHandsOver) {
    startLevel(2, 4);
    frame();  // the intro camera, switched on by the director, starts
    // instremove() sets the flag through PlayerCrocodile while the test reads it through thirdpe,
    // so both names must reach the same variable. Clearing it first makes the later check
    // meaningful.
    game::thirdpe::win1 = false;
    // Any scale other than 1 will do: it lets the check below show that instremove() restored
    // normal time.
    Time::setTimeScale(0.5f);
    director().instremove();
    EXPECT_TRUE(director().tim);
    EXPECT_TRUE(game::thirdpe::win1);
    EXPECT_TRUE(active(paths::kHudTimeButtons.c_str()));
    EXPECT_TRUE(active(paths::kHudKillCounter.c_str()));
    EXPECT_FALSE(active("/InstructionCanvas/Forest4"));
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(at(paths::kPlayerIntroCamera.c_str())->get<Animator>()->enabled());
    EXPECT_FALSE(
        at(paths::kHud.c_str())->get<Canvas>()->enabled());  // hidden by the intro camera until hand-over

    // The extra 0.2 s leaves room for the animator to enter its end state and for the hand-over
    // that follows.
    run(kFlyIn + 0.2);
    EXPECT_FALSE(active(paths::kPlayerIntroCamera.c_str()));
    EXPECT_TRUE(active(paths::kPlayerPlayCamera.c_str()));
    EXPECT_TRUE(at(paths::kHud.c_str())->get<Canvas>()->enabled());
    EXPECT_TRUE(at(paths::kControls.c_str())->get<Canvas>()->enabled());
    EXPECT_TRUE(at(paths::kPlayerPlayCamera.c_str())->get<Camera>()->enabled());
}

TEST_F(LevelDirectorTest, WaterHandOverLeavesTheLandCameraOff) {
    startLevel(3, 2);
    // The Water scene has its play camera on from the start; switched off, the hand-over leaves it off.
    at(paths::kPlayerPlayCamera.c_str())->get<Camera>()->setEnabled(false);
    director().instremove();
    run(kFlyIn + 0.2);
    // camstnl() enables the controls in every environment but skips cam2 on Water, so these two
    // checks together show that the hand-over did take place.
    EXPECT_TRUE(at(paths::kControls.c_str())->get<Canvas>()->enabled());
    EXPECT_FALSE(at(paths::kPlayerPlayCamera.c_str())->get<Camera>()->enabled());
}

TEST_F(LevelDirectorTest, TutorialPagesLeadToThePointingHandForFiveSeconds) {
    startLevel(1, 2);
    Object* overlay = createObject("Tutorial");
    auto& t = overlay->add<game::instructiontutorials>();
    for (int i = 0; i < 4; ++i)
        t.tutorials[static_cast<size_t>(i)] = child(("Page" + std::to_string(i)).c_str(), overlay, false);
    // The overlay is also the object that carries the component, so closing the tutorial
    // deactivates the component's own object.
    t.tgm = overlay;
    // The first page comes up without a call from the test, about a second after the start: still
    // hidden at 0.9 s, shown at 1.1 s.
    run(0.9);
    EXPECT_FALSE(active("/Tutorial/Page0"));
    run(0.2);
    EXPECT_TRUE(active("/Tutorial/Page0"));
    // Called in page order, as the next buttons would do, which leaves the fourth page as the
    // visible one.
    t.secondone();
    t.thirdone();
    t.fourthone();
    EXPECT_FALSE(active("/Tutorial/Page2"));
    EXPECT_TRUE(active("/Tutorial/Page3"));
    // Leaving the last page closes the overlay and has the director show the hand, whose 5 s are
    // checked from both sides, at 4.9 s and at 5.1 s.
    t.fiveone();
    EXPECT_FALSE(at("/Tutorial")->activeSelf());
    EXPECT_TRUE(active(paths::kHudHand.c_str()));
    run(4.9);
    EXPECT_TRUE(active(paths::kHudHand.c_str()));
    run(0.2);
    EXPECT_FALSE(active(paths::kHudHand.c_str()));
}

TEST_F(LevelDirectorTest, CameraHintsStayDismissedAcrossLevelsUntilLevelThree) {
    // Builds a new set of hints for each level start, so a dismissal seen in a later level can't
    // come from the component's own fields.
    auto hints = [&] {
        Object* o = createObject("Hints");
        auto& h = o->add<game::instructionscript>();
        for (int i = 0; i < 3; ++i)
            h.a[static_cast<size_t>(i)] = child(("Hint" + std::to_string(i)).c_str(), o);
        return &h;
    };
    startLevel(1, 2);
    game::instructionscript* h = hints();
    frame();
    // Hides the hint for the current frame only, as the next check shows; it takes cli() to
    // dismiss the hints for good.
    h->cli11();
    EXPECT_FALSE(active("/Hints/Hint2"));
    frame();  // still not dismissed: every frame shows all three again
    EXPECT_TRUE(active("/Hints/Hint2"));
    h->cli();
    frame();
    EXPECT_FALSE(active("/Hints/Hint0"));

    startLevel(1, 4);  // a later level keeps them hidden
    hints();
    frame();
    EXPECT_FALSE(active("/Hints/Hint0"));
    startLevel(1, 3);  // level 3 brings them back
    hints();
    frame();
    EXPECT_TRUE(active("/Hints/Hint0"));
}

TEST_F(LevelDirectorTest, TargetTextsComeFromTheRecordsWithTheKillTargetFilledIn) {
    Prefs::setInt(keys::kKilling, 12);
    startLevel(1, 10);
    EXPECT_EQ(director().Targets_.get()->text, "1 - In This Level You Have To Eat 12 Number of Men..!");
    startLevel(2, 10);
    EXPECT_EQ(director().Targets_.get()->text, "1 - In This Level You Have To Eat 12 Number of Animals..!");
    // The Water text keeps its own number 1 although the stored kill count is 12: the count
    // appears only in texts that have a place for it.
    startLevel(3, 13);
    EXPECT_EQ(director().Targets_.get()->text, " Fight with  1 Sharks..");
    startLevel(3, 16);  // no record, and Water has no text for unknown levels
    EXPECT_EQ(director().Targets_.get()->text, "");
}

TEST_F(LevelDirectorTest, WithoutRecordsTheDirectorSetsUpNoLevel) {
    startLevel(7, 1);  // the scene's own director sets up nothing either
    // Switched to Beach level 2 only after the scene has started, so the scene's own director has
    // already run with environment 7 and just the new one reads these values.
    Prefs::setInt(keys::kEnv, 1);
    Prefs::setInt(keys::kLevelNumber, 2);
    auto& d = createObject("BareDirector")->add<game::manage>();
    // The new director gets real panels and a real intro camera. They stay off because it has no
    // level book, not because there is nothing to activate.
    d.instructions = director().instructions;
    d.anicam = director().anicam;
    Text& target = child("BareTarget", nullptr)->add<Text>();
    d.Targets_ = &target;
    // The director starts within this frame, so its references have to be set before it.
    frame();
    // Shows that the new director's start() did run: the last one to start takes over the static
    // reference.
    EXPECT_EQ(game::manage::manageobject.get(), &d);
    EXPECT_EQ(target.text, "");
    EXPECT_FALSE(active("/InstructionCanvas/Beach2"));
    EXPECT_FALSE(active(paths::kPlayerIntroCamera.c_str()));
}

TEST_F(LevelDirectorTest, SceneryComponents) {
    startLevel(3, 1);
    // Caustics: the cookie steps through the frames at the given rate.
    Object* sun = createObject("Caustics");
    Light& light = sun->add<Light>();
    // Switched off so that the check below can tell that the script turns the light on.
    light.setEnabled(false);
    auto& caustics = sun->add<game::CausticLightScript>();
    caustics.causticsLight = &light;
    // Ten frames a second make each cookie last 0.1 s, so the 0.2 s run below moves on by two:
    // from index 1 to 2, then around to 0.
    caustics.fps = 10;
    for (int i = 0; i < 3; ++i)
        caustics.frames.push_back(Texture::solid({i / 3.f, 0.f, 0.f, 1.f}));
    frame();
    frame();
    EXPECT_TRUE(light.enabled());
    EXPECT_EQ(light.cookie, caustics.frames[1]);
    run(0.2);
    EXPECT_EQ(light.cookie, caustics.frames[0]);  // two more frames: wrapped around

    // Boost: 50 along the facing, the notice for 5 s.
    Object* croc = createObject("Swimmer");
    // A yaw of 90 degrees turns the facing from +z to +x, so the whole boost must show up in the x
    // velocity.
    croc->transform().setEulerAngles({0.f, 90.f, 0.f});
    Rigidbody& body = croc->add<Rigidbody>();
    body.useGravity = false;
    auto& boost = croc->add<game::management>();
    boost.BoostShow = child("BoostShow", nullptr, false);
    frame();
    boost.Boost();
    EXPECT_NEAR(body.velocity().x, 50.f, 1e-3f);
    EXPECT_TRUE(active("/BoostShow"));
    // Just past the 5 s for which the notice stays up.
    run(5.1);
    EXPECT_FALSE(active("/BoostShow"));
}
