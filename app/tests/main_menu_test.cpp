// The main menu as the content builds it: the first run, the settings, the entry rule, the walk
// through the screens, the level selection with its unlocking and its delayed level load, the
// crocodile store and its purchases, the back key, stored values out of range, and a steady menu
// frame that allocates nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/headless_game.h"
#include "content/models/creature_models.h"
#include "content/scenes/data_file.h"
#include "content/scenes/menu_data.h"
#include "content/scenes/scene_paths.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/operation_registry.h"
#include "engine/core/testing/allocation_count.h"
#include "engine/input/input.h"
#include "engine/input/vibration.h"
#include "engine/prefs/prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_script_driver.h"
#include "game/contracts/level_hand_off.h"
#include "game/frontend/play_screen.h"
#include "game/state/pref_keys.h"
#include "game/state/scene_names.h"
#include "game/store/clrchanger.h"

namespace {

namespace paths = content::paths;

using namespace engine;
namespace keys = game::state::keys;
namespace scenes = game::state::scenes;

// Runs the whole game headlessly and checks the menu from outside. A test usually stores
// preferences first, because the menu reads them as it starts, then calls open(), presses
// operations by name and steps fixed frames of 1/60 s before checking stored values, object states
// or the active scene. Preferences outlive open(), so a second open() in the same test acts as the
// next start of the menu. One-time flags have to be stored again before such a restart. The parser
// test near the end needs no running game and does not use this fixture.
class MainMenuTest : public HeadlessGame {
  protected:
    Engine& engine() { return game_->engine(); }
    // The two frames give the scene's startup work time to finish before the first check.
    // Preferences must be stored before this call if the startup is meant to see them.
    void open(const char* scene = scenes::kMainMenu) {
        engine().startWith(scene);
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine().frame(1.f / 60.f);
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a product that lands just under a
    // whole number loses no frame: 0.7 s gives 42 frames and 1.35 s gives 81.
    void run(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }
    // Clicks the on-screen button bound to `operation`, as a finger would.
    void press(const char* operation) {
        std::string why;
        // A fatal assertion in a helper leaves only the helper. After a failed press the calling
        // test records the failure and goes on to its next line.
        ASSERT_TRUE(UiScriptDriver::press(operation, why)) << operation << ": " << why;
        // These two frames also count towards anything timed that the press started, which matters
        // to the tests that wait for a delayed load or a camera move.
        frames(2);
    }
    // For buttons that may rightly be unavailable: a refusal comes back as false and does not fail
    // the test. When the press succeeds it is a real click with all its effects.
    bool canPress(const char* operation) {
        std::string why;
        const bool pressed = UiScriptDriver::press(operation, why);
        frames(2);
        return pressed;
    }
    // Gives null for a path that is not in the world. Helpers that use the result directly, such
    // as shown() and text(), need a path that exists.
    Object* at(const std::string& path) { return engine().world().findPath(path); }
    // Reads the canvas component's own enabled flag, since a whole screen is shown or hidden by
    // its canvas. Objects inside a screen are checked with active() instead.
    bool shown(const char* canvas) { return at(canvas)->get<Canvas>()->enabled(); }
    // True only if the object and all its parents are active. A missing object counts as inactive,
    // so a false result alone does not show that the path exists.
    bool active(const std::string& path) {
        Object* o = at(path);
        return o && o->activeInHierarchy();
    }
    // Looks the component up on each call, so the reference belongs to the scene that is loaded
    // now. It works only while the menu scene with its store camera is loaded.
    game::clrchanger& store() { return *at("/StoreStage/StoreOrbit/StoreCamera")->get<game::clrchanger>(); }
    std::string text(const std::string& path) { return at(path)->get<Text>()->text; }
    // Waits for the store camera to settle between two browse presses.
    void settle() { run(0.7); }
};

// A prefix to which the level number is appended. It covers the tiles on the first page, levels 1
// to 5; later levels need the Page2 path.
const char* kBeachTile = "/LevelCanvas/ENV1/Page1/Level";

}  // namespace

// The first start fills in defaults and sets the marker kOnlyOnce. The second start finds the
// marker, so values the player changed in between have to survive it.
TEST_F(MainMenuTest, FirstRunWritesItsFourKeysOnceAndLoweredVolumesStay) {
    open();
    EXPECT_EQ(Prefs::getInt(keys::kOnlyOnce), 1);
    EXPECT_EQ(Prefs::getFloat(keys::kSpeakerVolume), 1.f);
    EXPECT_EQ(Prefs::getFloat(keys::kMusicVolume), 1.f);
    EXPECT_EQ(Prefs::getInt(keys::kMyPlayer), 1);
    EXPECT_FALSE(Prefs::hasKey(keys::kSoundOnOff));  // sound is on by its absence
    EXPECT_EQ(AudioListener::volume(), 1.f);
    EXPECT_TRUE(shown(paths::kStartCanvas.c_str()));
    EXPECT_FALSE(shown(paths::kLevelCanvas.c_str()));

    press("PlayScreen.seting");
    // One press moves a bar by a quarter: the speaker goes from 1 to 0.75 and the music, pressed
    // twice, from 1 to 0.5. Quarters are exact in binary, so the floats can be compared for
    // equality.
    press("PlayScreen.SpeakerMinus");
    press("PlayScreen.MusicMinus");
    press("PlayScreen.MusicMinus");
    EXPECT_EQ(Prefs::getFloat(keys::kSpeakerVolume), 0.75f);
    EXPECT_EQ(AudioListener::volume(), 0.75f);  // heard at once
    EXPECT_EQ(Prefs::getFloat(keys::kMusicVolume), 0.5f);
    EXPECT_EQ(at("/Sounds/MenuMusic")->get<AudioSource>()->volume, 0.5f);
    // The first run writes 1 here, so storing 3 makes a repeated write of the defaults visible
    // after the restart.
    Prefs::setInt(keys::kMyPlayer, 3);

    open();  // the next start rewrites none of them
    EXPECT_EQ(Prefs::getFloat(keys::kSpeakerVolume), 0.75f);
    EXPECT_EQ(Prefs::getFloat(keys::kMusicVolume), 0.5f);
    EXPECT_EQ(Prefs::getInt(keys::kMyPlayer), 3);
    // The bars are drawn from the stored volumes at startup; without this the panel could show
    // full bars over lowered sound.
    EXPECT_EQ(at("/StartCanvas/SettingPanel/Speaker/Bar/Fill")->get<Image>()->fillAmount(), 0.75f);
    EXPECT_EQ(at("/StartCanvas/SettingPanel/Music/Bar/Fill")->get<Image>()->fillAmount(), 0.5f);
}

TEST_F(MainMenuTest, VolumeBarsStopAtTheirEndsAndStillWriteTheBar) {
    // Marks the first run as done. Otherwise startup would write both volumes as 1 and the speaker
    // bar would not begin at its lower end.
    Prefs::setInt(keys::kOnlyOnce, 1);
    Prefs::setFloat(keys::kSpeakerVolume, 0.f);
    Prefs::setFloat(keys::kMusicVolume, 1.f);
    open();
    press("PlayScreen.seting");
    // The stored value is the bar's fill after the step, even when the bar cannot move.
    Prefs::setFloat(keys::kSpeakerVolume, 0.5f);
    // The preference was set to 0.5 behind the bar's back. A step taken from the preference would
    // give 0.25, while the bar, already at 0, writes 0. The music check below works the same way:
    // 1 from the bar, not 0.5 from the stored 0.25.
    press("PlayScreen.SpeakerMinus");
    EXPECT_EQ(Prefs::getFloat(keys::kSpeakerVolume), 0.f);
    Prefs::setFloat(keys::kMusicVolume, 0.25f);
    press("PlayScreen.MusicPlus");
    EXPECT_EQ(Prefs::getFloat(keys::kMusicVolume), 1.f);
    // Four steps of a quarter take the bar from 0 to 1, and the fifth shows that it stops there.
    for (int i = 0; i < 5; ++i)
        press("PlayScreen.SpeakerPlus");
    EXPECT_EQ(Prefs::getFloat(keys::kSpeakerVolume), 1.f);
}

TEST_F(MainMenuTest, SoundSwitchTogglesOnlyZeroAndOne) {
    struct Case {
        int stored;
        int after;
        bool paused;  // the listener after the press
        bool onFace;  // the "on" face shown
    };
    // Stored 0 means sound on and 1 means off, and a press swaps the two. Values such as 2 and -1
    // show the "on" face, and a press leaves them as they are.
    const Case cases[] = {
        {0, 1, true, false}, {1, 0, false, true}, {2, 2, false, true}, {-1, -1, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The listener's pause and volume are shared by the whole process, so the state one case
        // ends in would otherwise reach the next. The first case, for example, ends paused.
        AudioListener::reset();
        Prefs::setInt(keys::kSoundOnOff, c.stored);
        open();
        // Other values leave the pause as it was at start (unpaused here).
        press("PlayScreen.seting");
        press("PlayScreen.setingback");
        press("PlayScreen.soud");
        EXPECT_EQ(Prefs::getInt(keys::kSoundOnOff), c.after);
        EXPECT_EQ(AudioListener::pause(), c.paused);
        EXPECT_EQ(active("/StartCanvas/Sound/On"), c.onFace);
        EXPECT_EQ(active("/StartCanvas/Sound/Off"), !c.onFace);
    }
}

TEST_F(MainMenuTest, SoundSwitchShowsTheStoredStateFromTheFirstFrame) {
    struct Case {
        int stored;
        bool onFace;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.stored);
        AudioListener::reset();
        Prefs::setInt(keys::kSoundOnOff, c.stored);
        // Starts the scene directly because open() would already run two frames, and the face has
        // to be right after the first one.
        engine().startWith(scenes::kMainMenu);
        frames(1);
        EXPECT_EQ(active("/StartCanvas/Sound/On"), c.onFace);
        EXPECT_EQ(active("/StartCanvas/Sound/Off"), !c.onFace);
        EXPECT_EQ(AudioListener::pause(), !c.onFace);
        // One press shows the other face, matching the new state.
        press("PlayScreen.soud");
        EXPECT_EQ(active("/StartCanvas/Sound/On"), !c.onFace);
        EXPECT_EQ(active("/StartCanvas/Sound/Off"), c.onFace);
    }
}

// The vibration switch in the settings panel: it shows the stored choice, each press flips it and
// is kept, turning it on buzzes once to show what it does, and a stray stored value reads as on.
TEST_F(MainMenuTest, VibrationSwitchShowsAndFlipsTheStoredChoice) {
    const char* on = "/StartCanvas/SettingPanel/Vibration/Switch/On";
    const char* off = "/StartCanvas/SettingPanel/Vibration/Switch/Off";
    struct Case {
        int stored;
        bool onFace;  // shown at start
        int after;    // stored after one press
    };
    // With 7 stored the switch reads as on, so one press turns it off and stores 1, just as from
    // 0. Only the case that starts at 1 ends with vibration on.
    for (const Case& c : {Case{0, true, 1}, Case{1, false, 0}, Case{7, true, 1}}) {
        SCOPED_TRACE(c.stored);
        Prefs::setInt(keys::kVibrationOff, c.stored);
        open();
        press("PlayScreen.seting");
        EXPECT_EQ(active(on), c.onFace);
        EXPECT_EQ(active(off), !c.onFace);
        // The pulse count is a running total across the cases, so the check below compares it with
        // the value from just before the press.
        const int buzzes = Vibration::pulseCount();
        press("VibrationSwitch.toggle");
        EXPECT_EQ(Prefs::getInt(keys::kVibrationOff), c.after);
        EXPECT_EQ(active(on), c.after == 0);
        EXPECT_EQ(active(off), c.after == 1);
        // Turning vibration on, from 1 to 0, adds exactly one pulse. Turning it off, from 0 or 7
        // to 1, adds none.
        EXPECT_EQ(Vibration::pulseCount(), buzzes + (c.after == 0 ? 1 : 0));
    }
    // The choice (off, from the last press) is kept into the next start of the menu.
    open();
    press("PlayScreen.seting");
    EXPECT_TRUE(active(off));
}

// Two separate flags lead to the level selection: a static one that lives as long as the process
// and a stored one. Each is tried alone, and each must be cleared by the start that uses it, or
// the menu would skip the start screen every time.
TEST_F(MainMenuTest, EntryRuleOpensTheLevelSelectionOnceAndConsumesItsFlags) {
    Prefs::setInt(keys::kEnv, 1);
    game::contracts::LevelHandOff::levelbool = true;
    open();
    EXPECT_TRUE(shown(paths::kLevelCanvas.c_str()));
    EXPECT_FALSE(game::contracts::LevelHandOff::levelbool);

    Prefs::setInt(keys::kModeoneselection, 1);
    open();
    EXPECT_TRUE(shown(paths::kLevelCanvas.c_str()));
    EXPECT_EQ(Prefs::getInt(keys::kModeoneselection), 0);

    open();  // both consumed: the start screen again
    EXPECT_TRUE(shown(paths::kStartCanvas.c_str()));
    EXPECT_FALSE(shown(paths::kLevelCanvas.c_str()));
}

// One continuous path in which each press relies on the screen the one before it opened, because
// the driver clicks only buttons that are on screen. The ambience follows the chosen environment,
// and the new sound replaces the old one instead of playing over it.
TEST_F(MainMenuTest, WalkThroughTheScreensWithTheirAmbiences) {
    open();
    EXPECT_TRUE(active("/Sounds/MenuMusic"));
    press("PlayScreen.play");
    EXPECT_TRUE(shown(paths::kCrocodileCanvas.c_str()));
    EXPECT_FALSE(shown(paths::kStartCanvas.c_str()));
    EXPECT_TRUE(active("/Sounds/Forest"));
    EXPECT_FALSE(active("/Sounds/MenuMusic"));
    EXPECT_TRUE(active(paths::kStoreStage.c_str()));  // the store's stage shows with the crocodile screen
    EXPECT_FALSE(active("/CrocodileCanvas/Schemes/Row1/Swimmer"));  // play hides the new-crocodile buttons
    press("Bus_Selection.crocselect");
    EXPECT_TRUE(shown(paths::kEnvCanvas.c_str()));

    press("Bus_Selection.env4");  // Jungle plays the Forest ambience
    EXPECT_EQ(Prefs::getInt(keys::kEnv), 4);
    EXPECT_TRUE(shown(paths::kLevelCanvas.c_str()));
    EXPECT_TRUE(active("/LevelCanvas/ENV4"));
    EXPECT_TRUE(active("/Sounds/Forest"));

    press("Bus_Selection.back");
    EXPECT_TRUE(shown(paths::kCrocodileCanvas.c_str()));
    press("Bus_Selection.crocselect");
    press("Bus_Selection.env3");  // Water hides the old-crocodile buttons of the store
    EXPECT_TRUE(active("/Sounds/UnderWater"));
    EXPECT_FALSE(active("/Sounds/Forest"));
    EXPECT_TRUE(active("/LevelCanvas/ENV3"));
    EXPECT_FALSE(active("/LevelCanvas/ENV4"));
    press("Bus_Selection.back");
    EXPECT_FALSE(active("/CrocodileCanvas/Land1"));
    EXPECT_FALSE(active("/CrocodileCanvas/Land4"));

    press("Bus_Selection.crocselect");
    press("Bus_Selection.Envselectionback");  // the menu's own sound comes back
    EXPECT_TRUE(shown(paths::kStartCanvas.c_str()));
    EXPECT_TRUE(active("/Sounds/MenuMusic"));
    EXPECT_FALSE(active("/Sounds/UnderWater"));
    EXPECT_EQ(Prefs::getInt(keys::kEnv), 3);  // going back keeps the stored environment
}

TEST_F(MainMenuTest, UnlockingRaisesTheHighestLevelAndNeverLowersIt) {
    open();  // a fresh install opens level 1 of every environment
    // The loop covers the highest unlocked level of all four environments, each stored under a key
    // of its own.
    for (const char* key : {keys::kLockNumb, keys::kLockNumb1, keys::kLockNumb2, keys::kLockNumb3})
        EXPECT_EQ(Prefs::getInt(key), 1) << key;

    // A win of Beach level 3 advanced "LevelNumber" to 4; the next menu start opens levels 2 to 4.
    Prefs::setInt(keys::kEnv, 1);
    Prefs::setInt(keys::kLevelNumber, 4);
    // The menu clears this flag at the start that uses it, so it is stored again for each start
    // that should open on the level selection.
    Prefs::setInt(keys::kModeoneselection, 1);
    open();
    EXPECT_EQ(Prefs::getInt(keys::kLockNumb), 4);
    // With 4 as the highest level, tiles 2 to 4 can be pressed and 5 to 10 are locked. Level 5 is
    // still on Page1 and level 6 is the first on Page2, so the loop crosses the page change.
    for (int level = 2; level <= 10; ++level) {
        SCOPED_TRACE(level);
        const std::string tile =
            (level <= 5 ? std::string(kBeachTile) : "/LevelCanvas/ENV1/Page2/Level") + std::to_string(level);
        EXPECT_EQ(at(tile)->get<Button>()->interactable, level <= 4);
        // activeSelf reads the lock's own flag, so the answer is right for Page2 as well, whose
        // tiles are not on the page being shown.
        EXPECT_EQ(at(tile + "/Lock")->activeSelf(), level > 4);
    }
    frames(1);
    EXPECT_TRUE(at("/LevelCanvas/ENV1/Page1/Glow4")->get<Animator>()->enabled());  // the newest level
    EXPECT_FALSE(at("/LevelCanvas/ENV1/Page1/Glow3")->get<Animator>()->enabled());

    // Picking a lower level lowers the current level, never the highest unlocked one.
    press("Levels.Level2");
    EXPECT_EQ(Prefs::getInt(keys::kLevelNumber), 2);
    // Restarts the menu before the delayed load of level 2 is due. The current level 2 is below
    // the stored highest level 4, so the unlocking step has nothing to raise.
    open();
    EXPECT_EQ(Prefs::getInt(keys::kLockNumb), 4);
}

TEST_F(MainMenuTest, LevelButtonLoadsItsSceneAfterOneAndAHalfSeconds) {
    Prefs::setInt(keys::kEnv, 3);
    // Opens Water up to level 3; with a lower value the button pressed below would still be
    // locked.
    Prefs::setInt(keys::kLockNumb2, 3);
    Prefs::setInt(keys::kModeoneselection, 1);
    open();
    Time::setTimeScale(0.f);  // the button restores the time scale itself
    press("Levels.MineLevel3");
    EXPECT_EQ(Prefs::getInt(keys::kLevelNumber2), 3);
    EXPECT_TRUE(shown(paths::kLoadingCanvas.c_str()));
    EXPECT_EQ(Time::timeScale(), 1.f);
    // press() has already run 2 frames, so these 81 bring the wait to 83 frames, about 1.38 s, and
    // the menu must still be active. The 12 frames after that make 95, about 1.58 s, which is past
    // the 1.5 s delay.
    run(1.35);
    EXPECT_EQ(engine().scenes().activeName(), scenes::kMainMenu);
    run(0.2);
    EXPECT_EQ(engine().scenes().activeName(), scenes::kWaterLevel);
}

// Help must start at level 1 whatever the player has reached, so the current level is stored as 6
// beforehand. The help flag starts at 1, the value that marks the instructions as seen, so that
// clearing it can be observed.
TEST_F(MainMenuTest, HelpButtonClearsTheHelpFlagAndStartsLevelOne) {
    Prefs::setInt(keys::kEnv, 1);
    Prefs::setInt(keys::kInsone, 1);
    Prefs::setInt(keys::kLockNumb, 6);
    Prefs::setInt(keys::kLevelNumber, 6);
    Prefs::setInt(keys::kModeoneselection, 1);
    open();
    press("Levels.Help1");
    EXPECT_EQ(Prefs::getInt(keys::kInsone), 0);
    EXPECT_EQ(Prefs::getInt(keys::kLevelNumber), 1);
    run(1.6);
    EXPECT_EQ(engine().scenes().activeName(), scenes::kLandLevel);
}

TEST_F(MainMenuTest, WaterPagesAndTheThirdPageFlag) {
    Prefs::setInt(keys::kEnv, 3);
    Prefs::setInt(keys::kModeoneselection, 1);
    open();
    press("Levels.waterNext");
    press("Levels.waterNext");
    EXPECT_TRUE(active("/LevelCanvas/ENV3/Page3"));
    press("Levels.waterPrevious");  // from the third page straight back to the first
    EXPECT_TRUE(active("/LevelCanvas/ENV3/Page1"));
    EXPECT_FALSE(active("/LevelCanvas/ENV3/Page2"));

    Prefs::setInt(keys::kSelection, 1);  // set after a Water level: open on the third page, once
    // The first open() used this flag up. Without it this start would stay on the start screen and
    // the third page would not be shown.
    Prefs::setInt(keys::kModeoneselection, 1);
    open();
    EXPECT_TRUE(active("/LevelCanvas/ENV3/Page3"));
    EXPECT_EQ(Prefs::getInt(keys::kSelection), 0);
}

TEST_F(MainMenuTest, StarsOfEachLevelComeFromItsStarKey) {
    Prefs::setInt(keys::kEnv, 3);
    Prefs::setInt(keys::kModeoneselection, 1);
    Prefs::setInt("L1MineStar", 3);
    Prefs::setInt("L2MineStar", 1);
    Prefs::setInt("L3MineStar", 7);  // out of range: no stars
    open();
    const char* tile = "/LevelCanvas/ENV3/Page1/Level";
    // Counts the enabled star images under one tile; each true adds 1. The Image component is
    // switched, not the object, so the count reads enabled().
    auto stars = [&](int level) {
        int n = 0;
        for (int s = 1; s <= 3; ++s)
            n += at(tile + std::to_string(level) + "/Star" + std::to_string(s))->get<Image>()->enabled();
        return n;
    };
    EXPECT_EQ(stars(1), 3);
    EXPECT_EQ(stars(2), 1);
    EXPECT_EQ(stars(3), 0);
    // Level 4 has no stored star key, and a missing key counts as no stars.
    EXPECT_EQ(stars(4), 0);
}

// Several bad values are stored together, since one must not break the handling of another. Stored
// values are not all corrected: the highest Beach level stays 99, while the one for Water is
// raised from its default only as far as 15.
TEST_F(MainMenuTest, StoredValuesOutOfRangeLeaveTheMenuUsable) {
    Prefs::setInt(keys::kEnv, 7);
    Prefs::setInt(keys::kMyPlayer, 0);
    Prefs::setInt(keys::kTotalCoins, -50);
    Prefs::setInt(keys::kLockNumb, 99);
    Prefs::setInt(keys::kLevelNumber2, 99);
    Prefs::setInt(keys::kModeoneselection, 1);
    open();
    frames(3);
    // No environment matches 7: no level buttons are shown, and back still works.
    for (int e = 1; e <= 4; ++e)
        EXPECT_FALSE(active("/LevelCanvas/ENV" + std::to_string(e)));
    // Even with no environment group shown the back button must work, or a bad stored environment
    // would trap the player on an empty screen.
    press("Bus_Selection.back");
    EXPECT_TRUE(shown(paths::kCrocodileCanvas.c_str()));
    EXPECT_EQ(text("/StartCanvas/Coins/Value"), "-50");
    // A negative balance buys nothing.
    store().purchase<1>();
    EXPECT_EQ(Prefs::getInt(keys::kTotalCoins), -50);
    EXPECT_EQ(Prefs::getInt(keys::kCroc1Color1), 0);

    // A highest level past the environment's count opens its own buttons and nothing beyond.
    press("Bus_Selection.crocselect");
    press("Bus_Selection.env1");
    EXPECT_EQ(Prefs::getInt(keys::kLockNumb), 99);
    EXPECT_TRUE(at("/LevelCanvas/ENV1/Page2/Level10")->get<Button>()->interactable);
    // A current level past the count raises the highest level only to the last one there is.
    EXPECT_EQ(Prefs::getInt(keys::kLockNumb2), 15);
    press("Bus_Selection.back");
    press("Bus_Selection.crocselect");
    press("Bus_Selection.env3");
    // Water has three pages of five levels, so two steps forward reach levels 11 to 15.
    press("Levels.waterNext");
    press("Levels.waterNext");
    EXPECT_TRUE(at("/LevelCanvas/ENV3/Page3/Level15")->get<Button>()->interactable);
    press("Levels.MineLevel15");
    run(1.6);
    EXPECT_EQ(engine().scenes().activeName(), scenes::kWaterLevel);
}

TEST_F(MainMenuTest, StoreBrowsingWritesMyPlayerAndBuysCrocodileTwoWithAnExactBalance) {
    // One coin below the price of crocodile 2, so the same purchase can be seen to fail first and
    // then succeed.
    Prefs::setInt(keys::kTotalCoins, 14999);
    open();
    press("PlayScreen.play");
    frames(2);
    EXPECT_TRUE(active("/StoreStage/Stand1"));
    EXPECT_FALSE(active("/CrocodileCanvas/Left"));
    EXPECT_TRUE(active("/CrocodileCanvas/Select"));
    // On a fresh install all four locks of crocodile 1 are on, although the crocodile itself can
    // be selected.
    for (int lock = 0; lock < 4; ++lock)
        EXPECT_TRUE(store().Locks1_[static_cast<size_t>(lock)].get()->enabled());

    press("clrchanger.right");
    EXPECT_EQ(Prefs::getInt(keys::kMyPlayer), 2);  // even for a crocodile not owned
    EXPECT_TRUE(active("/StoreStage/Stand2"));
    // Each crocodile shows traits of its own under its name.
    EXPECT_TRUE(active("/CrocodileCanvas/Schemes/Row2/Trait1"));
    EXPECT_FALSE(active("/CrocodileCanvas/Schemes/Row1/Trait1"));
    EXPECT_NE(text("/CrocodileCanvas/Schemes/Row2/Trait1/Text"),
              text("/CrocodileCanvas/Schemes/Row1/Trait1/Text"));
    EXPECT_FALSE(active("/CrocodileCanvas/Select"));
    EXPECT_TRUE(active("/CrocodileCanvas/Croc2Price"));
    // A press while the camera still moves changes neither the crocodile nor "MyPlayer".
    press("clrchanger.right");
    // press() runs only two frames, too few for the camera to arrive, so the second press is
    // ignored. index_ counts from 0 while "MyPlayer" counts from 1: index 1 and player 2 are the
    // same crocodile.
    EXPECT_EQ(store().index_, 1);
    EXPECT_EQ(Prefs::getInt(keys::kMyPlayer), 2);
    settle();

    press("clrchanger.purchase5");  // one coin short: nothing
    EXPECT_EQ(Prefs::getInt(keys::kTotalCoins), 14999);
    EXPECT_EQ(Prefs::getInt(keys::kCrocodile2), 0);
    Prefs::setInt(keys::kTotalCoins, 15000);
    press("clrchanger.purchase5");
    EXPECT_EQ(Prefs::getInt(keys::kTotalCoins), 0);
    EXPECT_EQ(Prefs::getInt(keys::kCrocodile2), 1);
    EXPECT_TRUE(active("/CrocodileCanvas/Select"));
    EXPECT_FALSE(active("/CrocodileCanvas/Croc2Price"));
    EXPECT_TRUE(active("/CrocodileCanvas/Schemes/Row2/Owned"));

    // Previewing a locked scheme puts it on the shared skin although select is hidden.
    press("clrchanger.Color3Croc2");
    // The preview changes the skin shared by the models of crocodile 2, not a copy for the store,
    // so the texture is compared on the shared material.
    EXPECT_EQ(content::models::crocodileSkin(2)->mainTexture, store().Croc2_c);
    EXPECT_FALSE(active("/CrocodileCanvas/Select"));
    EXPECT_TRUE(active("/CrocodileCanvas/Prices1/Croc2Price3"));
}

// The table lists every purchase in store order with its price and the key it sets. Each one is
// tried one coin short and then with the exact price.
TEST_F(MainMenuTest, EveryPurchaseNeedsItsFullPrice) {
    struct Case {
        const char* operation;
        int price;
        const char* flag;
    };
    const Case cases[] = {
        {"purchase1", 1000, "Croc1Color1"},  {"purchase2", 2000, "Croc1Color2"},
        {"purchase3", 3000, "Croc1Color3"},  {"purchase4", 4000, "Croc1Color4"},
        {"purchase5", 15000, "Crocodile2"},  {"purchase6", 1000, "Croc2Color1"},
        {"purchase7", 2000, "Croc2Color2"},  {"purchase8", 3000, "Croc2Color3"},
        {"purchase9", 4000, "Croc2Color4"},  {"purchase10", 30000, "Crocodile3"},
        {"purchase11", 1500, "Croc3Color1"}, {"purchase12", 3000, "Croc3Color2"},
        {"purchase13", 4000, "Croc3Color3"}, {"purchase14", 5000, "Croc3Color4"},
    };
    open();
    press("PlayScreen.play");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Calls the operation through the registry, not by a click, because most of these buttons
        // belong to crocodiles or schemes that are not on screen at this moment.
        const Operation* op = OperationRegistry::find(std::string("clrchanger.") + c.operation);
        ASSERT_NE(op, nullptr);
        // One coin short must change neither the balance nor the flag. A later case sets its own
        // balance again, so the cases do not depend on coins left from earlier ones.
        Prefs::setInt(keys::kTotalCoins, c.price - 1);
        OperationRegistry::call(*op, store());
        EXPECT_EQ(Prefs::getInt(keys::kTotalCoins), c.price - 1);
        EXPECT_EQ(Prefs::getInt(c.flag), 0);
        Prefs::setInt(keys::kTotalCoins, c.price);
        OperationRegistry::call(*op, store());
        EXPECT_EQ(Prefs::getInt(keys::kTotalCoins), 0);
        EXPECT_EQ(Prefs::getInt(c.flag), 1);
    }
    // Bought schemes lose their locks and price tags at once.
    EXPECT_FALSE(store().Locks3_[3].get()->enabled());
    EXPECT_FALSE(active("/CrocodileCanvas/Croc1Price5"));
}

