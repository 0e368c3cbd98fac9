#include "engine/render/gpu_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL2/SDL.h>

#include <cstring>

#include "engine/render/gl.h"

// The GL drivers keep a few allocations for the life of the process; they are not ours to free. Nor is
// the loader's table of the libraries it loaded (the driver is loaded late, when drawing starts).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libgallium\nleak:libEGL_mesa.so\nleak:libGLX_mesa.so\nleak:libLLVM\n"
           "leak:libglapi.so\nleak:libdrm\nleak:libX11.so\nleak:libSDL2\nleak:add_to_global_resize\n";
}

// The leak check at exit reads every thread's thread-local storage as roots. With the driver loaded
// late, the C library's record of that storage can hold a range that is no longer mapped, and the
// check crashes on it (a run that passed then fails). Our code keeps nothing in thread-local storage,
// so the check goes without those roots.
extern "C" const char* __lsan_default_options() {
    return "use_tls=0";
}

namespace engine {

std::string GpuContext::description() const {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + " | " + (version ? version : "?");
}

namespace {

// A context with no surface on Mesa's surfaceless EGL platform: no display, no window system.
class EglSurfacelessContext : public GpuContext {
  public:
    ~EglSurfacelessContext() override {
        if (display_ != EGL_NO_DISPLAY) {
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
            // The display stays initialised: EGL displays are process-wide, and terminating it
            // unloads the driver, which then cannot be told apart from our own code in leak reports.
        }
    }
    bool create(std::string* error) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) return fail(error, "EGL has no eglGetPlatformDisplayEXT");
        display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display_ == EGL_NO_DISPLAY) return fail(error, "no surfaceless EGL display");
        EGLint major = 0, minor = 0;
        if (!eglInitialize(display_, &major, &minor)) {
            display_ = EGL_NO_DISPLAY;
            return fail(error, "eglInitialize failed on the surfaceless platform");
        }
        if (!eglBindAPI(EGL_OPENGL_API)) return fail(error, "EGL cannot bind desktop OpenGL");
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     3,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
        context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (context_ == EGL_NO_CONTEXT) return fail(error, "eglCreateContext (OpenGL 3.3 core) failed");
        if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_))
            return fail(error, "eglMakeCurrent without a surface failed");
        return true;
    }
    void makeCurrent() override { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_); }
    void present() override {}
    void drawableSize(int& width, int& height) const override { width = height = 0; }
    bool offscreen() const override { return true; }

  private:
    static bool fail(std::string* error, const char* what) {
        if (error) *error = what;
        return false;
    }
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
};

