// The desktop window loop: an SDL window with the renderer on it, the platform's events fed to the
// input service, and the engine stepped at a fixed frame time.
//
// The simulation always steps with the fixed frame time, exactly as the headless loop does, so a
// seeded run gives the same game in a window and without one. The display follows vsync: each
// refresh draws once, after as many fixed steps as real time owes (a slow machine catches up by
// stepping without drawing, up to a limit, instead of slowing the game down).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/engine_system.h"

namespace engine {
class RenderSystem;
}

namespace app {

struct WindowLoopOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;  // full screen at the desktop resolution
    bool vsync = true;
    float dt = 1.f / 60.f;           // the fixed simulation step
    std::optional<uint64_t> frames;  // stop after this many simulation frames
    std::optional<double> seconds;   // or after this much simulated (unscaled) time
    std::string screenshot;          // PNG of the last frame, written when the loop ends
    std::string title = "Snapmire";
    // The window's class (X11) and application id (Wayland): the desktop entry's id, so the desktop
    // shows the entry's name and icon for the window (the entry's StartupWMClass is the same).
    std::string appId = "io.snapmire.Snapmire";
    // Shrinks the window, keeping its shape, until it fits the screen's usable area with its title
    // bar (off when the player asked for a size).
    bool fitToScreen = true;
    // F5 and F11 switch between full screen and the window at the size it had. Turn off once a
    // game component handles the keys itself through the Screen operations, so they do not
    // toggle twice.
    bool f5TogglesFullScreen = true;
    // Off for a replay: the window's own keys, mouse, touches, gamepad and clicks on ads do not
    // reach the game (closing the window still ends the loop).
    bool windowInput = true;
    // How the renderer joins the engine's systems (default: engine.addSystem). The app uses it to
    // place the renderer before the preference flush and to connect its overlays and screen capture.
    std::function<void(engine::Engine&, engine::RenderSystem&)> attachRenderer;
    std::function<void(engine::Engine&, engine::RenderSystem&)> detachRenderer;
    // Called before each simulation step (the autoplay bot decides there); returning false ends
    // the loop.
    std::function<bool()> beforeFrame;
};

// Runs until the window is closed, the game quits, Ctrl-C, or a stop condition. Returns 0, or 1 when
// no window or GPU context could be made (with the reason in `error` and the log).
int runWindowLoop(engine::Engine& engine, const WindowLoopOptions& options, std::string* error = nullptr);

}  // namespace app
