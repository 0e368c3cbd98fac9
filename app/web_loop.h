// The browser's frame loop: the game on the page's canvas, stepped at a fixed frame time from the
// browser's animation frames, with the page's events fed to the input service.
//
// Like the desktop window loop, the simulation always steps with the fixed frame time and draws
// once per animation frame after as many steps as real time owes. While the tab is hidden nothing
// steps (browsers stop animation frames there anyway), the preferences are flushed, and on return
// the clock starts afresh, so a hidden tab is a pause and never a burst of catch-up frames.
#pragma once

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/engine_system.h"

namespace engine {
class RenderSystem;
}

namespace app {

struct WebLoopOptions {
    std::string canvas = "#canvas";
    float dt = 1.f / 60.f;
    std::function<void(engine::Engine&, engine::RenderSystem&)> attachRenderer;
};

// Makes the WebGL 2 renderer and starts the loop; returns at once (the browser calls the loop from
// then on). False, with the reason in `error`, when the page has no WebGL 2.
bool startWebLoop(engine::Engine& engine, const WebLoopOptions& options, std::string& error);

// What the page and the browser test can read (window.snapmire in index.html mirrors it).
struct WebLoopStats {
    unsigned long long frames = 0;   // simulation frames stepped
    unsigned long long drawn = 0;    // frames drawn
    double firstFrameMs = -1.0;      // page time when the first frame was drawn
    double frameMs = 0.0;            // mean work (steps and drawing) per drawn frame over the last second
    unsigned long long touches = 0;  // presses handed to the game (fingers down, left clicks)
    bool hidden = false;
};
const WebLoopStats& webLoopStats();

}  // namespace app