TEST_F(MainMenuTest, BrowsingEndsAtBothCrocodilesOfTheEnds) {
    // Without this marker the first run would write "MyPlayer" as 1 and the stored 3 would be lost
    // before the store opens.
    Prefs::setInt(keys::kOnlyOnce, 1);
    Prefs::setInt(keys::kMyPlayer, 3);
    open();
    press("PlayScreen.play");
    frames(2);
    EXPECT_EQ(store().index_, 0);  // the store starts on crocodile 1 whatever is stored
    EXPECT_EQ(Prefs::getInt(keys::kMyPlayer), 3);
    press("clrchanger.right");
    settle();
    press("clrchanger.right");
    settle();
    EXPECT_EQ(Prefs::getInt(keys::kMyPlayer), 3);
    EXPECT_FALSE(active("/CrocodileCanvas/Right"));  // no way past crocodile 3
    // The button is hidden on the last crocodile, so the driver has to refuse the click; press()
    // would count that refusal as a failure.
    EXPECT_FALSE(canPress("clrchanger.right"));
    press("clrchanger.left");
    settle();
    press("clrchanger.left");
    settle();
    EXPECT_EQ(Prefs::getInt(keys::kMyPlayer), 1);
    EXPECT_FALSE(active("/CrocodileCanvas/Left"));
    // Left on crocodile 1 keeps it and writes "MyPlayer" 1 again.
    Prefs::setInt(keys::kMyPlayer, 2);
    // Called directly because the left button is hidden on crocodile 1 and cannot be clicked. The
    // 2 stored just before makes the repeated write of 1 visible.
    store().left();
    EXPECT_EQ(Prefs::getInt(keys::kMyPlayer), 1);
    EXPECT_EQ(store().index_, 0);
}

