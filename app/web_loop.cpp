#include "app/web_loop.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/web_input.h"
#include "engine/kits/ads/ad_service.h"
#include "engine/prefs/prefs.h"
#include "engine/render/gl.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/web_gpu_context.h"

namespace app {

namespace {

WebLoopStats stats;

// The canvas as the engine's screen. Its drawing buffer follows the page (CSS size times the
// device's pixel ratio); full screen is the browser's, asked for on the canvas's page.
class CanvasScreen : public engine::ScreenBackend {
  public:
    explicit CanvasScreen(std::string canvas) : canvas_(std::move(canvas)) {}
    int width() const override { return size().first; }
    int height() const override { return size().second; }
    bool fullScreen() const override {
        EmscriptenFullscreenChangeEvent status{};
        return emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isFullscreen;
    }
    void setFullScreen(bool on) override {
        if (on == fullScreen()) return;
        // Browsers allow full screen only from a player's gesture; deferred until the next one.
        if (on)
            emscripten_request_fullscreen(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, EM_TRUE);
        else
            emscripten_exit_fullscreen();
    }
    // The page decides the canvas's size; only the full-screen part applies.
    void setResolution(int, int, bool full) override { setFullScreen(full); }

    // Matches the drawing buffer to the page; true when it changed.
    bool follow() {
        double cssW = 0, cssH = 0;
        emscripten_get_element_css_size(canvas_.c_str(), &cssW, &cssH);
        // Phones report ratios of 3 and more; twice the CSS size is sharp enough and keeps the
        // frame rate (a drawing buffer of 3x would have more than twice the pixels).
        double ratio = std::min(emscripten_get_device_pixel_ratio(), 2.0);
        int w = std::max(1, int(std::lround(cssW * ratio))), h = std::max(1, int(std::lround(cssH * ratio)));
        auto [cw, ch] = size();
        if (w == cw && h == ch) return false;
        emscripten_set_canvas_element_size(canvas_.c_str(), w, h);
        return true;
    }

