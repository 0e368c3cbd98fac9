#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/image/png.h"
#include "engine/render/camera.h"
#include "engine/render/canvas_drawer.h"
#include "engine/render/frame_target.h"
#include "engine/render/gl.h"
#include "engine/render/gpu_epoch.h"
#include "engine/render/gpu_timer.h"
#include "engine/render/overdraw_counter.h"
#include "engine/render/pass_timer.h"
#include "engine/render/render_queue.h"
#include "engine/render/render_settings.h"
#include "engine/render/scene_drawer.h"
#include "engine/render/screen.h"
#include "engine/render/sky_drawer.h"
#include "engine/render/view_caches.h"
#include "engine/render/view_scaler.h"
#include "engine/render/view_stretch.h"
#include "engine/ui/dev_gui.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
RenderSystem* currentRenderSystem = nullptr;
}  // namespace

// A frame goes through these in turn: each camera's view is collected into the queue, its batches
// submitted by the scene drawer with the sky drawn between the opaque and the transparent ones, into
// the frame's buffers (or a camera's kept view); then the UI goes on top.
struct RenderSystem::Stages {
    FrameTarget target;
    FrameTarget held;  // the 3D view kept while the game is paused
    FrameTarget view;  // the 3D view drawn below the frame's size, before it is stretched over it
    ViewScaler scaler;
    GpuTimer frameTimer;  // the drawing of a frame, view to UI
    ViewStretch stretch;
    ViewCaches viewCaches;
    RenderQueue queue;
    SceneDrawer scene;
    SkyDrawer sky;
    PassTimer passes;
    OverdrawCounter overdraw;
};

// Without a window the screen is the offscreen frame: Screen reports its size and a resolution
// change resizes it; full screen means nothing here.
class RenderSystem::OffscreenScreen : public ScreenBackend {
  public:
    explicit OffscreenScreen(RenderSystem& owner) : owner_(owner) {}
    int width() const override { return owner_.width(); }
    int height() const override { return owner_.height(); }
    bool fullScreen() const override { return false; }
    void setFullScreen(bool) override {}
    void setResolution(int width, int height, bool) override { owner_.resize(width, height); }

  private:
    RenderSystem& owner_;
};

RenderSystem::RenderSystem(std::unique_ptr<GpuContext> context, SDL_Window* window, int width, int height)
    : context_(std::move(context)),
      window_(window),
      onScreen_(window != nullptr),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)) {}

std::unique_ptr<RenderSystem> RenderSystem::createOffscreen(int width, int height, std::string* error) {
    std::string why;
    auto context = GpuContext::createOffscreen(&why);
    if (!context) {
        Log::error("offscreen rendering unavailable: ", why);
        if (error) *error = why;
        return nullptr;
    }
    std::unique_ptr<RenderSystem> system(new RenderSystem(std::move(context), nullptr, width, height));
    if (!system->init(error)) return nullptr;
    if (!Screen::backend()) {
        system->offscreenScreen_ = std::make_unique<OffscreenScreen>(*system);
        Screen::setBackend(system->offscreenScreen_.get());
    }
    return system;
}

std::unique_ptr<RenderSystem> RenderSystem::createForWindow(SDL_Window* window, bool vsync,
                                                            std::string* error) {
    std::string why;
    auto context = GpuContext::createForWindow(window, vsync, &why);
    if (!context) {
        Log::error("cannot draw on the window: ", why);
        if (error) *error = why;
        return nullptr;
    }
    int w = 0, h = 0;
    context->drawableSize(w, h);
    std::unique_ptr<RenderSystem> system(new RenderSystem(std::move(context), window, w, h));
    if (!system->init(error)) return nullptr;
    system->viewScaleMode = ViewScaleMode::Automatic;
    return system;
}

std::unique_ptr<RenderSystem> RenderSystem::createOnScreen(std::unique_ptr<GpuContext> context,
                                                           std::string* error) {
    if (!context) {
        if (error) *error = "no GPU context";
        return nullptr;
    }
    int w = 0, h = 0;
    context->drawableSize(w, h);
    std::unique_ptr<RenderSystem> system(new RenderSystem(std::move(context), nullptr, w, h));
    system->onScreen_ = true;
    if (!system->init(error)) return nullptr;
    system->viewScaleMode = ViewScaleMode::Automatic;
    return system;
}

bool RenderSystem::init(std::string* error) {
    nextGpuEpoch();
    context_->makeCurrent();
    std::string description = context_->description();
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software"})
        if (description.find(name) != std::string::npos) software_ = true;
    stages_ = std::make_unique<Stages>();
    stages_->frameTimer.wallClock = software_;
    std::string why;
    if (!stages_->scene.init(software_, &why) || !stages_->sky.init(&why) || !stages_->stretch.init(&why)) {
        Log::error("renderer shaders: ", why);
        if (error) *error = why;
        return false;
    }
    painter_ = std::make_unique<UiPainter>();
    currentRenderSystem = this;
    Log::info("renderer: ", description, context_->offscreen() ? " (offscreen)" : "");
    return true;
}