void requestCoreProfile() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// A context on an SDL window: the game window, or a hidden window of SDL's offscreen driver.
class SdlContext : public GpuContext {
  public:
    SdlContext(SDL_Window* window, bool ownsWindow, bool ownsVideo)
        : window_(window), ownsWindow_(ownsWindow), ownsVideo_(ownsVideo) {}
    ~SdlContext() override {
        if (context_) SDL_GL_DeleteContext(context_);
        if (ownsWindow_ && window_) SDL_DestroyWindow(window_);
        if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool create(bool vsync, std::string* error) {
        requestCoreProfile();
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            if (error) *error = std::string("SDL_GL_CreateContext failed: ") + SDL_GetError();
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        // Adaptive vsync where the driver has it, plain vsync otherwise.
        if (vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
        if (!vsync) SDL_GL_SetSwapInterval(0);
        if (!ownsWindow_) findCopySubBuffer();
        return true;
    }
    void makeCurrent() override { SDL_GL_MakeCurrent(window_, context_); }
    void present() override {
        if (!ownsWindow_) SDL_GL_SwapWindow(window_);
    }
    bool presentRect(int x, int y, int width, int height) override {
        if (!copySubBuffer_) return false;
        copySubBuffer_(glxDisplay_, glxDrawable_, x, y, width, height);
        return true;
    }
    bool canPresentRect() const override { return copySubBuffer_ != nullptr; }
    void drawableSize(int& width, int& height) const override {
        if (ownsWindow_) {
            width = height = 0;
            return;
        }
        SDL_GL_GetDrawableSize(window_, &width, &height);
    }
    bool offscreen() const override { return ownsWindow_; }

  private:
    // On an X11 window drawn through GLX, GLX_MESA_copy_sub_buffer copies a rectangle of the back
    // buffer to the window without a swap, and the back buffer keeps what it holds. The functions are
    // looked up at run time, so the game needs no GLX library of its own (SDL loads it) and runs the
    // same without them (Wayland, EGL), presenting whole frames.
    void findCopySubBuffer() {
        using GetDisplay = void* (*)();
        using GetDrawable = unsigned long (*)();
        using GetContext = void* (*)();
        using QueryContext = int (*)(void*, void*, int, int*);
        using QueryExtensions = const char* (*)(void*, int);
        constexpr int kGlxScreen = 0x800C;
        auto proc = [](const char* name) { return SDL_GL_GetProcAddress(name); };
        auto getDisplay = reinterpret_cast<GetDisplay>(proc("glXGetCurrentDisplay"));
        auto getDrawable = reinterpret_cast<GetDrawable>(proc("glXGetCurrentDrawable"));
        auto getContext = reinterpret_cast<GetContext>(proc("glXGetCurrentContext"));
        auto queryContext = reinterpret_cast<QueryContext>(proc("glXQueryContext"));
        auto queryExtensions = reinterpret_cast<QueryExtensions>(proc("glXQueryExtensionsString"));
        if (!getDisplay || !getDrawable || !getContext || !queryContext || !queryExtensions) return;
        void* display = getDisplay();
        void* context = getContext();
        const unsigned long drawable = getDrawable();
        if (!display || !context || !drawable) return;  // not GLX
        int screen = 0;
        if (queryContext(display, context, kGlxScreen, &screen) != 0) return;
        const char* extensions = queryExtensions(display, screen);
        if (!extensions || !std::strstr(extensions, "GLX_MESA_copy_sub_buffer")) return;
        copySubBuffer_ = reinterpret_cast<CopySubBuffer>(proc("glXCopySubBufferMESA"));
        glxDisplay_ = display;
        glxDrawable_ = drawable;
    }

    SDL_Window* window_;
    SDL_GLContext context_ = nullptr;
    bool ownsWindow_;
    bool ownsVideo_;
    using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);
    CopySubBuffer copySubBuffer_ = nullptr;
    void* glxDisplay_ = nullptr;
    unsigned long glxDrawable_ = 0;
};

std::unique_ptr<GpuContext> createSdlOffscreen(std::string* error) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (error) *error = "SDL video already runs with another driver";
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("SDL offscreen video driver: ") + SDL_GetError();
        return nullptr;
    }
    requestCoreProfile();
    SDL_Window* window =
        SDL_CreateWindow("snapmire-offscreen", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        if (error) *error = std::string("SDL offscreen window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto context = std::make_unique<SdlContext>(window, true, true);
    if (!context->create(false, error)) return nullptr;
    return context;
}

}  // namespace

std::unique_ptr<GpuContext> GpuContext::createOffscreen(std::string* error) {
    std::string eglError, sdlError;
    auto egl = std::make_unique<EglSurfacelessContext>();
    if (egl->create(&eglError)) return egl;
    egl.reset();
    if (auto sdl = createSdlOffscreen(&sdlError)) return sdl;
    if (error) *error = "no offscreen OpenGL 3.3 context: " + eglError + "; " + sdlError;
    return nullptr;
}

std::unique_ptr<GpuContext> GpuContext::createForWindow(SDL_Window* window, bool vsync, std::string* error) {
    if (!window) {
        if (error) *error = "no window";
        return nullptr;
    }
    auto context = std::make_unique<SdlContext>(window, false, false);
    if (!context->create(vsync, error)) return nullptr;
    return context;
}

}  // namespace engine
