// The level result: rig choice, star display, stars and rewards of a win, the win and loss
// timelines, continuing a lost level, and the small end-of-level components.
#include <gtest/gtest.h>

#include <cmath>

#include "content/testing/level_scene_fixture.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/contracts/loss_cause.h"
#include "game/levels/land/crocanicontrol.h"
#include "game/levels/land/thirdpe.h"
#include "game/outcome/imagfilling.h"
#include "game/outcome/imgflng2.h"
#include "game/outcome/levelwins.h"
#include "game/pause_camera/pause_setting.h"
#include "game/state/environments.h"
#include "game/state/pref_keys.h"
#include "game/state/scene_names.h"

using namespace engine;
namespace keys = game::state::keys;
namespace scenes = game::state::scenes;

namespace {

namespace paths = content::paths;

// Drives a real level scene through the inherited helpers: startLevel loads it, bar() sets the
// health, and frame() or run() advance the game. The two helpers below cover the common shapes, an
// immediate win and a timed wait for the next scene.
class LevelResultTest : public content::testing::LevelSceneTest {
  protected:
    // Plays `level` of `env` and wins it with the bar at `health`.
    void winWith(int env, int level, float health) {
        // No frame runs between setting the bar and EndCanWin, so the win is scored from exactly
        // `health`, before the win's own 0.1 penalty.
        startLevel(env, level);
        director().instremove();
        bar().setValue(health);
        result().EndCanWin();
    }
    // Runs until the scene changes or `seconds` pass; returns the game time of the change.
    double runUntilSwitch(double seconds) {
        // The name is copied before the loop, because the active name is what changes when the
        // scene switches.
        const std::string scene = engine.scenes().activeName();
        const double start = Time::time();
        // Counts in frames of a sixtieth of a second, so 6.0 seconds allows at most 360 frames.
        for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) {
            frame();
            if (engine.scenes().activeName() != scene) return Time::time() - start;
        }
        // A negative time cannot be mistaken for a real switch, so callers that compare it with an
        // expected time fail on a timeout.
        return -1;
    }
};

}  // namespace

TEST_F(LevelResultTest, ChosenRigIsShownAndOnLandItsCameraBecomesTheDeathCamera) {
    // The third argument is the crocodile number counted from 1, so 3 must show Crocodile3 and
    // hide Crocodile1.
    startLevel(1, 1, 3);
    EXPECT_FALSE(active("/Player/Crocodile1"));
    EXPECT_TRUE(active("/Player/Crocodile3"));
    EXPECT_EQ(result().cam1.get(), at("/Player/Crocodile3/Camera"));
    EXPECT_FALSE(active(paths::kHudBadMove.c_str()));
    frame();
    EXPECT_EQ(game::crocanicontrol::cro.get(), at("/Player/Crocodile3")->get<game::crocanicontrol>());

    startLevel(3, 1, 2);  // Water keeps its own death camera
    EXPECT_TRUE(active("/Player/Crocodile2"));
    EXPECT_EQ(result().cam1.get(), at("/Player/DeathCamera"));

    startLevel(1, 1, 9);  // an unknown crocodile leaves the scene's own set-up
    EXPECT_TRUE(active("/Player/Crocodile1"));
    EXPECT_FALSE(active("/Player/Crocodile2"));
}

