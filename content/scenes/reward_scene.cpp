// "GAME5": the reward scene. Until the reward screen itself arrives it shows the outcome of the
// level just played and returns to the main menu behind a loading bar.
#include "content/scenes/level_scenes.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/frontend/loading.h"
#include "game/pause_camera/pause_setting.h"

namespace content {

using namespace engine;

void buildRewardScene() {
    Object* canvas = createObject("RewardCanvas");
    canvas->add<Canvas>();
    canvas->add<Image>().color = {0.05f, 0.16f, 0.12f, 1.f};
    Object* title = createObject("Outcome", canvas);
    title->add<UiRect>().pin({0.5f, 0.5f}, {0.f, 60.f}, {900.f, 120.f});
    Text& text = title->add<Text>();
    text.text = game::PauseSetting::winsc ? "Level complete!" : "Level failed";
    text.fontSize = 64.f;
    text.alignment = UiTextAlign::Center;
    text.color = game::PauseSetting::winsc ? Vec4(1.f, 0.82f, 0.2f, 1.f) : Vec4(1.f, 0.4f, 0.35f, 1.f);

    Object* track = createObject("Bar", canvas);
    track->add<UiRect>().pin({0.5f, 0.5f}, {0.f, -80.f}, {600.f, 24.f});
    track->add<Image>().color = {0.08f, 0.12f, 0.1f, 1.f};
    Object* fill = createObject("Fill", track);
    Image& bar = fill->add<Image>();
    bar.color = {0.35f, 0.8f, 0.3f, 1.f};
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.setFillAmount(0.f);
    createObject("Loader")->add<game::Loading>().fillImag = &bar;
}

}  // namespace content
