// The pause component: the two phases of pausing and the time scale at each, every way out of the
// paused state, the sound rules, the restarts and the hand-offs, with the ad requests each makes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/operation_registry.h"
#include "engine/kits/app_services/url_opener.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "game/contracts/ad_placement.h"
#include "game/contracts/link_settings.h"
#include "game/pause_camera/pause_operations.h"
#include "game/pause_camera/pause_setting.h"
#include "game/state/pref_keys.h"
#include "game/state/scene_names.h"

using namespace engine;
namespace keys = game::state::keys;
namespace scenes = game::state::scenes;

namespace {

// Stands in for the ad manager and records what the pause asks of it.
class RecordingAds : public game::contracts::AdPlacement {
  public:
    // Static, so the record outlives each scene load, which builds a new RecordingAds; tests
    // compare it in call order.
    static inline std::vector<std::string> calls;
    void onCreate() override { publishAsInstance(); }
    void ShowInterstitialAd() override { calls.push_back("ShowInterstitialAd"); }
#define RECORD(Name)                         \
    void ShowBanner##Name() override {       \
        calls.push_back("ShowBanner" #Name); \
    }                                        \
    void HideBanner##Name() override {       \
        calls.push_back("HideBanner" #Name); \
    }
    SNAPMIRE_AD_BANNER_POSITIONS(RECORD)
#undef RECORD
};

// Read by buildLevel at every load of the level, so a test must change it before start().
bool withAds = true;

// Builds the level around one pause component and fills the references it works through. Both
// canvases begin disabled and the panels inactive, so one found shown later was shown by the
// component.
void buildLevel() {
    if (withAds) createObject("Ads")->add<RecordingAds>();
    Object* o = createObject("Pause");
    auto& p = o->add<game::PauseSetting>();
    Object* pauseCanvas = createObject("PauseCanvas");
    p.pauseCanvas = &pauseCanvas->add<Canvas>();
    p.pauseCanvas.get()->setEnabled(false);
    Object* wait = createObject("WaitCanvas");
    p.Endcanvas = &wait->add<Canvas>();
    p.Endcanvas.get()->setEnabled(false);
    p.loading = createObject("Loading", wait);
    p.loading.get()->setActive(false);
    p.settin = createObject("Settings", pauseCanvas);
    p.settin.get()->setActive(false);
    p.settin2 = createObject("Strip", pauseCanvas);
    p.settin2.get()->setActive(false);
    AudioSource& click = o->add<AudioSource>();
    // With playback on awake off, isPlaying() turns true only when the component plays the click.
    click.playOnAwake = false;
    click.setClip(std::make_shared<AudioClip>("click", 8000, std::vector<float>(800, 0.1f)));
    p.button = &click;
}

class PauseSettingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        Prefs::use(nullptr);
        AudioListener::reset();
        // The call list and withAds outlive the fixture, so a value left by one test would
        // otherwise reach the next.
        RecordingAds::calls.clear();
        withAds = true;
        game::registerPauseOperations();
        engine.scenes().add("Splash", [] {});
        engine.scenes().add(scenes::kMainMenu, [] { createObject("Menu"); });
        engine.scenes().add(scenes::kLoading, [] { createObject("Loader"); });
        engine.scenes().add(scenes::kLandLevel, buildLevel);
        engine.scenes().add(scenes::kReward, [] { createObject("Reward"); });
    }
    void TearDown() override { Prefs::use(nullptr); }

    // SoundOnOff is written before the scene loads because the component applies it as it starts.
    // The frame lets that start-up run, and clearing afterwards leaves only requests made by the
    // test's own calls.
    void start(int soundOnOff = 0) {
        Prefs::setInt(keys::kSoundOnOff, soundOnOff);
        engine.startWith(scenes::kLandLevel);
        frame();
        RecordingAds::calls.clear();
    }
    void frame() { engine.frame(1.f / 60.f); }
    // Rounds to whole frames instead of cutting off, so a product just under a whole number loses
    // no frame: 0.45 s gives 27 frames and 0.1 s gives 6.
    void run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i)
            frame();
    }
    // Looked up on every call because a scene load replaces the component; a reference kept across
    // a restart would go stale. Usable only while the land level is the active scene, as the other
    // scenes have no "Pause" object.
    game::PauseSetting& pause() { return *engine.world().findPath("/Pause")->get<game::PauseSetting>(); }
    bool clickPlaying() { return engine.world().findPath("/Pause")->get<AudioSource>()->isPlaying(); }

    Engine engine;
};

}  // namespace