TEST_F(LevelResultTest, StarBandsOfAWin) {
    // The bar value that leaves exactly 0.15 after the win's 0.1 penalty.
    float at015 = 0.25f;
    // The subtraction rounds, so 0.25f is only a starting guess. The first loop climbs one
    // representable float at a time until the difference is at least 0.15f, and the second steps
    // back down while it is above. The assertion then stops the test if no float hits the value
    // exactly, since the last case in the middle group depends on equality.
    while (at015 - 0.1f < 0.15f)
        at015 = std::nextafter(at015, 1.f);
    while (at015 - 0.1f > 0.15f)
        at015 = std::nextafter(at015, 0.f);
    ASSERT_EQ(at015 - 0.1f, 0.15f);

    struct Case {
        float health;  // before the penalty
        int stars;     // StarNumber after the win (2 before it)
        int bonus;     // added to "score"
        bool s1, s2, s3;
    };
    // After the penalty the bars are about 0.65, 0.6, 0.1, exactly 0.15, 0.01 and below zero. The
    // first three fall in the three, two and one star bands. The other three fall in no band, so
    // they pay no bonus and show no end star, and 0.15 is such a gap even though 0.1 earns a star.
    const Case cases[] = {
        {0.75f, 3, 100, true, true, true},  {0.7f, 2, 75, true, true, false},
        {0.2f, 1, 50, true, false, false},  {at015, 2, 0, false, false, false},
        {0.11f, 2, 0, false, false, false}, {0.05f, 2, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        // The score is put back for each case, otherwise the bonuses would add up from one case to
        // the next.
        Prefs::setInt(keys::kScore, 1000);
        startLevel(1, 3);
        // Starting from 2 makes a win in no band visible: the number stays 2 while all three end
        // stars remain off.
        result().StarNumber = 2;
        director().instremove();
        bar().setValue(c.health);
        result().EndCanWin();
        EXPECT_EQ(result().StarNumber, c.stars);
        EXPECT_EQ(Prefs::getInt(keys::kScore), 1000 + c.bonus);
        // The star key is written even when no band matched, and then receives the kept StarNumber
        // of 2.
        EXPECT_EQ(Prefs::getInt("L3Star"), c.stars);
        EXPECT_EQ(active(paths::kEndStar1.c_str()), c.s1);
        EXPECT_EQ(active(paths::kEndStar2.c_str()), c.s2);
        EXPECT_EQ(active(paths::kEndStar3.c_str()), c.s3);
        EXPECT_FALSE(director().tim);
        EXPECT_FALSE(game::thirdpe::win1);
    }
}

// A bar of 0.75 is 0.65 after the penalty, which is three stars and a bonus of 100. The first text
// must therefore read 300, the score before the win, and not the new total of 400.
TEST_F(LevelResultTest, ScoreTextsShowTheScoreBeforeTheWinAndItsBonus) {
    Prefs::setInt(keys::kScore, 300);
    winWith(2, 1, 0.75f);
    EXPECT_EQ(result().scor.get()->text, "300");
    EXPECT_EQ(result().scor2.get()->text, "100");
}

TEST_F(LevelResultTest, RewardsAndTheNextLevel) {
    struct Case {
        int env;
        int level;
        const char* levelKey;
        const char* starKey;  // null: none is written
        int coins;
        int item;
        int next;
    };
    // The stored level moves on by one except at the end of an environment: level 4 stores 5,
    // while level 10 of environments 1 and 4 and level 15 of environment 3 store their own number
    // again. Environment 4 pays no coins or items, yet still advances.
    const Case cases[] = {
        {1, 4, keys::kLevelNumber, "L4Star", 1100, 120, 5},
        {1, 10, keys::kLevelNumber, "L10Star", 2300, 400, 10},
        {2, 7, keys::kLevelNumber1, "L71Star", 1800, 320, 8},
        {3, 1, keys::kLevelNumber2, "L1MineStar", 600, 60, 2},
        {3, 15, keys::kLevelNumber2, "L15MineStar", 3400, 600, 15},
        {4, 3, keys::kLevelNumber3, nullptr, 0, 0, 4},
        {4, 10, keys::kLevelNumber3, nullptr, 0, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelKey + std::string(" ") + std::to_string(c.level));
        // The environment 4 cases expect no star key at all, so nothing stored by the earlier
        // cases may still be there.
        Prefs::use(nullptr);
        // A starting total other than 0 shows that the reward is added to the coins and does not
        // replace them.
        Prefs::setInt(keys::kTotalCoins, 50);
        winWith(c.env, c.level, 0.9f);
        EXPECT_EQ(Prefs::getInt(keys::kTotalCoins), 50 + c.coins);
        EXPECT_EQ(Prefs::getInt(keys::kLevelReward), c.item ? c.coins : 0);
        EXPECT_EQ(Prefs::getInt(keys::kItemReward), c.item);
        EXPECT_EQ(Prefs::getInt(c.levelKey), c.next);
        if (c.starKey) {
            EXPECT_EQ(Prefs::getInt(c.starKey), 3);
        } else {  // a Jungle win writes no star key of any environment
            // Walks the star keys of every environment, so a win that wrote to a wrong
            // environment's key is caught as well. Levels with an empty key name have nothing to
            // look up and are skipped.
            for (const game::state::Environment& e : game::state::environments())
                for (int level = 1; level <= e.levelCount(); ++level)
                    if (std::string key = e.starKey(level); !key.empty()) {
                        EXPECT_FALSE(Prefs::hasKey(key)) << key;
                    }
        }
    }
}

TEST_F(LevelResultTest, WinningAgainWithFewerStarsOverwritesTheStarKey) {
    winWith(1, 2, 0.9f);
    EXPECT_EQ(Prefs::getInt("L2Star"), 3);
    // A bar of 0.3 is about 0.2 after the penalty, which is two stars, so the stored 3 drops to 2:
    // the key holds the latest win and not the best one.
    winWith(1, 2, 0.3f);
    EXPECT_EQ(Prefs::getInt("L2Star"), 2);
    // Both wins pay their bonus, 100 and then 75, so replaying a level adds to the score again.
    EXPECT_EQ(Prefs::getInt(keys::kScore), 175);
}

TEST_F(LevelResultTest, WinTimelineReachesTheRewardSceneAtFourAndAHalfSeconds) {
    // Starts at the opposite of the expected value, so the final check proves that the win
    // hand-off set it.
    game::PauseSetting::winsc = false;
    winWith(3, 4, 0.9f);
    EXPECT_TRUE(at("/GamePoint")->get<game::GamePoint>() != nullptr);
    EXPECT_TRUE(at("/Player/Crocodile1")->get<Animator>()->getBool("wonkr"));
    EXPECT_TRUE(active("/Player/Celebration1") && active("/Player/Celebration2") &&
                active("/Player/Celebration3"));
    EXPECT_FALSE(at(paths::kControls.c_str())->get<Canvas>()->enabled());
    // The times lie just past each step. At 1.05 s the success panel is due, but the end canvas,
    // due at 4 s, must still be hidden.
    run(1.05);
    EXPECT_TRUE(active(paths::kEndSuccess.c_str()));
    EXPECT_FALSE(at(paths::kEndCanvas.c_str())->get<Canvas>()->enabled());
    run(3.0);  // 4.05 s: the end panel
    EXPECT_TRUE(at(paths::kEndCanvas.c_str())->get<Canvas>()->enabled());
    EXPECT_EQ(AudioListener::volume(), 0.f);
    double switched = runUntilSwitch(1.0);
    // Adds the 4.05 s already run to the rest of the wait: the 4 s panel delay and the 0.5 s
    // hand-off make 4.5 s. The tolerance of 0.05 s is three frames.
    EXPECT_NEAR(switched + 4.05, 4.5, 0.05);
    EXPECT_EQ(engine.scenes().activeName(), scenes::kReward);
    EXPECT_TRUE(game::PauseSetting::winsc);
}

TEST_F(LevelResultTest, LossTimelineReachesTheRewardSceneAtFiveAndAHalfSeconds) {
    game::PauseSetting::winsc = true;
    startLevel(1, 2);
    director().instremove();
    bar().setValue(0.005f);
    // The loss is not called directly here: the bar of 0.005 has to be noticed by the running
    // level itself.
    frame();  // the frame check fails the level below 0.01
    EXPECT_TRUE(result().LevelFail_);
    EXPECT_TRUE(game::GamePoint::fail);
    EXPECT_TRUE(at("/Player/Crocodile1")->get<Animator>()->getBool("death"));
    EXPECT_TRUE(active("/Player/Crocodile1/Camera"));  // the chosen rig's camera on land
    EXPECT_FALSE(active(paths::kPlayerPlayCamera.c_str()));
    run(5.05);
    EXPECT_TRUE(active(paths::kEndFailed.c_str()));
    EXPECT_FALSE(active(paths::kEndComplete.c_str()));
    double switched = runUntilSwitch(1.0);
    // The 5.05 s already run, the single frame that noticed the loss and the remaining wait
    // together make the 5 s panel delay plus the 0.5 s hand-off.
    EXPECT_NEAR(switched + 5.05 + 1.0 / 60, 5.5, 0.05);
    EXPECT_EQ(engine.scenes().activeName(), scenes::kReward);
    EXPECT_FALSE(game::PauseSetting::winsc);
}

TEST_F(LevelResultTest, ALossIsPutDownToTheLastRecentHarmOrElseToTheDrain) {
    using game::contracts::Harm;
    using game::contracts::LossCause;
    struct Case {
        Harm harm;            // noted before the bar runs out (None: nothing bit)
        double secondsLater;  // between the harm and the empty bar
        Harm cause;
    };
    // A harm is still blamed after 2.5 s but no longer after 4 s, so the limit lies somewhere
    // between the two.
    const Case cases[] = {
        {Harm::Shark, 0.0, Harm::Shark},
        {Harm::Snake, 2.5, Harm::Snake},
        {Harm::Crocodile, 4.0, Harm::Drain},  // long enough ago that the drain finished the bar
        {Harm::None, 0.0, Harm::Drain},
    };
    for (const Case& c : cases) {
        startLevel(1, 2);
        // From the second case on, the previous loss has left a cause behind, so this also proves
        // that starting a level clears it.
        EXPECT_EQ(LossCause::lost(), Harm::None);  // a new level starts with no cause
        director().instremove();
        if (c.harm != Harm::None) LossCause::noteHarm(c.harm);
        run(c.secondsLater);
        bar().setValue(0.f);
        frame();
        ASSERT_TRUE(result().LevelFail_);
        EXPECT_EQ(LossCause::lost(), c.cause) << static_cast<int>(c.harm) << " " << c.secondsLater;
        // The director repeats the loss while the bar stays empty; a later bite does not rename it.
        LossCause::noteHarm(Harm::GlassCage);
        // Half a second of frames with the bar still at 0 gives the repeated loss many chances to
        // pick up the new harm.
        run(0.5);
        EXPECT_EQ(LossCause::lost(), c.cause);
        // The cause outlives the level scene, for the reward screen.
        runUntilSwitch(6.0);
        EXPECT_EQ(engine.scenes().activeName(), scenes::kReward);
        EXPECT_EQ(LossCause::lost(), c.cause);
    }
}

TEST_F(LevelResultTest, LossLeftFromAnEarlierLevelEndsOnlyAtExactlyZeroThroughTheDirector) {
    // With the flag already set, a bar of 0.005 is below the 0.01 limit and yet does not fail the
    // level, even after half a second. The star display still follows the bar, so the last star is
    // gone.
    game::GamePoint::fail = true;
    startLevel(2, 2);
    director().instremove();
    bar().setValue(0.005f);
    run(0.5);
    EXPECT_FALSE(result().LevelFail_);
    EXPECT_FALSE(result().star1.get()->enabled());
    bar().setValue(0.f);
    frame();
    EXPECT_TRUE(result().LevelFail_);
    // The full 5.5 s is counted from the frame in which the bar was 0, so the earlier half second
    // at 0.005 started no timeline.
    double switched = runUntilSwitch(6.0);
    EXPECT_NEAR(switched, 5.5, 0.05);
    EXPECT_EQ(engine.scenes().activeName(), scenes::kReward);
}

TEST_F(LevelResultTest, WinAtAnAlmostEmptyBarStillShowsTheWin) {
    game::PauseSetting::winsc = false;
    winWith(1, 5, 0.1f);  // 0.0 after the penalty: no stars, and the loss steps start too
    // One frame lets the check for an empty bar run after the win, which raises the loss flag
    // beside it.
    frame();
    EXPECT_TRUE(game::GamePoint::fail);
    // The win reaches the reward scene at 4.5 s, a second before a loss begun at the same time
    // would, and the result handed over must stay a win.
    EXPECT_NEAR(runUntilSwitch(6.0), 4.5, 0.05);
    EXPECT_TRUE(game::PauseSetting::winsc);
}

TEST_F(LevelResultTest, WinAfterTheLossBeganHandsOverAsAWin) {
    game::PauseSetting::winsc = false;
    startLevel(1, 5);
    director().instremove();
    bar().setValue(0.005f);
    frame();  // the loss steps begin
    ASSERT_TRUE(result().LevelFail_);
    run(1.5);
    result().EndCanWin();
    // The loss steps already taken stay: the death animation and the carried-over flag.
    EXPECT_TRUE(at("/Player/Crocodile1")->get<Animator>()->getBool("death"));
    EXPECT_TRUE(game::GamePoint::fail);
    // The loss began 1.5 s before the win, so its own hand-off would come 5.5 - 1.5 = 4.0 s after
    // the win. Switching at 4.5 s instead shows that the win's timeline has taken over from the
    // loss.
    EXPECT_NEAR(runUntilSwitch(8.0), 4.5, 0.05);
    EXPECT_TRUE(game::PauseSetting::winsc);
}

TEST_F(LevelResultTest, StarDisplayOnlyShrinksUntilTheLevelIsContinued) {
    startLevel(1, 2);
    director().instremove();
    // At 0.1 the second and third stars go out and the first stays, so this one value checks both
    // sides of the display.
    bar().setValue(0.1f);
    frame();
    EXPECT_FALSE(result().star3.get()->enabled());
    EXPECT_FALSE(result().star2.get()->enabled());
    EXPECT_TRUE(result().star1.get()->enabled());
    bar().setValue(0.9f);  // food does not bring stars back
    frame();
    EXPECT_FALSE(result().star3.get()->enabled());

    bar().setValue(0.f);
    frame();
    // Slows time on purpose, so that the return to 1 can only come from reward12.
    Time::setTimeScale(0.5f);
    result().reward12();
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(bar().value(), 1.f);
    EXPECT_EQ(result().live, 3);
    // Only continuing brings the stars back; the refill to 0.9 above did not.
    EXPECT_TRUE(result().star1.get()->enabled() && result().star2.get()->enabled() &&
                result().star3.get()->enabled());
    EXPECT_FALSE(game::GamePoint::fail);
    EXPECT_TRUE(result().LevelFail_);  // continuing does not clear it
    EXPECT_FALSE(at("/Player/Crocodile1")->get<Animator>()->getBool("death"));
    EXPECT_TRUE(active(paths::kPlayerPlayCamera.c_str()));
    EXPECT_TRUE(at(paths::kControls.c_str())->get<Canvas>()->enabled());
}

TEST_F(LevelResultTest, SwimmingDeathFiresOncePerScene) {
    startLevel(3, 2);
    frame();
    Animator& rig = *at("/Player/Crocodile1")->get<Animator>();
    game::crocanicontrol& anim = *game::crocanicontrol::cro.get();
    // Calls death directly, without emptying the bar, so only the animation component is under
    // test.
    anim.death();
    EXPECT_TRUE(rig.getTrigger("SwimDeath"));
    // Clears the trigger by hand, so a second firing would show up again after the level is
    // continued.
    rig.resetTrigger("SwimDeath");
    result().reward12();
    anim.death();
    EXPECT_FALSE(rig.getTrigger("SwimDeath"));
    // In the water the death is a trigger alone, and the "death" flag that a land rig uses stays
    // off.
    EXPECT_FALSE(rig.getBool("death"));
}

TEST_F(LevelResultTest, LostLevelResetsOneCurrentLevelKeyByEnvironment) {
    struct Case {
        int env;
        const char* zeroed;  // null: none
    };
    // Environments 1 and 2 clear each other's key, environment 4 clears its own and environment 3
    // clears none.
    const Case cases[] = {
        {1, keys::kLevelNumber1}, {2, keys::kLevelNumber}, {3, nullptr}, {4, keys::kLevelNumber3}};
    const char* levelKeys[] = {keys::kLevelNumber, keys::kLevelNumber1, keys::kLevelNumber2,
                               keys::kLevelNumber3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env);
        startLevel(c.env, 5);
        // Every key starts at 5, so a write to any key other than the expected one is caught.
        for (const char* key : levelKeys)
            Prefs::setInt(key, 5);
        at("/PauseSetting")->get<game::PauseSetting>()->continfal();
        // This compares pointers and not text, which works because both tables take their entries
        // from the same key constants. A null `zeroed` short-circuits to the expected 5.
        for (const char* key : levelKeys)
            EXPECT_EQ(Prefs::getInt(key), c.zeroed && key == c.zeroed ? 0 : 5) << key;
        // The load is requested by continfal, and the scene name is checked after one more frame.
        frame();
        EXPECT_EQ(engine.scenes().activeName(), scenes::kReward);
    }
}

