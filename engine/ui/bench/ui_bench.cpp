// Cost of the UI each frame: laying out a busy menu and routing a held finger.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/operation_registry.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// The one target that the buttons of the test menu call. DoNotOptimize keeps the otherwise empty
// call from being compiled away.
struct Sink : Component {
    void hit() { benchmark::DoNotOptimize(this); }
};

// `buttons` buttons, each with an image and a text label, on `canvases` canvases.
void buildMenu(Engine& engine, int canvases, int buttons) {
    // Registers the name that addClick binds below: "Sink.hit" has to match the component and
    // operation names given here.
    OperationRegistry::add<Sink>("Sink", {{"hit", &Sink::hit}});
    Object& sink = engine.world().create("Sink");
    sink.add<Sink>();
    for (int c = 0; c < canvases; ++c) {
        Object& root = engine.world().create("Canvas" + std::to_string(c));
        root.add<Canvas>().sortOrder = c;
        // The total is shared out among the canvases: 200 buttons on 4 canvases make 50 on each.
        for (int i = 0; i < buttons / canvases; ++i) {
            Object& b = engine.world().create("Button" + std::to_string(i), &root);
            // Ten columns, then the next row: button 37 gets column 7 and row 3, so (0.75, 0.35).
            // The second % 10 wraps the rows, which would put button 100 back on button 0.
            b.add<UiRect>().pin({(i % 10) / 10.f + 0.05f, (i / 10 % 10) / 10.f + 0.05f}, {0.f, 0.f},
                                {100.f, 50.f});
            b.add<Image>().sprite = "button";
            b.add<Button>().addClick(sink, "Sink.hit");
            Object& label = engine.world().create("Label", &b);
            label.add<Text>().text = "Label " + std::to_string(i);
        }
    }
}

void BM_LayoutMenu(benchmark::State& state) {
    Input input;
    UiSystem ui;
    Engine engine;
    engine.addSystem(&input);
    engine.addSystem(&ui);
    buildMenu(engine, 4, static_cast<int>(state.range(0)));
    // One frame runs before the timed loop, so the cost of the first one is not counted.
    engine.frame(1.f / 60.f);
    for (auto _ : state)
        ui.layout();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The systems are locals here, taken out again while they and the engine still exist.
    engine.removeSystem(&ui);
    engine.removeSystem(&input);
}
BENCHMARK(BM_LayoutMenu)->Arg(50)->Arg(200);

// A whole frame: input, two layouts, a finger dragging the joystick.
void BM_FrameWithHeldJoystick(benchmark::State& state) {
    Input input;
    UiSystem ui;
    Engine engine;
    engine.addSystem(&input);
    engine.addSystem(&ui);
    buildMenu(engine, 2, 40);
    Object& hud = engine.world().create("Hud");
    // Order 10 lies above the menu canvases, which use 0 and 1, so the stick is hit before their
    // buttons.
    hud.add<Canvas>().sortOrder = 10;
    Object& stick = engine.world().create("Stick", &hud);
    stick.add<UiRect>().pin({0.f, 0.f}, {200.f, 200.f}, {200.f, 200.f});
    stick.add<Joystick>();
    input.injectPointer(TouchPhase::Began, {200.f, 200.f}, 1);
    engine.frame(1.f / 60.f);
    float x = 0.f;
    for (auto _ : state) {
        // x climbs by 1 to 101 and then returns to 0, so the held finger moves in each pass.
        x = x > 100.f ? 0.f : x + 1.f;
        input.injectPointer(TouchPhase::Moved, {200.f + x, 210.f}, 1);
        engine.frame(1.f / 60.f);
        benchmark::DoNotOptimize(Input::getAxis("Horizontal"));
    }
    engine.removeSystem(&ui);
    engine.removeSystem(&input);
}
BENCHMARK(BM_FrameWithHeldJoystick);

void BM_FindButton(benchmark::State& state) {
    Input input;
    UiSystem ui;
    Engine engine;
    engine.addSystem(&input);
    engine.addSystem(&ui);
    buildMenu(engine, 4, 200);
    engine.frame(1.f / 60.f);
    // All 200 buttons carry this same binding.
    for (auto _ : state)
        benchmark::DoNotOptimize(ui.findButton("Sink.hit").found);
    engine.removeSystem(&ui);
    engine.removeSystem(&input);
}
BENCHMARK(BM_FindButton);

}  // namespace
}  // namespace engine
