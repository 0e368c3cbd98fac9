/*
 * Builds the splash, the loading screen and the main menu. The first two are put together here
 * from a full-screen canvas, centred captions and a progress bar, and the bar is then handed to
 * the game component that works with it, so it has to be built first. The main menu instead goes
 * through buildFromData, with one function that reads its records and another that builds from
 * them.
 */
#include "content/scenes/frontend_scenes.h"

#include <utility>

#include "content/scenes/ad_content.h"
#include "content/scenes/level_parts.h"
#include "content/scenes/level_records.h"
#include "content/scenes/main_menu_scene.h"
#include "content/scenes/menu_data.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/ads/ad_triggers.h"
#include "game/frontend/loading.h"
#include "game/frontend/mainmenuslider.h"
#include "game/frontend/splash_screen.h"
#include "game/state/scene_names.h"

namespace content {

using namespace engine;

namespace {

constexpr Vec4 kSwampGreen{0.05f, 0.2f, 0.12f, 1.f};
constexpr Vec4 kDeepBlue{0.04f, 0.1f, 0.16f, 1.f};
// The splash slider and the loading bar share these two colours, so a change shows on both
// screens.
constexpr Vec4 kTrack{0.08f, 0.12f, 0.1f, 1.f};
constexpr Vec4 kFill{0.35f, 0.8f, 0.3f, 1.f};
constexpr Vec4 kCream{0.95f, 0.92f, 0.8f, 1.f};

// A full-screen canvas with a backdrop colour.
Object* screenCanvas(const char* name, Vec4 backdrop) {
    Object* canvas = createObject(name);
    canvas->add<Canvas>();
    Object* bg = createObject("Backdrop", canvas);
    bg->add<UiRect>().stretch();
    bg->add<Image>().color = backdrop;
    return canvas;
}

// `at` is the offset from the middle of the parent, with y upwards: the splash title at 80 stands
// above the tagline at -40.
Object* label(Object* parent, const char* name, const char* text, Vec2 at, Vec2 size, float fontSize) {
    Object* o = createObject(name, parent);
    o->add<UiRect>().pin({0.5f, 0.5f}, at, size);
    Text& t = o->add<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = kCream;
    t.alignment = UiTextAlign::Center;
    return o;
}

// A bar near the bottom of the screen: a dark track under a horizontal fill.
Object* barTrack(Object* parent, const char* name) {
    Object* track = createObject(name, parent);
    track->add<UiRect>().pin({0.5f, 0.f}, {0.f, 120.f}, {720.f, 36.f});
    Image& bg = track->add<Image>();
    bg.color = kTrack;
    bg.cornerRadius = 10.f;
    return track;
}

// The inset of 4 on each side leaves a fill of 712 by 28 inside the 720 by 36 track, so the track
// shows as a rim. It starts empty, and the returned image is what the caller gives to its driver.
Image& fillImage(Object* track) {
    Object* fill = createObject("Fill", track);
    fill->add<UiRect>().stretch(4.f, 4.f, 4.f, 4.f);
    Image& image = fill->add<Image>();
    image.color = kFill;
    image.cornerRadius = 7.f;
    image.fillMethod = Image::FillMethod::Horizontal;
    image.setFillAmount(0.f);
    return image;
}

}  // namespace

void buildSplashScene() {
    Object* canvas = screenCanvas("SplashCanvas", kSwampGreen);
    label(canvas, "Title", "SNAPMIRE", {0.f, 80.f}, {900.f, 140.f}, 120.f);
    label(canvas, "Tagline", "Eat. Snap. Survive.", {0.f, -40.f}, {900.f, 60.f}, 40.f);
    Object* progress = createObject("Progress", canvas);
    // The same place and size as barTrack() gives the loading bar; the two are set apart, so
    // moving one leaves the other where it is.
    progress->add<UiRect>().pin({0.5f, 0.f}, {0.f, 120.f}, {720.f, 36.f});
    Slider& slider = progress->add<Slider>();
    slider.backgroundColor = kTrack;
    slider.fillColor = kFill;
    createObject("SliderDriver")->add<game::mainmenuslider>().mainSlider = &slider;
    createObject("Splash")->add<game::SplashScreen>();
    // The ad manager starts with the app and stays for the whole run.
    addAdsManager();
}

void buildLoadingScene() {
    Object* canvas = screenCanvas("LoadingCanvas", kDeepBlue);
    label(canvas, "Caption", "Loading...", {0.f, -170.f}, {600.f, 60.f}, 44.f);
    Image& bar = fillImage(barTrack(canvas, "Bar"));
    createObject("Loader")->add<game::Loading>().fillImag = &bar;
    // A full-screen ad over the loading screen.
    canvas->add<game::LoadingInterstitial>();
}

void buildMainMenuScene() {
    level::buildFromData(
        game::state::scenes::kMainMenu,
        [] {
            level::installLevelCounts();  // the level selection has as many buttons as the files hold
            // Both records are read before buildMainMenu receives them, so an error in either
            // comes up before it makes its first object.
            return std::make_pair(menu::readMenuData(), menu::readStoreData());
        },
        [](const std::pair<menu::MenuData, menu::StoreData>& d) { buildMainMenu(d.first, d.second); });
}

}  // namespace content