RenderSystem::~RenderSystem() {
    if (offscreenScreen_ && Screen::backend() == offscreenScreen_.get()) Screen::setBackend(nullptr);
    if (currentRenderSystem == this) currentRenderSystem = nullptr;
    if (devRows_ && UiSystem::instance()) UiSystem::instance()->removeDevRows(devRows_);
    if (!context_) return;
    context_->makeCurrent();
    deleteRetiredGpuNames();
    if (painter_) painter_->releaseGpu();
    if (stages_) {
        stages_->target.release();
        stages_->held.release();
        stages_->view.release();
        stages_->frameTimer.release();
        stages_->stretch.release();
        stages_->viewCaches.release();
        stages_->scene.release();
        stages_->sky.release();
        stages_->overdraw.release();
    }
    // Meshes and textures still alive (shared primitives) keep their names; the epoch tells them
    // these are gone, and their later release forgets them instead of deleting.
    nextGpuEpoch();
}

RenderSystem* RenderSystem::instance() {
    return currentRenderSystem;
}

void RenderSystem::resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // What pays at one size may not at another: the view scale starts over.
    if (stages_ && (width != width_ || height != height_)) stages_->scaler.reset();
    width_ = width;
    height_ = height;
}

int RenderSystem::addOverlay(Overlay overlay, OverlayLayer layer) {
    int id = nextOverlayId_++;
    overlays_.push_back({id, layer, std::move(overlay)});
    return id;
}

void RenderSystem::removeOverlay(int id) {
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(),
                                   [id](const OverlayEntry& o) { return o.id == id; }),
                    overlays_.end());
}

void RenderSystem::render() {
    drewLast_ = false;
    if (!context_ || !drawEnabled) return;
    context_->makeCurrent();
    // What the scenes unloaded since the last drawn frame gave back: their meshes and textures.
    deleteRetiredGpuNames();
    if (onScreen_) {
        int w = 0, h = 0;
        context_->drawableSize(w, h);
        if (w > 0 && h > 0 && (w != width_ || h != height_)) resize(w, h);
    }
    Stages& st = *stages_;
    const bool lowDepth = depthPrecision == DepthPrecision::Bits16 ||
                          (depthPrecision == DepthPrecision::Automatic && software_);
    st.target.ensure(width_, height_, lowDepth);
    stats_ = RenderStats{};
    st.passes.start(measurePasses);
    glBindFramebuffer(GL_FRAMEBUFFER, st.target.framebuffer());
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    cameras_.assign(Camera::allEnabled().begin(), Camera::allEnabled().end());
    // Insertion sort: stable (equal depths keep their enable order) and never allocates.
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);
    // Paused, nothing in the 3D view moves: it is drawn once, kept, and copied under the UI of the
    // frames that follow (the pause panel and its dimming), until the game runs again, a camera
    // moves or the frame changes size.
    const bool paused = holdViewWhenPaused && Time::timeScale() <= kHeldTimeScale;
    const uint64_t views = cameraSignature();
    const bool viewKept =
        paused && heldValid_ && views == heldViews_ && heldWidth_ == width_ && heldHeight_ == height_;
    // The UI is laid out first, on the CPU alone: a frame whose view is kept (or that has none) and
    // whose UI is the last drawn frame's to the vertex shows nothing new, and is not drawn at all.
    painter_->begin(width_, height_);
    for (OverlayEntry& o : overlays_)
        if (o.layer == OverlayLayer::UnderUi) o.draw(*painter_);
    drawCanvases(*painter_);
    for (OverlayEntry& o : overlays_)
        if (o.layer == OverlayLayer::OverUi) o.draw(*painter_);
    stats_.uiQuads = static_cast<int>(painter_->quadCount());
    st.passes.lap(stats_.passMs.ui);
    const uint64_t still = viewKept ? views : cameras_.empty() ? clearSignature() : 0;
    const std::vector<UiPainter::Vertex>& ui = painter_->vertices();
    if (still != 0 && still == lastStill_ && drewFrame_ && !redrawRequested_ && lastWidth_ == width_ &&
        lastHeight_ == height_ && ui.size() == lastUi_.size() &&
        std::memcmp(ui.data(), lastUi_.data(), ui.size() * sizeof(UiPainter::Vertex)) == 0)
        return;
    lastStill_ = still;
    lastWidth_ = width_;
    lastHeight_ = height_;
    lastUi_ = ui;  // keeps its capacity: a steady UI copies without allocating
    redrawRequested_ = false;

    if (viewKept) {
        FrameTarget::copyColor(st.held.framebuffer(), st.target.framebuffer(), width_, height_);
        st.passes.lap(stats_.passMs.clear);
        st.overdraw.beginScene(measureOverdraw);
    } else {
        drawView(chooseViewScale(), lowDepth);
        heldValid_ = false;
        if (paused) {
            st.held.ensure(width_, height_, lowDepth);
            FrameTarget::copyColor(st.target.framebuffer(), st.held.framebuffer(), width_, height_);
            heldValid_ = true;
            heldViews_ = views;
            heldWidth_ = width_;
            heldHeight_ = height_;
        }
    }
    st.overdraw.beginUi();

    glBindFramebuffer(GL_FRAMEBUFFER, st.target.framebuffer());
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    painter_->flush();
    st.frameTimer.end();  // nothing when this frame's drawing was not timed
    st.passes.lap(stats_.passMs.ui);
    st.overdraw.end(width_, height_, stats_);
    drewFrame_ = true;
    drewLast_ = true;
    if (onScreen_) st.target.showOnScreen();
    if (finishEachFrame)
        glFinish();
    else if (!onScreen_)
        st.target.limitFramesInFlight();
}

