// The small components of the menu: the background music, the button animations, the pressed
// picture, the result-panel fill, the random badge colour, the current-level marker and F5.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/contracts/result_fill.h"
#include "game/frontend/back_audio.h"
#include "game/frontend/btnaniccontrol.h"
#include "game/frontend/btnimagescrp.h"
#include "game/frontend/button_animation_active.h"
#include "game/frontend/events_complete_level.h"
#include "game/frontend/frontend_operations.h"
#include "game/frontend/full_screen_option.h"
#include "game/frontend/imgcolorch.h"
#include "game/frontend/state_pulse.h"
#include "game/state/pref_keys.h"

using namespace engine;
namespace keys = game::state::keys;

namespace {

class MenuComponentsTest : public ::testing::Test {
  protected:
    // Process-wide state is cleared before anything else, so statics such as the result-fill flag
    // do not leak from one test into the next. The scene is empty; each test builds its own
    // objects.
    void SetUp() override {
        resetProcessState();
        Prefs::use(nullptr);
        game::registerFrontendOperations();
        engine.addSystem(&input);
        engine.scenes().add("Test", [] {});
        engine.startWith("Test");
    }
    void TearDown() override { Prefs::use(nullptr); }
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame instead of cutting off: 0.05 s is 3 frames,
        // 0.45 s is 27 and 0.1 s is 6.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i)
            engine.frame(1.f / 60.f);
    }
    Engine engine;
    Input input;
};

// A one-second tone, so a source can play.
ClipRef tone(float seconds) {
    // The length comes from the sample count: at 48000 samples a second, 1 s needs 48000 samples,
    // all at the constant level 0.1.
    return std::make_shared<AudioClip>("tone", 48000,
                                       std::vector<float>(static_cast<size_t>(seconds * 48000), 0.1f));
}

// A screen that only remembers what it was asked for.
struct FakeScreen : ScreenBackend {
    bool full = false;
    int width_ = 1280, height_ = 720;
    int width() const override { return width_; }
    int height() const override { return height_; }
    bool fullScreen() const override { return full; }
    void setFullScreen(bool on) override { full = on; }
    void setResolution(int w, int h, bool on) override { width_ = w, height_ = h, full = on; }
};

}  // namespace

