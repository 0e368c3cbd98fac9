#include "engine/render/web_gpu_context.h"

#include <emscripten/html5.h>

#include "engine/render/gl.h"

namespace engine {

std::string GpuContext::description() const {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + " | " + (version ? version : "?");
}

namespace {

// The page's canvas. The browser shows what was drawn when the frame's callback returns, so
// present() has nothing to do. The context is never destroyed: it lives as long as the page, and
// destroying it would also drop every event listener on its canvas (touches, mouse).
class WebGlContext : public GpuContext {
  public:
    WebGlContext(std::string selector, EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle)
        : selector_(std::move(selector)), handle_(handle) {}
    void makeCurrent() override { emscripten_webgl_make_context_current(handle_); }
    void present() override {}
    void drawableSize(int& width, int& height) const override {
        width = height = 0;
        emscripten_get_canvas_element_size(selector_.c_str(), &width, &height);
    }
    bool offscreen() const override { return false; }

  private:
    std::string selector_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle_;
};

}  // namespace

std::unique_ptr<GpuContext> createWebGlContext(const char* selector, std::string* error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The renderer draws into its own framebuffer (with depth) and copies the result onto the
    // canvas, which then needs no depth, alpha or multisampling of its own.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    attributes.failIfMajorPerformanceCaveat = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_create_context(selector, &attributes);
    if (handle <= 0) {
        if (error) *error = "this browser has no WebGL 2 (error " + std::to_string(handle) + ")";
        return nullptr;
    }
    emscripten_webgl_make_context_current(handle);
    return std::make_unique<WebGlContext>(selector, handle);
}

std::unique_ptr<GpuContext> GpuContext::createOffscreen(std::string* error) {
    if (error) *error = "the browser build draws only on its canvas";
    return nullptr;
}

std::unique_ptr<GpuContext> GpuContext::createForWindow(SDL_Window*, bool, std::string* error) {
    if (error) *error = "the browser build has no SDL windows";
    return nullptr;
}

}  // namespace engine