TEST_F(MainMenuTest, EscapeGoesBackOneScreenAndOnTheStartScreenAsksToQuit) {
    open();
    // Holds the key for one frame and releases it for the next, so each call is a separate key
    // press that moves back by one screen.
    auto escape = [&] {
        Input::instance()->injectKey(Key::Escape, true);
        frames(1);
        Input::instance()->injectKey(Key::Escape, false);
        frames(1);
    };
    escape();
    EXPECT_TRUE(shown(paths::kQuitCanvas.c_str()));
    escape();
    EXPECT_FALSE(shown(paths::kQuitCanvas.c_str()));
    press("PlayScreen.play");
    press("Bus_Selection.crocselect");
    press("Bus_Selection.env2");
    // From the level selection, back leads to the crocodile screen and skips the environment
    // screen, the same way as the back button on screen.
    escape();
    EXPECT_TRUE(shown(paths::kCrocodileCanvas.c_str()));
    EXPECT_FALSE(shown(paths::kLevelCanvas.c_str()));
    escape();
    EXPECT_TRUE(shown(paths::kStartCanvas.c_str()));
    press("PlayScreen.seting");
    escape();
    EXPECT_FALSE(active(paths::kStartSettingPanel.c_str()));
    EXPECT_FALSE(shown(paths::kQuitCanvas.c_str()));
    // Escape only opens and closes the question; the engine is asked to quit by none of these
    // presses.
    EXPECT_FALSE(engine().quitRequested());
}

