#include "app/window_loop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/headless_loop.h"
#include "app/replay/session_recorder.h"
#include "app/window_fit.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/kits/ads/ad_service.h"
#include "engine/kits/app_services/url_opener.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "game/frontend/full_screen_option.h"

namespace app {

namespace {

// The window as the engine's screen: its size in pixels and the full-screen switch.
class WindowScreen : public engine::ScreenBackend {
  public:
    // `width` x `height`: the window to come back to when the game started in full screen.
    WindowScreen(SDL_Window* window, int width, int height)
        : window_(window), windowedW_(std::max(width, 320)), windowedH_(std::max(height, 200)) {}
    int width() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return w;
    }
    int height() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return h;
    }
    bool fullScreen() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }
    void setFullScreen(bool on) override {
        if (on == fullScreen()) return;
        if (on) {
            // The size must be read before the switch; afterwards SDL would report the full-screen
            // size and there would be nothing to come back to.
            SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            // Full screen is left first, so that the size and position below apply to an ordinary
            // window.
            SDL_SetWindowFullscreen(window_, 0);
            SDL_SetWindowSize(window_, windowedW_, windowedH_);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
    void setResolution(int width, int height, bool full) override {
        windowedW_ = std::max(width, 320);
        windowedH_ = std::max(height, 200);
        if (full) {
            setFullScreen(true);
            return;
        }
        if (fullScreen()) SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, windowedW_, windowedH_);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }

  private:
    SDL_Window* window_;
    // Size to restore on leaving full screen, in window points rather than drawable pixels; the
    // two differ on high-density screens.
    int windowedW_, windowedH_;
};

// Pumps SDL events into the input service, after the window's own keys (F5, F11) and the ad service
// (an ad on screen takes the clicks that land on it, and a key or a gamepad button closes a
// full-screen one).
class EventPump {
  public:
    EventPump(SDL_Window* window, bool f5, bool feedInput) : window_(window), f5_(f5), feedInput_(feedInput) {
        if (engine::Input* input = engine::Input::instance(); input && feedInput) {
            bridge_ = std::make_unique<engine::SdlInput>(*input);
            updatePixelScale();
        }
    }
    bool quit() const { return quit_; }
    // True once after the window was shown, uncovered, resized or otherwise changed: its next frame
    // is drawn even when the game shows nothing new.
    bool takeWindowChange() {
        const bool changed = windowChanged_;
        windowChanged_ = false;
        return changed;
    }