// The stored switch is inverted: 0 means sound on and 1 means sound off. The first check runs
// before the test stores a value, so it also covers the default.
TEST_F(MenuComponentsTest, BackAudioFollowsTheSoundSwitch) {
    Object* music = createObject("Music");
    AudioSource& source = music->add<AudioSource>();
    source.setClip(tone(1.f));
    source.playOnAwake = false;
    music->add<game::BackAudio>();
    run(0.1);
    EXPECT_TRUE(source.isPlaying());  // sound on: started
    Prefs::setInt(keys::kSoundOnOff, 1);
    run(0.1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(source.playOnAwake);
    Prefs::setInt(keys::kSoundOnOff, 5);  // neither on nor off: nothing changes
    run(0.1);
    EXPECT_FALSE(source.isPlaying());
    // Going back to 0 must restart the music and also turn on playOnAwake, which the test had set
    // to false at the beginning.
    Prefs::setInt(keys::kSoundOnOff, 0);
    run(0.1);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(source.playOnAwake);
}

TEST_F(MenuComponentsTest, ButtonAnimationPlaysOnlyWhileItsCanvasIsShown) {
    auto controller = std::make_shared<AnimatorController>("Pulse");
    controller->addBool("Play");
    controller->addState("Idle");
    controller->finalize("Pulse");
    Object* canvasObject = createObject("Canvas");
    Canvas& canvas = canvasObject->add<Canvas>();
    Object* button = createObject("Play", canvasObject);
    Animator& anim = button->add<Animator>(controller);
    button->add<game::ButtonAnimationActive>().can_ = &canvas;  // the animator is taken from its object
    run(0.05);
    EXPECT_TRUE(anim.getBool("Play"));
    // Only the canvas component is disabled; the button object stays active, so the flag has to
    // follow the canvas itself.
    canvas.setEnabled(false);
    run(0.05);
    EXPECT_FALSE(anim.getBool("Play"));
}

// The pulse swings through its whole amplitude each period, its size changing every frame or, with
// steps, that many times a second on the same sine.
TEST_F(MenuComponentsTest, PulseSwingsThroughItsAmplitudeInSteps) {
    auto controller = std::make_shared<AnimatorController>("Pulse");
    controller->addState("Pulse", 1.f, true);
    controller->finalize("Pulse");
    struct Case {
        float stepsPerSecond;
        // Expected number of frames, out of the 60 sampled, on which the scale differs from the
        // frame before.
        int changesInASecond;
    };
    for (const Case c : {Case{0.f, 60}, Case{20.f, 20}}) {
        Object* o = createObject("Play");
        o->add<Animator>(controller);
        auto& pulse = o->add<game::StatePulse>();
        pulse.amplitude = 0.05f;
        pulse.stepsPerSecond = c.stepsPerSecond;
        // A few frames pass before the baseline scale is read, so the count starts from a pulse
        // that is already running.
        run(0.05);
        int changes = 0;
        float last = o->transform().localScale().x, low = last, high = last;
        for (int frame = 0; frame < 60; ++frame) {
            run(1.0 / 60.0);
            const float scale = o->transform().localScale().x;
            changes += scale != last;
            last = scale;
            low = std::min(low, scale);
            high = std::max(high, scale);
        }
        // The tolerance of one allows for where the 60-frame window falls against the steps, and
        // for two neighbouring frames that land on equal sine values.
        EXPECT_NEAR(changes, c.changesInASecond, 1) << c.stepsPerSecond << " steps a second";
        // An amplitude of 0.05 swings the scale between 0.95 and 1.05. The limits lie just inside
        // that range because a sampled sine need not hit its exact peak.
        EXPECT_GT(high, 1.048f) << c.stepsPerSecond;
        EXPECT_LT(low, 0.952f) << c.stepsPerSecond;
        // The object is removed and one more frame run, so the second case begins with a new
        // component whose phase is 0.
        destroy(o);
        run(1.0 / 60.0);
    }
}

TEST_F(MenuComponentsTest, PressedPictureComesBackAfterHalfASecond) {
    Object* o = createObject("Button");
    Image& face = o->add<Image>();
    face.sprite = "play";
    Button& b = o->add<Button>();
    b.targetGraphic = &face;
    auto& swap = o->add<game::btnimagescrp>();
    swap.a = &b;
    swap.image1 = "play";
    swap.imag2 = "circle";
    run(0.05);
    swap.ondown();
    EXPECT_EQ(face.sprite, "circle");
    // After 27 frames the pressed picture must still show; the 6 frames that follow bring the
    // total to 0.55 s, just past the half second.
    run(0.45);
    EXPECT_EQ(face.sprite, "circle");
    run(0.1);
    EXPECT_EQ(face.sprite, "play");
}

TEST_F(MenuComponentsTest, FillWaitsForTheResultBarsAndClearsTheirFlag) {
    Object* o = createObject("Fill");
    Image& image = o->add<Image>();
    o->add<game::btnaniccontrol>().img1 = &image;
    run(0.5);
    EXPECT_EQ(image.fillAmount(), 0.f);  // emptied at start, waiting
    // The flag is static and shared with the result bars: the fill starts only once it is true,
    // and the component sets it back to false when the image is full.
    game::contracts::ResultFill::ff = true;
    run(0.5);
    // A fill of 0.4 after 0.5 s means 0.8 a second, or about 0.013 a frame, so the tolerance
    // covers roughly two frames. The image is full after 1.25 s, within the further second run
    // below.
    EXPECT_NEAR(image.fillAmount(), 0.4f, 0.03f);
    EXPECT_TRUE(game::contracts::ResultFill::ff);
    run(1.f);
    EXPECT_EQ(image.fillAmount(), 1.f);
    EXPECT_FALSE(game::contracts::ResultFill::ff);
}

TEST_F(MenuComponentsTest, BadgeTakesANewBrightColourEveryHalfSecond) {
    Object* o = createObject("Badge");
    Image& image = o->add<Image>();
    image.color = {0.f, 0.f, 0.f, 1.f};
    o->add<game::imgcolorch>().imga = &image;
    // Stopping at 0.45 s places every later sample just before a change is due: the colour changes
    // at 0.5 s and is read at 0.95 s, so each run of 0.5 s contains one change.
    run(0.45);
    EXPECT_EQ(image.color, Vec4(0.f, 0.f, 0.f, 1.f));
    Vec4 last = image.color;
    for (int i = 0; i < 6; ++i) {
        run(0.5);
        EXPECT_NE(image.color, last);
        // In the hue, saturation and brightness model the largest channel equals the brightness,
        // and the smallest is zero at full saturation, so these two values check both without
        // knowing the random hue.
        const float brightest = std::max({image.color.x, image.color.y, image.color.z});
        const float darkest = std::min({image.color.x, image.color.y, image.color.z});
        EXPECT_GE(brightest, 0.5f - 1e-5f);  // brightness 0.5 to 1
        EXPECT_NEAR(darkest, 0.f, 1e-5f);    // full saturation
        last = image.color;
    }
}

TEST_F(MenuComponentsTest, CurrentLevelMarkerOfTheChosenEnvironment) {
    struct Case {
        int env;
        const char* key;
        int level;
        int shown;  // array entry shown (0 Beach, 1 Forest, 2 Water), -1 none
        int position;
    };
    // Each environment reads its own level key, and levels count from 1 while positions count from
    // 0, so level 3 is position 2. The rows with -1 cover environments 4 and 7, which have no
    // marker list, level 16 beyond the 15 Water markers, and level 0 below the first.
    const Case cases[] = {{1, "LevelNumber", 3, 0, 2},    {2, "LevelNumber1", 1, 1, 0},
                          {3, "LevelNumber2", 15, 2, 14}, {4, "LevelNumber3", 2, -1, 0},
                          {3, "LevelNumber2", 16, -1, 0}, {7, "LevelNumber", 1, -1, 0},
                          {1, "LevelNumber", 0, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.env) + " " + std::to_string(c.level));
        engine.scenes().add("Markers", [] {});
        engine.startWith("Markers");
        Prefs::setInt(keys::kEnv, c.env);
        Prefs::setInt(c.key, c.level);
        Object* holder = createObject("Events");
        // The holder stays inactive until its three lists are filled, so the component does not
        // run on incomplete lists.
        holder->setActive(false);
        auto& events = holder->add<game::EventsCompleteLevel>();
        std::vector<Object*> all;
        for (int e = 0; e < 3; ++e) {
            std::vector<ObjectRef>& list = e == 0 ? events.Beach : e == 1 ? events.Forest : events.Water;
            // Water has 15 markers and the other two have 10 each, so level 15 is valid for Water
            // alone.
            for (int i = 0; i < (e == 2 ? 15 : 10); ++i) {
                Object* marker = createObject("Marker");
                // Markers begin switched off, so one found active later was switched on by the
                // component.
                marker->setActive(false);
                list.push_back(marker);
                all.push_back(marker);
            }
        }
        holder->setActive(true);
        run(0.05);
        int activeCount = 0;
        for (Object* m : all)
            activeCount += m->activeSelf();
        if (c.shown < 0) {
            EXPECT_EQ(activeCount, 0);
        } else {
            // Counting over all three lists also catches a marker lit in the wrong environment.
            EXPECT_EQ(activeCount, 1);
            const auto& list = c.shown == 0 ? events.Beach : c.shown == 1 ? events.Forest : events.Water;
            EXPECT_TRUE(list[static_cast<size_t>(c.position)].get()->activeSelf());
        }
    }
}

TEST_F(MenuComponentsTest, F5SwitchesBetweenFullScreenAndTheWindow) {
    FakeScreen screen;
    Screen::setBackend(&screen);
    createObject("Option")->add<game::FullScreenOption>();
    run(0.05);
    EXPECT_EQ(game::FullScreenOption::liveCount(), 1);
    // Press and release each get a frame of their own, so the second call arrives as a new press
    // and not as a key still held.
    auto f5 = [&] {
        input.injectKey(Key::F5, true);
        run(1.0 / 60);
        input.injectKey(Key::F5, false);
        run(1.0 / 60);
    };
    f5();
    EXPECT_TRUE(screen.full);
    f5();
    EXPECT_FALSE(screen.full);
    // Leaving full screen must also bring back the window size the screen had at the start.
    EXPECT_EQ(screen.width_, 1280);
    EXPECT_EQ(screen.height_, 720);
    // The backend is a local variable of this test, so the global pointer to it has to be cleared
    // before the test returns.
    Screen::setBackend(nullptr);
}