TEST_F(MainMenuTest, SteadyMenuFramesAllocateNothing) {
    Prefs::setInt(keys::kTotalCoins, 123456);
    open();
    // Showing a screen may allocate, so half a second passes before counting starts. Only the 60
    // steady frames after it have to be free of allocations.
    frames(30);
    // The counter is a running total for the process, so each screen takes a fresh starting value
    // and checks the difference.
    long before = engine::testing::allocationCount();
    frames(60);
    EXPECT_EQ(engine::testing::allocationCount() - before, 0) << "start screen";

    press("PlayScreen.play");
    frames(30);
    before = engine::testing::allocationCount();
    frames(60);
    EXPECT_EQ(engine::testing::allocationCount() - before, 0) << "crocodile store";

    press("Bus_Selection.crocselect");
    press("Bus_Selection.env3");
    frames(30);
    before = engine::testing::allocationCount();
    frames(60);
    EXPECT_EQ(engine::testing::allocationCount() - before, 0) << "level selection";
}

// The glow marks the highest unlocked level of an environment: level 3 in ENV1 and level 2 in
// ENV2, from the two lock keys. Choosing ENV2 lights its own glow and leaves that of ENV1 enabled.
TEST_F(MainMenuTest, ChoosingAnotherEnvironmentMovesTheHighlightAndKeepsTheOldOne) {
    Prefs::setInt(keys::kEnv, 1);
    Prefs::setInt(keys::kLockNumb, 3);
    Prefs::setInt(keys::kLockNumb1, 2);
    Prefs::setInt(keys::kModeoneselection, 1);
    open();
    frames(1);
    EXPECT_TRUE(at("/LevelCanvas/ENV1/Page1/Glow3")->get<Animator>()->enabled());
    press("Bus_Selection.back");
    press("Bus_Selection.crocselect");
    press("Bus_Selection.env2");
    frames(1);
    EXPECT_TRUE(at("/LevelCanvas/ENV2/Page1/Glow2")->get<Animator>()->enabled());
    EXPECT_TRUE(at("/LevelCanvas/ENV1/Page1/Glow3")->get<Animator>()->enabled());
}

