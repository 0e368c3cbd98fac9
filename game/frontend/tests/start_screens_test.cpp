// Splash, loading scene and the fake loading bars.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/testing/run_frames.h"
#include "engine/kits/tween/tween.h"
#include "game/frontend/frontend_operations.h"
#include "game/frontend/loading.h"
#include "game/frontend/loadingfill.h"
#include "game/frontend/loadingscene.h"
#include "game/frontend/mainmenuslider.h"
#include "game/frontend/splash_screen.h"
#include "game/state/scene_names.h"

using namespace engine;
using engine::testing::runFor;
namespace scenes = game::state::scenes;

namespace {

// Fixture with its own engine and tween for each test. The scenes go in as splash, menu, loading,
// and the test that expects active index 1 relies on the menu being second, so a scene added in
// front of it would break that test.
class StartScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game::registerFrontendOperations();
        engine.addSystem(&tween);
        engine.scenes().add(scenes::kSplash, [] { createObject("Splash")->add<game::SplashScreen>(); });
        engine.scenes().add(scenes::kMainMenu, [] { createObject("Menu"); });
        engine.scenes().add(scenes::kLoading, [] {
            Object* bar = createObject("Bar");
            Image& fill = bar->add<Image>();
            fill.setFillAmount(0.f);
            createObject("Loader")->add<game::Loading>().fillImag = &fill;
        });
    }
    Engine engine;
    Tween tween;
};

}  // namespace

TEST_F(StartScreensTest, SplashOpensTheMenuAfterFiveSecondsOfGameTime) {
    engine.startWith(scenes::kSplash);
    // The two runs straddle the five-second mark: 4.9 s must still show the splash, 5.1 s in total
    // must show the menu.
    runFor(engine, 4.9);
    EXPECT_EQ(engine.scenes().activeName(), scenes::kSplash);
    runFor(engine, 0.2);
    EXPECT_EQ(engine.scenes().activeName(), scenes::kMainMenu);
}

TEST_F(StartScreensTest, LoadingFromAPausedLevelFillsTheBarToFullBeforeTheSwitch) {
    // Stands in for a paused level. If loading left this scale alone, the ten seconds of frames
    // below would advance game time by only 0.00001 s and the switch would not come.
    Time::setTimeScale(0.000001f);
    engine.startWith(scenes::kLoading);
    float lastFill = 0.f;
    double switchedAt = -1;
    // At most 600 frames of 1/60 s, ten seconds in all, so a switch that never happens fails the
    // assertion below instead of hanging the test.
    for (int i = 0; i < 600 && switchedAt < 0; ++i) {
        // Sampled before the frame runs, because the bar belongs to the loading scene and cannot
        // be read once the menu has replaced it.
        if (Object* bar = engine.world().findPath("/Bar")) lastFill = bar->get<Image>()->fillAmount();
        engine.frame(1.f / 60.f);
        if (engine.scenes().activeName() == scenes::kMainMenu) switchedAt = Time::time();
    }
    EXPECT_EQ(Time::timeScale(), 1.f);
    ASSERT_GT(switchedAt, 0);
    // The scene loads at once, so the first sample already reads 0.9: a final second to full.
    EXPECT_NEAR(switchedAt, 1.0, 0.05);
    // The last sample predates the switching frame, so it may be a step short of 1.
    EXPECT_GT(lastFill, 0.99f);
}

TEST_F(StartScreensTest, LoadingSceneComponentOpensBuildPositionOne) {
    engine.scenes().add("Holder", [] { createObject("L")->add<game::loadingscene>(); });
    engine.startWith("Holder");
    runFor(engine, 5.9);
    EXPECT_EQ(engine.scenes().activeName(), "Holder");
    runFor(engine, 0.2);
    EXPECT_EQ(engine.scenes().activeIndex(), 1);
}

TEST_F(StartScreensTest, LoadingFillFollowsItsCanvas) {
    Object& canvasObject = engine.world().create("Canvas");
    Canvas& canvas = canvasObject.add<Canvas>();
    Object& barObject = engine.world().create("Bar", &canvasObject);
    Image& bar = barObject.add<Image>();
    bar.setFillAmount(0.7f);
    Object& fillerObject = engine.world().create("Filler");
    // Kept inactive until both references are set, since activation is what lets the component
    // empty the bar through panelim.
    fillerObject.setActive(false);
    auto& filler = fillerObject.add<game::loadingfill>();
    filler.panelim = &bar;
    filler.poi = &canvas;
    fillerObject.setActive(true);
    EXPECT_EQ(bar.fillAmount(), 0.f);  // emptied when created
    // Half full after 2.5 s means 0.2 per second; the 6 s run further down would reach 1.2 without
    // the clamp.
    runFor(engine, 2.5);
    EXPECT_NEAR(bar.fillAmount(), 0.5f, 0.02f);
    canvas.setEnabled(false);
    runFor(engine, 0.1);
    EXPECT_EQ(bar.fillAmount(), 0.f);
    canvas.setEnabled(true);
    runFor(engine, 6);
    EXPECT_EQ(bar.fillAmount(), 1.f);  // clamped at exactly 1
}

TEST_F(StartScreensTest, MainMenuSliderRestoresTimeAndFillsOnce) {
    Time::setTimeScale(0.0001f);
    Object& o = engine.world().create("S");
    Slider& slider = o.add<Slider>();
    // A leftover value the component must discard; the 0.01 bound below leaves room for one frame
    // of filling.
    slider.setValue(0.6f);
    o.add<game::mainmenuslider>().mainSlider = &slider;
    engine.frame(1.f / 60.f);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_LT(slider.value(), 0.01f);
    runFor(engine, 6);
    EXPECT_EQ(slider.value(), 1.f);
}

TEST_F(StartScreensTest, LoadingWithoutItsBarStillSwitches) {
    // fillImag stays null here: the switch must depend on the timer and not on having a bar to
    // draw.
    engine.scenes().add("BarlessLoading", [] { createObject("Loader")->add<game::Loading>(); });
    engine.startWith("BarlessLoading");
    runFor(engine, 1.2);
    EXPECT_EQ(engine.scenes().activeName(), scenes::kMainMenu);
}
