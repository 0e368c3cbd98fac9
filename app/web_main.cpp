// snapmire in the browser: the same game on the page's canvas, started from index.html.
//
// The page passes its address's query as the command line (?scene=Game4&fresh → --scene Game4
// --fresh), so the browser test and the benchmarks start where they need to. A few functions are
// exported for the page and the browser test: the running scene, the loop's counters, a preference
// by key and where the walkers of a level are.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/game_app.h"
#include "app/web_loop.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/kits/share/web_share_handler.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/prefs/prefs.h"

namespace {
std::unique_ptr<app::GameApp> game;
std::string scratch;
}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* snapmireScene() {
    scratch = game ? game->engine().scenes().activeName() : std::string();
    return scratch.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* snapmireVersion() {
    return app::versionText();
}

// Counters as one JSON object, for the page's status line and the browser test.
EMSCRIPTEN_KEEPALIVE const char* snapmireStats() {
    const app::WebLoopStats& s = app::webLoopStats();
    char text[256];
    std::snprintf(text, sizeof text,
                  "{\"frames\":%llu,\"drawn\":%llu,\"firstFrameMs\":%.1f,\"frameMs\":%.3f,\"touches\":%llu,"
                  "\"hidden\":%s}",
                  s.frames, s.drawn, s.firstFrameMs, s.frameMs, s.touches, s.hidden ? "true" : "false");
    scratch = text;
    return scratch.c_str();
}

// A virtual axis as the game reads it ("Horizontal", "Vertical", "Mouse X", "Mouse Y").
EMSCRIPTEN_KEEPALIVE float snapmireAxis(const char* name) {
    return engine::Input::getAxis(name);
}

EMSCRIPTEN_KEEPALIVE int snapmirePrefInt(const char* key) {
    return engine::Prefs::getInt(key);
}

EMSCRIPTEN_KEEPALIVE int snapmireHasPref(const char* key) {
    return engine::Prefs::hasKey(key) ? 1 : 0;
}

// For the browser test: whether a navigation mesh is in use, where the player is, and every active object
// with a navigation agent (name, position, agent switched on, standing on the mesh).
EMSCRIPTEN_KEEPALIVE const char* snapmireWalkers() {
    const engine::NavMeshSystem* nav = engine::NavMeshSystem::current();
    char text[160];
    auto add = [&](const char* format, auto... values) {
        std::snprintf(text, sizeof text, format, values...);
        scratch += text;
    };
    auto at = [&](const engine::Object& o) {
        engine::Vec3 p = o.transform().position();
        add("[%.3f,%.3f,%.3f]", p.x, p.y, p.z);
    };
    scratch = "{\"mesh\":";
    scratch += nav && nav->mesh() ? "true" : "false";
    scratch += ",\"player\":";
    engine::World* world = game ? &game->engine().world() : nullptr;
    const engine::Object* player = world ? world->findWithTag("Player") : nullptr;
    if (player)
        at(*player);
    else
        scratch += "null";
    scratch += ",\"walkers\":[";
    bool first = true;
    if (world)
        world->forEachActive([&](engine::Object& o) {
            const engine::NavAgent* agent = o.get<engine::NavAgent>();
            if (!agent) return false;
            scratch += first ? "{\"name\":\"" : ",{\"name\":\"";
            first = false;
            for (char c : o.name())
                if (c == '"' || c == '\\')
                    scratch += '_';
                else if (static_cast<unsigned char>(c) >= 0x20)
                    scratch += c;
            scratch += "\",\"at\":";
            at(o);
            add(",\"enabled\":%s,\"onMesh\":%s}", agent->enabled() ? "true" : "false",
                agent->isOnNavMesh() ? "true" : "false");
            return false;
        });
    scratch += "]}";
    return scratch.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = app::parseOptions(args, error);
    if (!parsed) {
        std::fprintf(stderr, "snapmire: %s\n", error.c_str());
        return 2;
    }
    app::AppOptions options = *parsed;
    options.headless = false;
    engine::ShareService::setHandler(std::make_unique<engine::WebShareHandler>());
    game = std::make_unique<app::GameApp>(options);
    if (!game->init(error) || !game->startFirstScene(error)) {
        std::fprintf(stderr, "snapmire: %s\n", error.c_str());
        return 1;
    }
    engine::Log::info("snapmire ", app::versionText(), " in the browser");
    app::WebLoopOptions loop;
    loop.dt = options.dt;
    loop.attachRenderer = [](engine::Engine&, engine::RenderSystem& r) { game->attachRenderer(r); };
    if (!app::startWebLoop(game->engine(), loop, error)) {
        std::fprintf(stderr, "snapmire: %s\n", error.c_str());
        return 1;
    }
    // The loop runs from the browser's animation frames; the game lives on after main returns.
    return 0;
}
