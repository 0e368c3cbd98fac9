// GpuContext: an OpenGL 3.3 core context, either on a window or offscreen.
//
// Offscreen contexts need no display: they use EGL's surfaceless platform (Mesa), falling back to
// SDL's offscreen video driver with EGL. The renderer always draws into its own framebuffer, so
// both kinds behave alike and a frame can be read back at any time.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class GpuContext {
  public:
    virtual ~GpuContext() = default;
    virtual void makeCurrent() = 0;
    // Shows the default framebuffer (window contexts); nothing offscreen. What the default
    // framebuffer holds afterwards is undefined.
    virtual void present() = 0;
    // Shows only this rectangle of the default framebuffer (pixels, x and y from the lower left) and
    // leaves the framebuffer as it was, so a frame that changed in one place is shown by copying that
    // place alone. False when the context cannot; canPresentRect() says so beforehand.
    virtual bool presentRect(int, int, int, int) { return false; }
    virtual bool canPresentRect() const { return false; }
    // The size of the default framebuffer in pixels (0 x 0 offscreen).
    virtual void drawableSize(int& width, int& height) const = 0;
    virtual bool offscreen() const = 0;
    // Renderer and version strings, for the log.
    std::string description() const;

    // Null with `error` filled when no context can be made.
    static std::unique_ptr<GpuContext> createOffscreen(std::string* error);
    // On an SDL window created with SDL_WINDOW_OPENGL. `vsync` asks for a synchronised swap.
    static std::unique_ptr<GpuContext> createForWindow(SDL_Window* window, bool vsync, std::string* error);
};

}  // namespace engine
