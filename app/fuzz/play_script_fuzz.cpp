// Fuzz target: play scripts. Any text is parsed; a script that parses runs on the real game,
// headless on a fresh in-memory store from the splash, for at most 120 frames. A bad script must
// fail with a message naming its line, never crash, hang or report a sanitizer finding.
//
// The game is set up once (its services synthesise every sound) and each input starts over from
// the splash on a fresh store.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/game_app.h"
#include "app/play_script.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"

namespace {
app::GameApp& game() {
    static app::GameApp* instance = [] {
        app::AppOptions options;
        options.headless = true;
        options.fresh = true;
        auto* g = new app::GameApp(options);
        std::string error;
        if (!g->init(error) || !g->startFirstScene(error)) __builtin_trap();
        engine::Log::setEcho(false);
        return g;
    }();
    return *instance;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = app::PlayScript::parse(source, "fuzz.txt", error);
    if (!script) return 0;
    app::GameApp& g = game();
    engine::Prefs::use(nullptr);
    engine::Time::setTimeScale(1.f);
    if (engine::Input* input = engine::Input::instance()) {
        input->releaseAll();
        input->clearScriptAxes();
    }
    // An input that pressed the quit dialog's yes must not end every input after it.
    g.engine().cancelQuit();
    g.engine().scenes().load(0);
    g.engine().frame(1.f / 60.f);
    engine::Log::clear();
    script->limitFrames(120);
    std::string failure;
    app::ScriptHooks hooks;
    script->run(g.engine(), g.options().dt, hooks, failure);
    return 0;
}