TEST(MenuData, ProblemsNameTheFileTheFieldAndWhatIsWrong) {
    const std::string scheme =
        R"({"name": "Moss", "pattern": "scales", "base": [0.3, 0.5, 0.2], "accent": [0.2, 0.3, 0.1]})";
    // Builds a complete store file around the part under test: firstScheme and four good copies
    // make five schemes, and the same crocodile is used three times. A fault in it is thus present
    // in all three, and the message names the first, crocodiles[0].
    auto store = [&](const std::string& firstScheme, const std::string& stage,
                     const std::string& traits = R"(["Long snout", "Slender", "Whip tail"])") {
        std::string schemes = firstScheme;
        for (int i = 0; i < 4; ++i)
            schemes += ", " + scheme;
        std::string croc = R"({"name": "Croc", "traits": )" + traits + R"(, "schemes": [)" + schemes + "]}";
        return R"({"stage": )" + stage + R"(, "crocodiles": [)" + croc + ", " + croc + ", " + croc + "]}";
    };
    const std::string stage =
        R"({"orbit": {"focus": [0, 0.3, 0], "distance": 6, "yaw": 0, "pitch": 10, "xSpeed": 10, "ySpeed": 8,
                      "minPitch": 5, "maxPitch": 60},
            "cameraPush": [0, 0, 1], "cameraMoveSeconds": 0.5, "standRadius": 2, "turnDegreesPerSecond": 20,
            "standRestSeconds": 2, "modelScale": 1})";
    // Shows that the unchanged document is accepted, so an error in a case below comes from the
    // one part that case alters.
    EXPECT_NO_THROW(content::menu::parseStoreData(store(scheme, stage), "store.json"));

    struct Case {
        std::string text;
        std::string message;
    };
    // Each message gives the path to the wrong field. The long trait has 25 characters against a
    // limit of 18. The last case replaces the 11 characters of "pitch": 10 with a pitch of 70,
    // above the maxPitch of 60.
    const Case cases[] = {
        {store(R"({"name": "X", "pattern": "plaid", "base": [0.3, 0.5, 0.2], "accent": [0.2, 0.3, 0.1]})",
               stage),
         "store.json: crocodiles[0].schemes[0].pattern: \"plaid\" is not one of scales, stripes, spots, "
         "bands"},
        {store(R"({"name": "X", "pattern": "spots", "base": [1.3, 0.5, 0.2], "accent": [0.2, 0.3, 0.1]})",
               stage),
         "store.json: crocodiles[0].schemes[0].base[0]"},
        {store(R"({"name": "X", "pattern": "spots", "base": [0.3, 0.5], "accent": [0.2, 0.3, 0.1]})", stage),
         "store.json: crocodiles[0].schemes[0].base"},
        {R"({"stage": {}, "crocodiles": []})", "store.json: stage"},
        // Each crocodile has three traits of its own, short enough for their chips.
        {store(scheme, stage, R"(["Long snout", "Slender"])"), "store.json: crocodiles[0].traits"},
        {store(scheme, stage, R"(["Long snout", "", "Whip tail"])"), "store.json: crocodiles[0].traits[1]"},
        {store(scheme, stage, R"(["Long snout", "Slender", "A tail as long as a river"])"),
         "store.json: crocodiles[0].traits[2]: expected a label of 1 to 18 characters"},
        // The first pitch of the orbit lies within its limits, or the first drag would jump.
        {store(scheme, std::string(stage).replace(stage.find("\"pitch\": 10"), 11, "\"pitch\": 70")),
         "store.json: stage.orbit.pitch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            content::menu::parseStoreData(c.text, "store.json");
            // Reached only if parsing did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "no error";
        } catch (const content::DataError& e) {
            // Searches for the expected text inside the message, because several cases give only
            // its beginning, up to the field's path.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    try {
        // The second entry repeats environment 1 where 2 would be, so the list still has four
        // entries. The index in the message, 1, counts from 0 and points at the repeat, not at the
        // first use.
        content::menu::parseMenuData(
            R"({"environments": [{"env": 1, "title": "A", "caption": "", "color": [1, 1, 1]},
                                 {"env": 1, "title": "B", "caption": "", "color": [1, 1, 1]},
                                 {"env": 3, "title": "C", "caption": "", "color": [1, 1, 1]},
                                 {"env": 4, "title": "D", "caption": "", "color": [1, 1, 1]}],
                "levelTiles": {"perPage": 5, "size": [150, 150], "spacing": 180, "rowY": 0}})",
            "menu.json");
        ADD_FAILURE() << "no error";
    } catch (const content::DataError& e) {
        EXPECT_STREQ(e.what(), "menu.json: environments[1].env: environment 1 appears twice");
    }
}

