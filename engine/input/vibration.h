// Vibration: a short buzz of the device the player holds: the phone's vibration in the browser
// build, a gamepad's rumble on the desktop. Headless (no window, no gamepad) a pulse does nothing
// but is counted, so tests can see that one was asked for.
//
//   Vibration::pulse(0.6f, 0.12f);  // 60 % strength for 120 ms
#pragma once

namespace engine {

class Vibration {
  public:
    // Asks for a buzz of `strength` (0..1) lasting `seconds`; non-finite or non-positive values
    // ask for nothing.
    static void pulse(float strength, float seconds);
    // Pulses asked for since the process started (or the last process reset), and the last one.
    static int pulseCount();
    static float lastStrength();
    static float lastSeconds();
};

// The platform's buzz (sdl_vibration.cpp on the desktop, web_vibration.cpp in the browser).
void platformVibrate(float strength, float seconds);

}  // namespace engine