float RenderSystem::chooseViewScale() {
    Stages& st = *stages_;
    addDevRows();
    double ms = 0.0;
    float drawnAt = 1.f;
    if (st.frameTimer.take(ms, drawnAt)) {
        measuredFrameMs_ = ms;
        st.scaler.addMeasurement(ms, drawnAt);
    }
    st.scaler.budgetMs = frameBudgetMs;
    if (viewScaleMode == ViewScaleMode::Automatic) return st.scaler.scale();
    return std::clamp(viewScale, 0.25f, 1.f);
}

void RenderSystem::drawView(float scale, bool lowDepth) {
    Stages& st = *stages_;
    const bool scaled = scale < 0.999f;
    viewW_ = scaled ? std::max(1, static_cast<int>(std::lround(width_ * scale))) : width_;
    viewH_ = scaled ? std::max(1, static_cast<int>(std::lround(height_ * scale))) : height_;
    drawnScale_ = scaled ? scale : 1.f;
    if (viewScaleMode == ViewScaleMode::Automatic && st.frameTimer.available()) st.frameTimer.begin(scale);
    if (scaled) st.view.ensure(viewW_, viewH_, lowDepth, true);
    viewFbo_ = scaled ? st.view.framebuffer() : st.target.framebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, viewFbo_);
    glViewport(0, 0, viewW_, viewH_);
    drawCameras();
    // Every pixel of the frame comes from the stretched view, so the frame itself needs no clear.
    if (scaled) {
        glBindFramebuffer(GL_FRAMEBUFFER, st.target.framebuffer());
        glViewport(0, 0, width_, height_);
        st.stretch.draw(st.view.colorTexture());
    }
}

void RenderSystem::addDevRows() {
    UiSystem* ui = UiSystem::instance();
    if (devRows_ || !ui) return;
    devRows_ = ui->addDevRows([this](DevGui& gui) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "3D view %d x %d (scale %.2f, %s)  frame on the GPU %.2f ms of %.1f ms budget", viewW_,
                      viewH_, static_cast<double>(drawnScale_),
                      viewScaleMode == ViewScaleMode::Automatic ? "automatic" : "fixed", measuredFrameMs_,
                      frameBudgetMs);
        gui.text(line);
    });
}

