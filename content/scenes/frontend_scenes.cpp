#include "content/scenes/frontend_scenes.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/frontend/loading.h"
#include "game/frontend/mainmenuslider.h"
#include "game/frontend/splash_screen.h"

namespace content {

using namespace engine;

namespace {

// A full-screen canvas with a backdrop colour.
Object* screenCanvas(const char* name, Vec4 backdrop) {
    Object* canvas = createObject(name);
    canvas->add<Canvas>();
    Object* bg = createObject("Backdrop", canvas);
    bg->add<Image>().color = backdrop;
    return canvas;
}

// A horizontal bar: a dark track with a fill image on top.
Image& fillBar(Object* parent, const char* name) {
    Object* track = createObject(name, parent);
    track->add<Image>().color = {0.08f, 0.12f, 0.1f, 1.f};
    Object* fill = createObject("Fill", track);
    Image& image = fill->add<Image>();
    image.color = {0.35f, 0.8f, 0.3f, 1.f};
    image.fillMethod = Image::FillMethod::Horizontal;
    image.setFillAmount(0.f);
    return image;
}

}  // namespace

void buildSplashScene() {
    Object* canvas = screenCanvas("SplashCanvas", {0.05f, 0.2f, 0.12f, 1.f});
    Object* slider = createObject("Progress", canvas);
    Slider& s = slider->add<Slider>();
    slider->add<game::mainmenuslider>().mainSlider = &s;
    createObject("Splash")->add<game::SplashScreen>();
}

void buildLoadingScene() {
    Object* canvas = screenCanvas("LoadingCanvas", {0.04f, 0.1f, 0.16f, 1.f});
    Image& bar = fillBar(canvas, "Bar");
    createObject("Loader")->add<game::Loading>().fillImag = &bar;
}

void buildMainMenuScene() {
    // The menu itself arrives with the menu screens; until then an empty start screen stands in.
    screenCanvas("StartCanvas", {0.05f, 0.2f, 0.12f, 1.f});
}

}  // namespace content