    void pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            handle(e);
    }

  private:
    // The ad layout works in reference pixels from the top left; input in screen pixels from the
    // bottom left.
    static bool adTookClick(engine::Vec2 screen) {
        auto* ads = engine::ads::AdService::instance();
        if (!ads) return false;
        int w = std::max(engine::Screen::width(), 1), h = std::max(engine::Screen::height(), 1);
        // Scales by the fraction of the screen: x 640 of 1280 is half the reference width. For y
        // the origin flips as well: 180 from the bottom of 720 gives (720 - 180) / 720, three
        // quarters of the way down.
        float rx = screen.x / w * ads->settings().referenceWidth;
        float ry = (h - screen.y) / h * ads->settings().referenceHeight;
        // Recorded before the ad decides, so a click that misses the ad is in the recording too.
        // Reference pixels keep it independent of the window's size.
        recordAction(RecordedEvent::at(RecordedEvent::Kind::AdClick, rx, ry));
        return ads->handleClick(rx, ry);
    }
    // Drawable pixels per window point (above 1 on high-density screens).
    float pixelScale() const {
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &pw, &ph);
        // An 800-point window with a 1600-pixel drawable gives 2. Only the width is compared; the
        // one factor serves both axes.
        return static_cast<float>(pw) / std::max(ww, 1);
    }
    engine::Vec2 mouseToScreen(int x, int y) const {
        float scale = pixelScale();
        // With scale 2 and a screen 1200 pixels high, a mouse y of 100 points from the top becomes
        // 1200 - 200 = 1000 from the bottom.
        return {x * scale, engine::Screen::height() - y * scale};
    }
    // Needs a bridge: the constructor calls it just after making one, and the event handler checks
    // first.
    void updatePixelScale() { bridge_->setPixelScale(pixelScale()); }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                return;
            case SDL_WINDOWEVENT:
                windowChanged_ = true;
                break;
            default:
                break;
        }
        if (!feedInput_) return;
        switch (e.type) {
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && bridge_) updatePixelScale();
                break;
            case SDL_KEYDOWN: {
                if (e.key.repeat) return;
                auto* ads = engine::ads::AdService::instance();
                if (ads && ads->interstitialShowing()) {
                    recordAction(RecordedEvent::of(RecordedEvent::Kind::AdKey));
                    if (ads->handleKey()) return;
                }
                // F11 always; F5 unless the scene has its own full-screen option, which handles F5.
                if (f5_ &&
                    (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
                     (e.key.keysym.scancode == SDL_SCANCODE_F5 && game::FullScreenOption::liveCount() == 0)))
                    engine::Screen::toggleFullScreen();
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN: {
                // A gamepad button closes a full-screen ad as a key does.
                auto* ads = engine::ads::AdService::instance();
                if (ads && ads->interstitialShowing()) {
                    recordAction(RecordedEvent::of(RecordedEvent::Kind::AdKey));
                    if (ads->handleKey()) return;
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                    adTookClick(mouseToScreen(e.button.x, e.button.y))) {
                    adSwallowedPress_ = true;
                    return;
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && adSwallowedPress_) {
                    adSwallowedPress_ = false;
                    return;
                }
                break;
            case SDL_FINGERDOWN: {
                int w = std::max(engine::Screen::width(), 1), h = std::max(engine::Screen::height(), 1);
                if (adTookClick({e.tfinger.x * w, h - e.tfinger.y * h})) {
                    swallowedFingers_.push_back(e.tfinger.fingerId);
                    return;
                }
                break;
            }
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                auto it = std::find(swallowedFingers_.begin(), swallowedFingers_.end(), e.tfinger.fingerId);
                if (it == swallowedFingers_.end()) break;
                if (e.type == SDL_FINGERUP) swallowedFingers_.erase(it);
                return;
            }
            default:
                break;
        }
        if (bridge_) bridge_->handle(e);
    }

    SDL_Window* window_;
    bool f5_;
    bool feedInput_;
    bool quit_ = false;
    bool windowChanged_ = false;
    bool adSwallowedPress_ = false;
    std::vector<SDL_FingerID> swallowedFingers_;
    std::unique_ptr<engine::SdlInput> bridge_;
};

// Logs the reason and, when the caller passed a place for it, stores it there.
bool fail(std::string* error, const std::string& why) {
    engine::Log::error(why);
    if (error) *error = why;
    return false;
}

// Where the window goes on its display: the wanted size, made smaller to fit the usable area with
// the window's frame, and centred there frame and all. The frame is known only once the window
// manager has framed the window; before that a title bar of `kTitleBarGuess` is assumed.
struct Placement {
    WindowSize size;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
};
Placement placeOnScreen(SDL_Window* window, const WindowLoopOptions& options) {
    constexpr int kTitleBarGuess = 40;
    Placement place;
    place.size = {std::max(options.width, 320), std::max(options.height, 200)};
    SDL_Rect usable{};
    const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return place;
    WindowFrame frame;
    if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0 ||
        frame.top + frame.left + frame.bottom + frame.right == 0)
        frame = WindowFrame{0, 0, kTitleBarGuess, 0};
    place.size = fitWindow(place.size, usable.w, usable.h, frame);
    place.x = usable.x + std::max(0, usable.w - place.size.width - frame.left - frame.right) / 2 + frame.left;
    place.y = usable.y + std::max(0, usable.h - place.size.height - frame.top - frame.bottom) / 2 + frame.top;
    return place;
}

}  // namespace