TEST_F(PauseSettingTest, PauseWaitsHalfASecondThenStopsTimeAtTheTinyScale) {
    start();
    pause().pause();
    // Phase one: the overlay and the interstitial, while the game runs on.
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(pause().Endcanvas.get()->enabled());
    EXPECT_TRUE(pause().loading.get()->activeSelf());
    EXPECT_EQ(RecordingAds::calls, std::vector<std::string>{"ShowInterstitialAd"});
    EXPECT_TRUE(clickPlaying());
    // These 27 frames end just short of the half second; the 6 that follow bring the total to 33,
    // about 0.55 s, and cross it.
    run(0.45);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(pause().pauseCanvas.get()->enabled());

    // Phase two: the panel and its banner, time at 0.000001 (not 0).
    run(0.1);
    EXPECT_EQ(Time::timeScale(), 0.000001f);
    EXPECT_GT(Time::timeScale(), 0.f);
    EXPECT_TRUE(pause().pauseCanvas.get()->enabled());
    EXPECT_FALSE(pause().Endcanvas.get()->enabled());
    EXPECT_FALSE(pause().loading.get()->activeSelf());
    EXPECT_EQ(RecordingAds::calls,
              (std::vector<std::string>{"ShowInterstitialAd", "ShowBannerBottomLeftLarge"}));
}

TEST_F(PauseSettingTest, EveryWayOutRestoresTimeAndTheListenerAsItsRuleSays) {
    struct Case {
        const char* operation;
        int soundOnOff;
        const char* scene;  // the scene after the frame, or "" for none
        bool volumeRestored;
        bool hidesBanner;
        bool levelbool;
    };
    // NextButton and MainMenu appear twice because SoundOnOff decides their volume: 0 brings it
    // back to 1, while 1 leaves the 0.3 set below. Resume, the restarts, YesBtn and NoBtn restore
    // it even at 1, and settingback and time12 leave it alone even at 0.
    const Case cases[] = {
        {"Resume", 1, "", true, true, false},
        {"Restart", 1, scenes::kLandLevel, true, true, false},
        {"Restart1", 1, scenes::kLandLevel, true, true, false},
        {"NextButton", 0, scenes::kMainMenu, true, true, true},
        {"NextButton", 1, scenes::kMainMenu, false, true, true},
        {"MainMenu", 0, scenes::kLoading, true, true, false},
        {"MainMenu", 1, scenes::kLoading, false, true, false},
        {"YesBtn", 1, scenes::kMainMenu, true, false, false},
        {"NoBtn", 1, "", true, false, false},
        {"settingback", 0, "", false, false, false},
        {"time12", 0, "", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " with SoundOnOff " + std::to_string(c.soundOnOff));
        start(c.soundOnOff);
        // Static, so the true that the NextButton rows leave would otherwise carry into the
        // MainMenu rows.
        game::PauseSetting::levelbool = false;
        pause().pause();
        // 36 frames take the pause past its second phase; without the tiny scale in force first,
        // the later check for 1 would prove nothing.
        run(0.6);
        ASSERT_EQ(Time::timeScale(), 0.000001f);
        // A value that is neither full nor silent, so a restored volume can be told from one left
        // untouched.
        AudioListener::setVolume(0.3f);
        RecordingAds::calls.clear();
        const Operation* op = OperationRegistry::find(std::string("PauseSetting.") + c.operation);
        ASSERT_NE(op, nullptr);
        OperationRegistry::call(*op, pause());
        EXPECT_EQ(Time::timeScale(), 1.f);
        EXPECT_EQ(AudioListener::volume(), c.volumeRestored ? 1.f : 0.3f);
        EXPECT_EQ(!RecordingAds::calls.empty() && RecordingAds::calls.back() == "HideBannerBottomLeftLarge",
                  c.hidesBanner);
        EXPECT_EQ(game::PauseSetting::levelbool, c.levelbool);
        frame();
        if (*c.scene) {
            EXPECT_EQ(engine.scenes().activeName(), c.scene);
        }
        if (!*c.scene) {
            EXPECT_TRUE(engine.world().findPath("/Pause"));
        }
    }
    EXPECT_TRUE(Log::contains("Loading active howa hn"));
}