TEST_F(MainMenuTest, BrokenMenuDataShowsTheErrorScreen) {
    const std::string dir = ::testing::TempDir() + "/menu_data_broken";
    std::filesystem::create_directories(dir);
    // Copies all the data files so that menu.json is the only broken one. Overwriting lets the
    // test run again over a directory left by an earlier run.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(SNAPMIRE_SOURCE_DIR) / "content/data"))
        std::filesystem::copy(entry.path(), dir + "/" + entry.path().filename().string(),
                              std::filesystem::copy_options::overwrite_existing);
    // The stream is a temporary that closes at the end of this statement, so the file is
    // completely written before the game reads it.
    std::ofstream(dir + "/menu.json") << R"({"environments": []})";
    setenv("SNAPMIRE_CONTENT_DIR", dir.c_str(), 1);
    open();
    // Removed right after the start, since the variable belongs to the process and later tests
    // would otherwise load the broken directory.
    unsetenv("SNAPMIRE_CONTENT_DIR");
    // The error screen takes the place of the menu: no part-built menu stays in the world, and the
    // log names the file and the field.
    EXPECT_EQ(at("/Menu"), nullptr);
    EXPECT_NE(at(paths::kErrorCanvas.c_str()), nullptr);
    EXPECT_TRUE(Log::contains("menu.json: environments"));
}

