// Screen: the size of the drawing surface and the full-screen switch.
//
// The window loop (or the offscreen renderer) installs a backend; without one the calls report the
// default 1280 x 720 and switching full screen does nothing.
#pragma once

namespace engine {

class ScreenBackend {
  public:
    virtual ~ScreenBackend() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual bool fullScreen() const = 0;
    // Full screen at the desktop resolution, or back to a window of the last windowed size.
    virtual void setFullScreen(bool on) = 0;
    virtual void setResolution(int width, int height, bool fullScreen) = 0;
};

class Screen {
  public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    static int width();
    static int height();
    static bool fullScreen();
    static void setFullScreen(bool on);
    // F5 and F11: full screen at the desktop resolution <-> the window at the size the player had
    // before going full screen (1280 x 720 when the game started in full screen).
    static void toggleFullScreen();
    static void setResolution(int width, int height, bool fullScreen);

    // Not owned; pass null to remove.
    static void setBackend(ScreenBackend* backend);
    static ScreenBackend* backend();
};

}  // namespace engine