TEST_F(PauseSettingTest, SoundStateAndClickFollowSoundOnOff) {
    struct Case {
        int soundOnOff;
        bool pausedBefore, pausedAfter, click;
    };
    // The rows for 0 and 1 begin with the opposite of the expected listener state, so Resume has
    // to change it. Two rows use 2 to show that another value leaves the listener as it was,
    // paused or not, and plays no click.
    const Case cases[] = {
        {0, true, false, true}, {1, false, true, false}, {2, true, true, false}, {2, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("SoundOnOff " + std::to_string(c.soundOnOff));
        start(c.soundOnOff);
        AudioListener::setPause(c.pausedBefore);
        pause().Resume();
        EXPECT_EQ(AudioListener::pause(), c.pausedAfter);
        EXPECT_EQ(clickPlaying(), c.click);
    }
}

TEST_F(PauseSettingTest, StartSetsFullVolumeAndTheSoundState) {
    AudioListener::setVolume(0.2f);
    AudioListener::setPause(false);
    start(1);
    EXPECT_EQ(AudioListener::volume(), 1.f);
    EXPECT_TRUE(AudioListener::pause());
}

// Every key is seeded with 4, so a step back reads 3 and a write to another key shows at once. In
// environment 3, for instance, Restart1 still leaves the other three keys at 4.
TEST_F(PauseSettingTest, RestartsReloadTheLevelAndTheSecondStepsBackTheBeachKeyInEveryEnvironment) {
    const char* levelKeys[] = {keys::kLevelNumber, keys::kLevelNumber1, keys::kLevelNumber2,
                               keys::kLevelNumber3};
    for (int env : {1, 2, 3, 4}) {
        SCOPED_TRACE("env " + std::to_string(env));
        for (bool second : {false, true}) {
            start();
            Prefs::setInt(keys::kEnv, env);
            for (const char* k : levelKeys)
                Prefs::setInt(k, 4);
            second ? pause().Restart1() : pause().Restart();
            frame();
            EXPECT_EQ(engine.scenes().activeName(), scenes::kLandLevel);
            // Only "LevelNumber" moves, and only with the second restart, whatever the environment.
            for (const char* k : levelKeys)
                EXPECT_EQ(Prefs::getInt(k), second && std::string(k) == keys::kLevelNumber ? 3 : 4) << k;
        }
    }
}

TEST_F(PauseSettingTest, LostLevelResetsTheKeyNamedForItsEnvironment) {
    struct Case {
        int env;
        const char* resetKey;  // null: nothing written
    };
    const Case cases[] = {
        {1, keys::kLevelNumber1}, {2, keys::kLevelNumber}, {3, nullptr}, {4, keys::kLevelNumber3}};
    const char* levelKeys[] = {keys::kLevelNumber, keys::kLevelNumber1, keys::kLevelNumber2,
                               keys::kLevelNumber3};
    for (const Case& c : cases) {
        SCOPED_TRACE("env " + std::to_string(c.env));
        start();
        // Written after the scene has started, with no frame before continfal(), so the method has
        // to read the environment when called.
        Prefs::setInt(keys::kEnv, c.env);
        for (const char* k : levelKeys)
            Prefs::setInt(k, 7);
        game::PauseSetting::winsc = true;
        pause().continfal();
        // The null test comes before the comparison because comparing a string with a null pointer
        // is undefined; with no reset key each level key must keep its 7.
        for (const char* k : levelKeys)
            EXPECT_EQ(Prefs::getInt(k), c.resetKey && std::string(k) == c.resetKey ? 0 : 7) << k;
        EXPECT_FALSE(game::PauseSetting::winsc);
        frame();
        EXPECT_EQ(engine.scenes().activeName(), scenes::kReward);
    }
}

TEST_F(PauseSettingTest, SettingsPanelTogglesBothButBackHidesOnlyTheFirst) {
    start();
    pause().setting();
    EXPECT_TRUE(pause().settin.get()->activeSelf());
    EXPECT_TRUE(pause().settin2.get()->activeSelf());
    // Leaves the two panels in different states, the case that shows setting() goes by settin
    // alone: flipping each panel separately would hide settin2 on the next call.
    pause().settingback();
    EXPECT_FALSE(pause().settin.get()->activeSelf());
    EXPECT_TRUE(pause().settin2.get()->activeSelf());
    pause().setting();  // settin hidden: shows both
    pause().setting();  // settin shown: hides both
    EXPECT_FALSE(pause().settin.get()->activeSelf());
    EXPECT_FALSE(pause().settin2.get()->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(PauseSettingTest, WithoutAnAdManagerOnlyTheAdStepsAreSkipped) {
    // Has to precede start(), since the scene is built there. Pausing and resuming must then run
    // to the end with no manager to call.
    withAds = false;
    start();
    pause().pause();
    run(0.6);
    EXPECT_EQ(Time::timeScale(), 0.000001f);
    EXPECT_TRUE(pause().pauseCanvas.get()->enabled());
    pause().Resume();
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(RecordingAds::calls.empty());
}

TEST_F(PauseSettingTest, RateOpensThisGamesStorePageOnly) {
    // The two pages get distinct addresses, so opening the wrong one fails, and the one-element
    // list also rules out a second opening.
    game::contracts::LinkSettings links;
    links.ThisGameStorePage = "https://store.example.com/apps/details?id=game";
    links.CrocPromoPage = "https://store.example.com/apps/details?id=croc";
    game::contracts::LinkSettings::install(links);
    start();
    pause().RateUSButton();
    EXPECT_EQ(UrlOpener::opened(), std::vector<std::string>{links.ThisGameStorePage});
}