TEST_F(MainMenuTest, TheSchemeChosenInTheStoreIsWornInTheLevel) {
    Prefs::setInt(keys::kOnlyOnce, 1);
    Prefs::setInt(keys::kCrocodile2, 1);
    Prefs::setInt(keys::kCroc2Color2, 1);
    open();
    press("PlayScreen.play");
    press("clrchanger.right");
    settle();
    press("clrchanger.Color3Croc2");
    // Kept before the level opens, because store() finds its component in the menu scene. The same
    // texture is compared again in the level and after the return.
    const TexturePtr chosen = store().Croc2_c;
    ASSERT_TRUE(chosen);
    Prefs::setInt(keys::kEnv, 1);
    Prefs::setInt(keys::kLevelNumber, 2);
    // Opens the level directly, without the level button and its delay. What carries over is the
    // stored player number and the shared skin.
    open(scenes::kLandLevel);
    ASSERT_TRUE(active("/Player/Crocodile2"));
    std::vector<MeshRenderer*> renderers;
    at("/Player/Crocodile2")->getAllInChildren<MeshRenderer>(renderers);
    int wearing = 0;
    // Renderers without a material are passed over. One match is enough, as parts of the model may
    // use materials other than the skin.
    for (MeshRenderer* r : renderers)
        wearing += r->material && r->material->mainTexture == chosen;
    EXPECT_GT(wearing, 0);
    // Back in the menu the skin keeps the scheme; the store starts on crocodile 1 again.
    open();
    EXPECT_EQ(content::models::crocodileSkin(2)->mainTexture, chosen);
}