  private:
    std::pair<int, int> size() const {
        int w = 0, h = 0;
        emscripten_get_canvas_element_size(canvas_.c_str(), &w, &h);
        return {w, h};
    }
    std::string canvas_;
};

// The ad layout works in reference pixels from the top left; input in screen pixels from the bottom left.
bool adTookClick(engine::Vec2 screen) {
    auto* ads = engine::ads::AdService::instance();
    if (!ads) return false;
    int w = std::max(engine::Screen::width(), 1), h = std::max(engine::Screen::height(), 1);
    float rx = screen.x / w * ads->settings().referenceWidth;
    float ry = (h - screen.y) / h * ads->settings().referenceHeight;
    return ads->handleClick(rx, ry);
}

struct Loop {
    engine::Engine* engine = nullptr;
    std::string canvas;
    std::function<void(engine::Engine&, engine::RenderSystem&)> attachRenderer;
    bool contextLost = false;
    float dt = 1.f / 60.f;
    std::unique_ptr<engine::RenderSystem> render;
    std::unique_ptr<CanvasScreen> screen;
    std::unique_ptr<engine::WebInput> input;
    double last = -1.0;
    double owed = 0.0;
    double busyMs = 0.0;
    int busyFrames = 0;  // frames drawn in the current second
    double windowStart = 0.0;
    // Waits for the GPU after each drawn frame, so the measured frame time includes the drawing
    // itself (the page's ?finish, for comparing figures; browsers otherwise draw asynchronously).
    bool finishFrames = false;
};
Loop* loop = nullptr;

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    stats.hidden = e->hidden;
    if (e->hidden) {
        engine::Prefs::flush();
        if (engine::Input* input = engine::Input::instance()) input->releaseAll();
        engine::Log::info("page hidden: the game pauses");
    } else {
        engine::Log::info("page shown: the game goes on");
    }
    if (loop) loop->last = -1.0;  // the clock starts afresh on return
    return EM_FALSE;
}

// A phone's browser may take the GPU away from a page in the background. Nothing is drawn until it
// comes back; then the renderer is made anew on it, and meshes and textures upload themselves again
// (a new renderer starts a new GPU epoch). The game itself goes on stepping meanwhile.
EM_BOOL onContextLost(int, const void*, void*) {
    if (!loop) return EM_FALSE;
    loop->contextLost = true;
    engine::Log::warning("the page lost its WebGL context; drawing waits until it is back");
    return EM_TRUE;  // asks the browser to give it back
}

bool makeRenderer(Loop& l, std::string& why) {
    auto context = engine::createWebGlContext(l.canvas.c_str(), &why);
    if (context) l.render = engine::RenderSystem::createOnScreen(std::move(context), &why);
    if (!l.render) return false;
    if (l.attachRenderer)
        l.attachRenderer(*l.engine, *l.render);
    else
        l.engine->addSystem(l.render.get());
    return true;
}

EM_BOOL onContextRestored(int, const void*, void*) {
    if (!loop) return EM_FALSE;
    Loop& l = *loop;
    if (l.render) {
        l.engine->removeSystem(l.render.get());
        l.render.reset();
    }
    std::string why;
    l.contextLost = !makeRenderer(l, why);
    if (l.contextLost)
        engine::Log::error("the WebGL context came back but cannot be drawn on: ", why);
    else
        engine::Log::info("the WebGL context is back; drawing again");
    return EM_TRUE;
}

void tick() {
    Loop& l = *loop;
    if (stats.hidden) return;
    const double now = emscripten_get_now();
    if (l.screen->follow())
        if (engine::Input* input = engine::Input::instance())
            input->setScreenSize(l.screen->width(), l.screen->height());
    if (l.last < 0) {
        // The first tick (or the first after a pause) steps one frame.
        l.owed = l.dt;
    } else {
        l.owed += (now - l.last) / 1000.0;
    }
    l.last = now;
    constexpr int kMaxCatchUp = 4;
    int steps = std::clamp(int(l.owed / l.dt), 0, kMaxCatchUp);
    if (steps == 0) return;
    l.owed = std::max(0.0, l.owed - steps * double(l.dt));
    if (l.owed > l.dt * kMaxCatchUp) l.owed = 0.0;
    for (int i = 0; i < steps && !l.engine->quitRequested(); ++i) {
        if (l.render) l.render->drawEnabled = !l.contextLost && i == steps - 1;
        l.engine->frame(l.dt);
        ++stats.frames;
    }
    if (!l.render) return;
    if (l.input) stats.touches = l.input->presses();
    if (l.render->drewLastFrame() && l.finishFrames) {
        // Reading a pixel back is the one call every browser makes wait for the drawing.
        unsigned char pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }
    if (l.render->drewLastFrame()) {
        ++stats.drawn;
        if (stats.firstFrameMs < 0) stats.firstFrameMs = emscripten_get_now();
    }
    const double after = emscripten_get_now();
    l.busyMs += after - now;
    if (l.render->drewLastFrame()) ++l.busyFrames;
    if (after - l.windowStart >= 1000.0) {
        stats.frameMs = l.busyFrames ? l.busyMs / l.busyFrames : 0.0;
        l.busyMs = 0.0;
        l.busyFrames = 0;
        l.windowStart = after;
    }
}

}  // namespace

const WebLoopStats& webLoopStats() {
    return stats;
}

bool startWebLoop(engine::Engine& engine, const WebLoopOptions& options, std::string& error) {
    loop = new Loop();  // lives as long as the page
    loop->engine = &engine;
    loop->canvas = options.canvas;
    loop->attachRenderer = options.attachRenderer;
    loop->dt = options.dt > 0.f ? options.dt : 1.f / 60.f;
    loop->screen = std::make_unique<CanvasScreen>(options.canvas);
    loop->screen->follow();
    std::string why;
    engine::Screen::setBackend(loop->screen.get());
    if (!makeRenderer(*loop, why)) {
        error = "cannot draw on the page: " + why;
        return false;
    }
    emscripten_set_webglcontextlost_callback(options.canvas.c_str(), nullptr, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback(options.canvas.c_str(), nullptr, EM_FALSE,
                                                 onContextRestored);
    if (engine::Input* input = engine::Input::instance()) {
        input->setScreenSize(loop->screen->width(), loop->screen->height());
        loop->input = std::make_unique<engine::WebInput>(*input, options.canvas);
        loop->input->takesPress = adTookClick;
        loop->input->takesKey = [](engine::Key) {
            auto* ads = engine::ads::AdService::instance();
            return ads && ads->interstitialShowing() && ads->handleKey();
        };
    }
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    // Every frame's writes are flushed already; this saves what a closing tab's last frame wrote.
    emscripten_set_beforeunload_callback(nullptr, [](int, const void*, void*) -> const char* {
        engine::Prefs::flush();
        return nullptr;
    });
    loop->windowStart = emscripten_get_now();
    loop->finishFrames = EM_ASM_INT({ return Module.snapmireFinishFrames ? 1 : 0; }) != 0;
    emscripten_set_main_loop(tick, 0, EM_FALSE);
    return true;
}

}  // namespace app
