#include "app/window_loop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "app/headless_loop.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/kits/ads/ad_service.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"

namespace app {

namespace {

using engine::Key;

Key keyOf(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        case SDL_SCANCODE_0:
            return Key::Alpha0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_INSERT:
            return Key::Insert;
        case SDL_SCANCODE_HOME:
            return Key::Home;
        case SDL_SCANCODE_END:
            return Key::End;
        case SDL_SCANCODE_PAGEUP:
            return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return Key::PageDown;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_MINUS:
            return Key::Minus;
        case SDL_SCANCODE_EQUALS:
            return Key::Equals;
        case SDL_SCANCODE_COMMA:
            return Key::Comma;
        case SDL_SCANCODE_PERIOD:
            return Key::Period;
        case SDL_SCANCODE_SLASH:
            return Key::Slash;
        case SDL_SCANCODE_GRAVE:
            return Key::Backquote;
        default:
            return Key::None;
    }
}

Key buttonOf(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return Key::GamepadA;
        case SDL_CONTROLLER_BUTTON_B:
            return Key::GamepadB;
        case SDL_CONTROLLER_BUTTON_X:
            return Key::GamepadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return Key::GamepadY;
        case SDL_CONTROLLER_BUTTON_BACK:
            return Key::GamepadBack;
        case SDL_CONTROLLER_BUTTON_START:
            return Key::GamepadStart;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return Key::GamepadLeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return Key::GamepadRightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return Key::GamepadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return Key::GamepadRightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::GamepadDpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::GamepadDpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::GamepadDpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::GamepadDpadRight;
        default:
            return Key::None;
    }
}

// The window as the engine's screen: its size in pixels and the full-screen switch.
class WindowScreen : public engine::ScreenBackend {
  public:
    explicit WindowScreen(SDL_Window* window) : window_(window) {}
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
            SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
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
    int windowedW_ = engine::Screen::kDefaultWidth, windowedH_ = engine::Screen::kDefaultHeight;
};

// Pumps SDL events into the input service and the ad service.
class EventPump {
  public:
    explicit EventPump(SDL_Window* window, bool f5) : window_(window), f5_(f5) {}
    ~EventPump() {
        for (SDL_GameController* c : controllers_)
            if (c) SDL_GameControllerClose(c);
    }
    bool quit() const { return quit_; }