TEST_F(LevelResultTest, LevelWinsHidesTheControlsOnlyOnTheFirstFrameOfTheRun) {
    startLevel(1, 2);
    Canvas& rcc = createObject("Rcc")->add<Canvas>();
    // Each call adds another component but shares the one level object, so its second call shows
    // the level to the first component as well.
    auto add = [&](bool levelShown) {
        Object* o = createObject("Wins");
        auto& w = o->add<game::levelwins>();
        w.level = at("/LandLevel");
        w.rcc = &rcc;
        at("/LandLevel")->setActive(levelShown);
    };
    // The level is hidden in this frame, so nothing is switched off, yet the static flag is spent.
    // The second component then finds its level showing and still does nothing.
    add(false);
    frame();
    EXPECT_TRUE(game::levelwins::a);
    add(true);
    frame();
    EXPECT_TRUE(rcc.enabled());  // already spent on the first frame
}

TEST_F(LevelResultTest, FillingImagesFillOneAfterTheOther) {
    startLevel(1, 2);
    Object* o = createObject("Fill");
    auto& f = o->add<game::imagfilling>();
    f.img1 = &child("A", o)->add<Image>();
    f.img2 = &child("B", o)->add<Image>();
    frame();
    run(1.0);  // 0.8 a second: the first is not full yet
    EXPECT_NEAR(f.img1.get()->fillAmount(), 0.8f, 0.02f);
    EXPECT_EQ(f.img2.get()->fillAmount(), 0.f);
    EXPECT_FALSE(game::imagfilling::ff);
    // Each image needs 1 / 0.8 = 1.25 s, so both are full after 2.5 s. About 3.6 s have passed
    // here, which leaves a wide margin.
    run(2.6);
    EXPECT_EQ(f.img2.get()->fillAmount(), 1.f);
    EXPECT_TRUE(game::imagfilling::ff);

    // Without its second image the first still fills.
    Object* lone = createObject("LoneFill");
    auto& only = lone->add<game::imagfilling>();
    only.img1 = &child("A", lone)->add<Image>();
    frame();
    run(1.0);
    EXPECT_NEAR(only.img1.get()->fillAmount(), 0.8f, 0.02f);

    // Wired while inactive, as a scene author does, so that its create sees the references.
    Object* p = child("Panel", nullptr, false);
    Canvas& poi = p->add<Canvas>();
    auto& g = p->add<game::imgflng2>();
    g.panelim = &child("P", p)->add<Image>();
    g.img2 = &child("Q", p)->add<Image>();
    g.poi = &poi;
    p->setActive(true);
    // Activating the object runs its create, which empties the images before any frame has passed.
    EXPECT_EQ(g.panelim.get()->fillAmount(), 0.f);
    frame();
    frame();
    EXPECT_NEAR(g.panelim.get()->fillAmount(), 0.16f, 1e-5f);  // 0.08 a frame
    // The panel needs 13 frames at 0.08 each, so most of the half second is left for the second
    // image, which must have started but need not be full.
    run(0.5);
    EXPECT_EQ(g.panelim.get()->fillAmount(), 1.f);
    EXPECT_GT(g.img2.get()->fillAmount(), 0.f);
    // Hiding the canvas must empty both images within a single frame.
    poi.setEnabled(false);
    frame();
    EXPECT_EQ(g.panelim.get()->fillAmount(), 0.f);
    EXPECT_EQ(g.img2.get()->fillAmount(), 0.f);
}
