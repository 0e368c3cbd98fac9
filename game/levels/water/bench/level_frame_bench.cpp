// Cost of a level frame for the director and the level result: the coin text, the volume, the
// low-health warning, the drain and the star display, with the instruction panels of a land scene.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/levels/water/manage.h"
#include "game/outcome/game_point.h"
#include "game/state/pref_keys.h"

using namespace engine;

static void BM_LevelFrameWhilePlaying(benchmark::State& state) {
    resetProcessState();
    Prefs::use(nullptr);
    Prefs::setInt(game::state::keys::kEnv, 1);
    Prefs::setInt(game::state::keys::kLevelNumber, 4);
    Engine engine;
    engine.scenes().add("Level", [] {
        Object* hud = createObject("HUD");
        hud->add<Canvas>();
        auto& d = createObject("Director")->add<game::manage>();
        d.mainSlider = &createObject("Health", hud)->add<Slider>();
        d.CoinsText_ = &createObject("Coins", hud)->add<Text>();
        d.Targets_ = &createObject("Target", hud)->add<Text>();
        d.croc = createObject("LowHealth", hud);
        for (int i = 0; i < 30; ++i)
            d.instructions.push_back(createObject("Panel", hud));
        auto book = std::make_shared<game::state::LevelBook>();
        game::state::EnvironmentLevels beach{1, "", {}};
        for (int i = 0; i < 10; ++i) {
            game::state::LevelRecord r;
            r.level = i + 1;
            r.panel = i;
            r.start = game::state::RigStart{{100.f, 5.3f, 100.f}, 90.f};
            r.target = "1 - In This Level You Have To Eat {killing} Number of Men..!";
            beach.levels.push_back(r);
        }
        book->environments.push_back(beach);
        d.levelBook = book;
        auto& r = createObject("Result")->add<game::GamePoint>();
        r.star1 = &createObject("S1", hud)->add<Image>();
        r.star2 = &createObject("S2", hud)->add<Image>();
        r.star3 = &createObject("S3", hud)->add<Image>();
    });
    engine.startWith("Level");
    engine.frame(1.f / 60.f);
    game::manage::manageobject.get()->instremove();
    for (auto _ : state) {
        // Keep the bar in its draining range so every rule runs each frame.
        if (Slider* bar = game::manage::manageobject.get()->mainSlider.get(); bar->value() < 0.3f)
            bar->setValue(1.f);
        engine.frame(1.f / 60.f);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelFrameWhilePlaying);