    void pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            handle(e);
    }

  private:
    // Window points (origin top left) to screen pixels with the origin at the bottom left.
    engine::Vec2 toScreen(float x, float y) const {
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &pw, &ph);
        float sx = static_cast<float>(pw) / std::max(ww, 1), sy = static_cast<float>(ph) / std::max(wh, 1);
        return {x * sx, ph - y * sy};
    }
    // Screen pixels (bottom-left origin) to the ad layout's reference pixels (top-left origin).
    static bool adTookClick(engine::Vec2 screen) {
        auto* ads = engine::ads::AdService::instance();
        if (!ads) return false;
        int w = std::max(engine::Screen::width(), 1), h = std::max(engine::Screen::height(), 1);
        float rx = screen.x / w * ads->settings().referenceWidth;
        float ry = (h - screen.y) / h * ads->settings().referenceHeight;
        return ads->handleClick(rx, ry);
    }
    int fingerSlot(SDL_FingerID id, bool create) {
        for (size_t i = 0; i < fingers_.size(); ++i)
            if (fingerUsed_[i] && fingers_[i] == id) return static_cast<int>(i) + 1;
        if (!create) return -1;
        for (size_t i = 0; i < fingers_.size(); ++i)
            if (!fingerUsed_[i]) {
                fingerUsed_[i] = true;
                fingers_[i] = id;
                return static_cast<int>(i) + 1;  // finger 0 is the mouse
            }
        return -1;
    }

    void handle(const SDL_Event& e) {
        engine::Input* input = engine::Input::instance();
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && input) input->releaseAll();
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && input)
                    input->setScreenSize(engine::Screen::width(), engine::Screen::height());
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;
                bool down = e.type == SDL_KEYDOWN;
                auto* ads = engine::ads::AdService::instance();
                if (down && ads && ads->interstitialShowing() && ads->handleKey()) break;
                if (down && f5_ && e.key.keysym.scancode == SDL_SCANCODE_F5)
                    engine::Screen::toggleFullScreen();
                Key key = keyOf(e.key.keysym.scancode);
                if (input && key != Key::None) input->injectKey(key, down);
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !input) break;
                input->injectMousePosition(
                    toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                input->injectMouseMotion(
                    {static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID || !input) break;
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                engine::Vec2 p = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                if (down && e.button.button == SDL_BUTTON_LEFT && adTookClick(p)) {
                    adSwallowedPress_ = true;
                    break;
                }
                if (!down && e.button.button == SDL_BUTTON_LEFT && adSwallowedPress_) {
                    adSwallowedPress_ = false;
                    break;
                }
                Key button = e.button.button == SDL_BUTTON_LEFT     ? Key::MouseLeft
                             : e.button.button == SDL_BUTTON_RIGHT  ? Key::MouseRight
                             : e.button.button == SDL_BUTTON_MIDDLE ? Key::MouseMiddle
                                                                    : Key::None;
                if (button != Key::None) input->injectMouseButton(button, down, p);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (!input) break;
                int w = std::max(engine::Screen::width(), 1), h = std::max(engine::Screen::height(), 1);
                engine::Vec2 p{e.tfinger.x * w, h - e.tfinger.y * h};
                int slot = fingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (slot < 0) break;
                if (e.type == SDL_FINGERDOWN) {
                    if (adTookClick(p)) {
                        fingerUsed_[slot - 1] = false;
                        break;
                    }
                    input->injectPointer(engine::TouchPhase::Began, p, slot);
                } else if (e.type == SDL_FINGERMOTION) {
                    input->injectPointer(engine::TouchPhase::Moved, p, slot);
                } else {
                    input->injectPointer(engine::TouchPhase::Ended, p, slot);
                    fingerUsed_[slot - 1] = false;
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_IsGameController(e.cdevice.which)) {
                    if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                        controllers_.push_back(c);
                        engine::Log::info("gamepad connected: ", SDL_GameControllerName(c));
                    }
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                for (SDL_GameController*& c : controllers_)
                    if (c && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which) {
                        SDL_GameControllerClose(c);
                        c = nullptr;
                    }
                break;
            case SDL_CONTROLLERAXISMOTION: {
                if (!input) break;
                float v = std::max(-1.f, e.caxis.value / 32767.f);
                using engine::GamepadAxis;
                GamepadAxis axis;
                switch (e.caxis.axis) {
                    case SDL_CONTROLLER_AXIS_LEFTX:
                        axis = GamepadAxis::LeftX;
                        break;
                    case SDL_CONTROLLER_AXIS_LEFTY:
                        axis = GamepadAxis::LeftY;
                        break;
                    case SDL_CONTROLLER_AXIS_RIGHTX:
                        axis = GamepadAxis::RightX;
                        break;
                    case SDL_CONTROLLER_AXIS_RIGHTY:
                        axis = GamepadAxis::RightY;
                        break;
                    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                        axis = GamepadAxis::TriggerLeft;
                        break;
                    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                        axis = GamepadAxis::TriggerRight;
                        break;
                    default:
                        return;
                }
                input->setGamepadAxis(axis, v);
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                Key key = buttonOf(e.cbutton.button);
                if (input && key != Key::None) input->injectKey(key, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            }
            default:
                break;
        }
    }

    SDL_Window* window_;
    bool f5_;
    bool quit_ = false;
    bool adSwallowedPress_ = false;
    std::array<SDL_FingerID, engine::Input::kMaxTouches> fingers_{};
    std::array<bool, engine::Input::kMaxTouches> fingerUsed_{};
    std::vector<SDL_GameController*> controllers_;
};

bool fail(std::string* error, const std::string& why) {
    engine::Log::error(why);
    if (error) *error = why;
    return false;
}

}  // namespace

int runWindowLoop(engine::Engine& engine, const WindowLoopOptions& options, std::string* error) {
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
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options.width, 320), std::max(options.height, 200), flags);
    if (!window) {
        fail(error, std::string("cannot open a window (no display? try --headless): ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        return 1;
    }
    SDL_SetWindowMinimumSize(window, 320, 200);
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
        WindowScreen screen(window);
        engine::Screen::setBackend(&screen);
        if (options.attachRenderer)
            options.attachRenderer(engine, *render);
        else
            engine.addSystem(render.get());
        if (auto* input = engine::Input::instance()) input->setScreenSize(screen.width(), screen.height());

        EventPump events(window, options.f5TogglesFullScreen);
        const float dt = options.dt > 0.f ? options.dt : 1.f / 60.f;
        const uint64_t frequency = SDL_GetPerformanceFrequency();
        uint64_t last = SDL_GetPerformanceCounter();
        double owed = 0.0;
        uint64_t frames = 0;
        // A machine that cannot keep up steps at most this many frames per refresh, then lets the game
        // run slower rather than freeze.
        constexpr int kMaxCatchUp = 4;
        auto done = [&] {
            if (options.frames && frames >= *options.frames) return true;
            if (options.seconds && frames * static_cast<double>(dt) >= *options.seconds) return true;
            return events.quit() || engine.quitRequested() || interrupted();
        };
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
                SDL_Delay(1);
                continue;
            }
            owed = std::max(0.0, owed - steps * static_cast<double>(dt));
            if (owed > dt * kMaxCatchUp) owed = 0.0;
            for (int i = 0; i < steps && !done(); ++i) {
                render->drawEnabled = (i == steps - 1);
                engine.frame(dt);
                ++frames;
            }
            if (render->drewLastFrame()) render->context().present();
        }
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