int runWindowLoop(engine::Engine& engine, const WindowLoopOptions& options, std::string* error) {
    // SDL reads the class and id from the environment when video starts; a player's own setting wins.
    if (!options.appId.empty()) {
        setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
    }
    SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        fail(error, std::string("cannot open a window (no display? try --headless): ") + SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const bool fit = options.fitToScreen && !options.fullscreen;
    // A window to be fitted is made hidden and shown at its size, so it never flashes too large.
    if (fit) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options.width, 320), std::max(options.height, 200), flags);
    if (!window) {
        fail(error, std::string("cannot open a window (no display? try --headless): ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        return 1;
    }
    SDL_SetWindowMinimumSize(window, 320, 200);
    WindowSize size{std::max(options.width, 320), std::max(options.height, 200)};
    if (fit) {
        Placement place = placeOnScreen(window, options);
        SDL_SetWindowSize(window, place.size.width, place.size.height);
        SDL_SetWindowPosition(window, place.x, place.y);
        SDL_ShowWindow(window);
        // Framed now: with the real frame the window may need to shrink a little more or move.
        SDL_PumpEvents();
        const Placement framed = placeOnScreen(window, options);
        if (framed.size.width < place.size.width) place.size = framed.size;
        SDL_SetWindowSize(window, place.size.width, place.size.height);
        SDL_SetWindowPosition(window, framed.x, framed.y);
        size = place.size;
        if (size.width != options.width || size.height != options.height)
            engine::Log::info("window: ", size.width, " x ", size.height, " to fit the screen");
    }
    int result = 0;
    {
        std::string why;
        std::unique_ptr<engine::RenderSystem> render =
            engine::RenderSystem::createForWindow(window, options.vsync, &why);
        if (!render) {
            fail(error, "cannot draw in the window: " + why);
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
            return 1;
        }
        WindowScreen screen(window, size.width, size.height);
        engine::Screen::setBackend(&screen);
        // A player at a window: the store and share links open in the desktop's browser.
        engine::UrlOpener::useSystemOpener();
        if (options.attachRenderer)
            options.attachRenderer(engine, *render);
        else
            engine.addSystem(render.get());
        if (auto* input = engine::Input::instance()) input->setScreenSize(screen.width(), screen.height());

        EventPump events(window, options.f5TogglesFullScreen, options.windowInput);
        const float dt = options.dt > 0.f ? options.dt : 1.f / 60.f;
        const uint64_t frequency = SDL_GetPerformanceFrequency();
        uint64_t last = SDL_GetPerformanceCounter();
        double owed = 0.0;
        uint64_t frames = 0;
        // A machine that cannot keep up steps at most this many frames per refresh, then lets the game
        // run slower rather than freeze.
        constexpr int kMaxCatchUp = 4;
        bool stopped = false;  // the before-frame hook asked to stop
        auto done = [&] {
            if (options.frames && frames >= *options.frames) return true;
            if (options.seconds && frames * static_cast<double>(dt) >= *options.seconds) return true;
            return stopped || events.quit() || engine.quitRequested() || interrupted();
        };
        const uint64_t started = SDL_GetPerformanceCounter();
        uint64_t drawn = 0;
        double busySeconds = 0.0;  // stepping, drawing and presenting, without the waits
        while (!done()) {
            events.pump();
            if (events.quit()) break;
            uint64_t now = SDL_GetPerformanceCounter();
            owed += static_cast<double>(now - last) / static_cast<double>(frequency);
            last = now;
            // A run stopped by frame count steps one frame per refresh, the same on every display;
            // otherwise real time decides how many fixed steps are due.
            int steps = options.frames ? 1 : std::clamp(static_cast<int>(owed / dt), 0, kMaxCatchUp);
            if (steps == 0) {
                // Sleep until the next fixed step is due or an event comes, whichever is first: a
                // still screen costs next to nothing between its steps.
                const double wait = (static_cast<double>(dt) - owed) * 1000.0;
                SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(wait)));
                continue;
            }
            if (events.takeWindowChange()) render->requestRedraw();
            owed = std::max(0.0, owed - steps * static_cast<double>(dt));
            if (owed > dt * kMaxCatchUp) owed = 0.0;
            for (int i = 0; i < steps && !done(); ++i) {
                if (options.beforeFrame && !options.beforeFrame()) {
                    stopped = true;
                    break;
                }
                render->drawEnabled = (i == steps - 1);
                engine.frame(dt);
                ++frames;
            }
            if (render->drewLastFrame()) {
                // The present waits for the drawing to finish (and for the display): it is part of the
                // frame's drawing.
                const uint64_t before = SDL_GetPerformanceCounter();
                render->present();
                engine.time().drawSeconds += static_cast<double>(SDL_GetPerformanceCounter() - before) /
                                             static_cast<double>(frequency);
                ++drawn;
            }
            busySeconds +=
                static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
        }
        const double wall =
            static_cast<double>(SDL_GetPerformanceCounter() - started) / static_cast<double>(frequency);
        if (drawn > 0)
            engine::Log::info("window: ", frames, " frames, ", drawn, " drawn in ", wall, " s; ",
                              busySeconds * 1000.0 / static_cast<double>(drawn), " ms of work a drawn frame");
        if (!options.screenshot.empty() && !render->saveScreenshot(options.screenshot)) {
            if (error) *error = "cannot write the screenshot '" + options.screenshot + "'";
            result = 1;
        }
        if (options.detachRenderer)
            options.detachRenderer(engine, *render);
        else
            engine.removeSystem(render.get());
        engine::Screen::setBackend(nullptr);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    return result;
}

}  // namespace app
