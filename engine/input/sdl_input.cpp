/*
 * Translates SDL events into injections on the Input service. handle switches on the event type,
 * maps SDL's codes to Key or GamepadAxis, converts positions to bottom-left pixels and calls the
 * matching inject or set method. Between events it keeps the open controllers and a map from SDL
 * finger ids to small touch ids; a lost focus clears the map along with the held input.
 */
#include "engine/input/sdl_input.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace engine {

// The handles are kept as void* and owned here from the added event until removal or destruction.
SdlInput::~SdlInput() {
    for (void* c : controllers_)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
}

// The three ranges rely on both SDL's scancodes and Key listing these keys in the same unbroken
// order: D is 3 after A in each, so it maps to Key::A + 3.
Key SdlInput::keyForScancode(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (scancode - SDL_SCANCODE_A));
    // Zero is left to the switch because SDL places it after 9, while Key has Alpha0 before
    // Alpha1.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (scancode - SDL_SCANCODE_1));
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (scancode - SDL_SCANCODE_F1));
    switch (scancode) {
        case SDL_SCANCODE_0:
            return Key::Alpha0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        // Both enter keys share one Key, so the game cannot tell them apart.
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;  // the phone's back button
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
        // handle injects nothing for None, so unmapped keys have no effect.
        default:
            return Key::None;
    }
}

Key SdlInput::keyForControllerButton(int button) {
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

Vec2 SdlInput::toScreen(float windowX, float windowY) const {
    // Scaling comes before the flip because the screen height is already in pixels. With a scale
    // of 2 and a height of 1440, window point (100, 50) becomes (200, 1340).
    return {windowX * pixelScale_, static_cast<float>(Input::screenHeight()) - windowY * pixelScale_};
}

// Gives an SDL finger a small id that stays the same while it is down. Ids start at 1 because 0 is
// kMouseFinger. With `create` false, an unknown finger gives -1.
int SdlInput::fingerFor(int64_t sdlFinger, bool create) {
    for (const auto& [sdl, id] : fingers_)
        if (sdl == sdlFinger) return id;
    if (!create) return -1;
    // The smallest id from 1 that no finger holds now.
    int id = 1;
    // With ids 1 and 3 in use, the next finger gets 2.
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; }))
        ++id;
    fingers_.emplace_back(sdlFinger, id);
    return id;
}

// True means the event was of a kind handled here, even if it injected nothing; false leaves it to
// the caller.
bool SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is not a new press, so it is used up here and never reaches the queue or
            // a recording.
            if (e.key.repeat) return true;
            Key key = keyForScancode(e.key.keysym.scancode);
            if (key != Key::None) input_.injectKey(key, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL can synthesize mouse events from touches. Passing them on would show one finger
            // as two touches, its own and kMouseFinger.
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // a finger, already seen as a touch
            Key key = e.button.button == SDL_BUTTON_LEFT     ? Key::MouseLeft
                      : e.button.button == SDL_BUTTON_RIGHT  ? Key::MouseRight
                      : e.button.button == SDL_BUTTON_MIDDLE ? Key::MouseMiddle
                                                             : Key::None;
            // Extra mouse buttons have no Key and are used up without effect.
            if (key != Key::None)
                input_.injectMouseButton(
                    key, e.type == SDL_MOUSEBUTTONDOWN,
                    toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            input_.injectMousePosition(
                toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            // Sent besides the position because the look axes use relative motion. As a difference
            // it needs only the scale and the sign flip for y, not the screen height.
            input_.injectMouseMotion({e.motion.xrel * pixelScale_, -e.motion.yrel * pixelScale_});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            Vec2 p{e.tfinger.x * static_cast<float>(Input::screenWidth()),
                   (1.f - e.tfinger.y) * static_cast<float>(Input::screenHeight())};
            // Only a finger going down may claim an id. Motion or a lift from a finger not in the
            // map, such as one still touching when focus was lost, is ignored.
            int id = fingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return true;
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            input_.injectPointer(phase, p, id);
            // The id is freed after the lift has been injected with it. A new finger may take it
            // before the next frame; Input then holds back its Began until the lift has been
            // shown.
            if (e.type == SDL_FINGERUP)
                std::erase_if(fingers_, [&](const auto& f) { return f.first == e.tfinger.fingerId; });
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, as SDL_GameControllerOpen expects; a controller that
            // fails to open is not stored.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) controllers_.push_back(c);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (size_t i = 0; i < controllers_.size(); ++i) {
                auto* c = static_cast<SDL_GameController*>(controllers_[i]);
                // For a removal `which` is the joystick instance id instead, so it is compared
                // with the id of each open controller.
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which) {
                    SDL_GameControllerClose(c);
                    controllers_.erase(controllers_.begin() + static_cast<long>(i));
                    break;
                }
            }
            // Axis values hold until changed, and an unplugged stick sends no return to center, so
            // without this the game would keep steering. All controllers share these axes, so
            // another one's values also reset until it next reports.
            for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a)
                input_.setGamepadAxis(static_cast<GamepadAxis>(a), 0.f);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            // SDL's range is -32768 to 32767, so the lowest value divides to slightly below -1 and
            // needs the clamp.
            float v = std::clamp(e.caxis.value / 32767.f, -1.f, 1.f);
            // Set by each case that reaches the call below; the default returns first.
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
                    return true;
            }
            input_.setGamepadAxis(axis, v);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Key key = keyForControllerButton(e.cbutton.button);
            // Buttons of all open controllers feed the same Key values.
            if (key != Key::None) input_.injectKey(key, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input_.releaseAll();
                // Input cancels these touches itself, so their ids can be given out again.
                fingers_.clear();
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The event carries the size in window units, and Input wants pixels: 800 x 600 at
                // a scale of 2 is stored as 1600 x 1200. toScreen and the finger positions use the
                // new size from the next event on.
                input_.setScreenSize(static_cast<int>(e.window.data1 * pixelScale_),
                                     static_cast<int>(e.window.data2 * pixelScale_));
                return true;
            }
            // Other window events are not input and go back to the caller.
            return false;
        default:
            return false;
    }
}

}  // namespace engine