void RenderSystem::drawCameras() {
    Stages& st = *stages_;
    // Always a full clear, even when the first camera paints every pixel: the rasteriser then
    // starts each tile from the clear value instead of reading the last frame back. It is the colour
    // of the first camera's horizon, as its sky leaves out what lies under the horizon.
    Vec3 bg = RenderSettings::active().skyHorizon * 0.35f;
    if (!cameras_.empty() && cameras_[0]->clear == Camera::Clear::Sky) {
        const Vec4 tint = cameraTint(*cameras_[0]);
        bg = glm::mix(RenderSettings::active().skyHorizon, Vec3(tint), tint.w);
    }
    glClearColor(bg.x, bg.y, bg.z, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    st.passes.lap(stats_.passMs.clear);
    double time = Engine::current() ? Engine::current()->time().time : 0.0;
    st.overdraw.beginScene(measureOverdraw);
    ++frameCount_;
    for (Camera* camera : cameras_) {
        if (camera->redrawEvery > 1 && camera->clear != Camera::Clear::DepthOnly)
            drawCached(*camera, time);
        else
            drawCamera(*camera, time);
        ++stats_.cameras;
    }
}

uint64_t RenderSystem::clearSignature() const {
    // A frame without cameras shows the clear colour of the running scene's look under its UI.
    const Vec3 bg = RenderSettings::active().skyHorizon;
    uint64_t h = 1469598103934665603ull;
    const auto* p = reinterpret_cast<const unsigned char*>(&bg);
    for (size_t i = 0; i < sizeof bg; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h | 1;  // never 0, which means "something moves"
}

uint64_t RenderSystem::cameraSignature() const {
    // FNV-1a over each enabled camera's identity (its object's creation serial: a camera of the next
    // scene is another even where memory puts it in the same place), view and viewport, in order.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    };
    for (const Camera* camera : cameras_) {
        const uint64_t serial = camera->object().serial();
        mix(&serial, sizeof serial);
        const Mat4 view = camera->viewMatrix();
        mix(&view, sizeof view);
        mix(&camera->viewport, sizeof camera->viewport);
        mix(&camera->fieldOfView, sizeof camera->fieldOfView);
    }
    return h;
}

bool RenderSystem::pixelRect(const Camera& camera, int& x, int& y, int& w, int& h) const {
    const ViewRect& v = camera.viewport;
    x = static_cast<int>(std::lround(std::clamp(v.x, 0.f, 1.f) * viewW_));
    y = static_cast<int>(std::lround(std::clamp(v.y, 0.f, 1.f) * viewH_));
    w = static_cast<int>(std::lround(std::clamp(v.width, 0.f, 1.f) * viewW_));
    h = std::min(static_cast<int>(std::lround(std::clamp(v.height, 0.f, 1.f) * viewH_)), viewH_ - y);
    w = std::min(w, viewW_ - x);
    return w > 0 && h > 0;
}

void RenderSystem::drawCached(Camera& camera, double time) {
    int x = 0, y = 0, w = 0, h = 0;
    if (!pixelRect(camera, x, y, w, h)) return;
    bool redraw = false;
    const ViewCaches::View& view = stages_->viewCaches.use(camera, w, h, frameCount_, redraw);
    if (redraw) drawCamera(camera, time, true);
    ViewCaches::show(view, x, y, viewFbo_);
}

void RenderSystem::drawCamera(Camera& camera, double time, bool ownTarget) {
    int x = 0, y = 0, w = 0, h = 0;
    if (!pixelRect(camera, x, y, w, h)) return;
    if (ownTarget) x = y = 0;
    glViewport(x, y, w, h);
    // A camera over the whole screen (or its own buffers) needs no scissor, and as the first one
    // drawn its depth is fresh from the frame's clear; a partial clear is the slow kind for a
    // software rasteriser.
    const bool fullScreen = ownTarget || (x == 0 && y == 0 && w == viewW_ && h == viewH_);
    const bool freshDepth = !ownTarget && fullScreen && stats_.cameras == 0;
    if (fullScreen) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glScissor(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
    }
    glDepthMask(GL_TRUE);
    const Mat4 view = camera.viewMatrix();
    const Mat4 proj = camera.projectionMatrix(static_cast<float>(w) / static_cast<float>(h));
    if (camera.clear == Camera::Clear::SolidColor) {
        const Vec4 tint = cameraTint(camera);
        const Vec3 bg = glm::mix(Vec3(camera.backgroundColor), Vec3(tint), tint.w);
        glClearColor(bg.x, bg.y, bg.z, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (!freshDepth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);

    Stages& st = *stages_;
    const Mat4 viewProj = proj * view;
    st.passes.lap(stats_.passMs.opaque);  // a camera's clear goes with its opaque pass
    st.queue.collect(camera, viewProj, viewH_);
    st.scene.upload(st.queue);
    st.passes.lap(stats_.passMs.collect);
    st.scene.draw(st.queue, false, camera, viewProj, time, stats_);
    st.passes.lap(stats_.passMs.opaque);
    // The sky goes in after the opaque pass, from the horizon up only. Only the frame's first camera
    // over the whole screen finds the horizon's colour under its sky.
    if (camera.clear == Camera::Clear::Sky)
        st.sky.draw(camera, view, proj, freshDepth && !camera.orthographic);
    st.passes.lap(stats_.passMs.sky);
    st.scene.draw(st.queue, true, camera, viewProj, time, stats_);
    st.passes.lap(stats_.passMs.transparent);

    // The underwater tint is not a pass of its own: the scene and sky shaders blend it in.
    glDisable(GL_SCISSOR_TEST);
}

RgbaImage RenderSystem::readPixels() {
    if (!drewFrame_ || !stages_->target.made()) return RgbaImage{};
    context_->makeCurrent();
    return stages_->target.read();
}

bool RenderSystem::saveScreenshot(const std::string& path) {
    RgbaImage image = readPixels();
    if (!image.valid()) {
        Log::error("screenshot '", path, "': no frame has been drawn yet");
        return false;
    }
    std::string error;
    if (!writePng(path, image, &error)) {
        Log::error("screenshot: ", error);
        return false;
    }
    Log::info("screenshot written to ", path, " (", image.width, " x ", image.height, ")");
    return true;
}

}  // namespace engine
