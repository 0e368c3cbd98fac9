// RenderSystem: draws the frame, every enabled camera by depth order and then the UI on top.
//
// The app adds it to the engine (engine.addSystem) once it has a GPU context: either on the game
// window (createForWindow) or offscreen (createOffscreen) for screenshots and tests without a
// display. It draws into its own framebuffer at the screen size, then shows it on the window, so
// the last frame can be captured at any time (saveScreenshot, readPixels).
//
// It is the facade over the stages of a frame, each in its own file: the render queue (collection,
// culling, batching), the scene and sky drawers (GL submission), the frame's buffers and the kept
// views of cameras drawn every nth frame, and the measures.
//
// Overlays: other services add a draw callback (the minimap markers, the ads) that runs after the 3D
// cameras each frame, either under or over the UI canvases, in the order they were added. The
// renderer itself knows nothing of what they draw.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/image/rgba_image.h"
#include "engine/render/gpu_context.h"
#include "engine/render/ui_painter.h"

struct SDL_Window;

namespace engine {

class Camera;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int instances = 0;
    int64_t triangles = 0;
    int uiQuads = 0;
    // With measureOverdraw: pixels written per screen pixel by the 3D view (sky included) and by the
    // UI and overlays; 0 otherwise.
    double overdraw = 0.0;
    double uiOverdraw = 0.0;
    // With measurePasses: wall-clock milliseconds of each part of the frame, each drawn to
    // completion before the next starts (all cameras summed); 0 otherwise.
    struct Passes {
        double clear = 0.0;        // the frame's clear
        double collect = 0.0;      // culling, sorting and the instance upload (CPU)
        double opaque = 0.0;       // opaque meshes and particles
        double sky = 0.0;          // the sky behind them
        double transparent = 0.0;  // blended surfaces (water, glass, nets)
        double ui = 0.0;           // overlays and UI canvases
    } passMs;
};

class RenderSystem : public EngineSystem {
  public:
    // Offscreen at width x height; null (with `error`) when no GPU context can be made.
    static std::unique_ptr<RenderSystem> createOffscreen(int width, int height, std::string* error = nullptr);
    // On an SDL window made with SDL_WINDOW_OPENGL; follows the window's size.
    static std::unique_ptr<RenderSystem> createForWindow(SDL_Window* window, bool vsync,
                                                         std::string* error = nullptr);
    // On a context that shows on screen by itself (the browser's canvas); follows its size.
    static std::unique_ptr<RenderSystem> createOnScreen(std::unique_ptr<GpuContext> context,
                                                        std::string* error = nullptr);
    ~RenderSystem() override;

    // The render system that exists now, or null.
    static RenderSystem* instance();

    int width() const { return width_; }
    int height() const { return height_; }
    // Changes the size of the frame (the window loop calls it on resize).
    void resize(int width, int height);

    // Draws the frame now (the engine calls it once per frame).
    void render() override;

    // The last drawn frame, top row first. Empty before the first frame.
    RgbaImage readPixels();
    // Writes the last drawn frame as a PNG; false (logged) when nothing was drawn or writing fails.
    bool saveScreenshot(const std::string& path);

    // A layer drawn over the 3D view; the painter is sized to the frame (screenWidth/screenHeight).
    using Overlay = std::function<void(UiPainter&)>;
    enum class OverlayLayer { UnderUi, OverUi };
    // Returns an id for removeOverlay. Overlays of a layer run in the order added.
    int addOverlay(Overlay overlay, OverlayLayer layer = OverlayLayer::OverUi);
    void removeOverlay(int id);

    UiPainter& painter() { return *painter_; }
    const RenderStats& stats() const { return stats_; }
    GpuContext& context() { return *context_; }

    // Depth buffer precision. Automatic picks 16 bits on a software rasteriser, where memory
    // bandwidth decides the frame rate (some 5 % faster at 1280 x 720), and 24 bits on a GPU.
    // 16 bits can show flicker where surfaces nearly touch far away; fog usually hides it.
    enum class DepthPrecision { Automatic, Bits16, Bits24 };
    DepthPrecision depthPrecision = DepthPrecision::Automatic;
    bool softwareRasterizer() const { return software_; }

    // False skips drawing in render() (catch-up frames of a loop that steps the simulation more
    // often than the display refreshes); the last drawn frame stays readable.
    bool drawEnabled = true;
    // True waits in render() until the frame is drawn to completion, so the render phase's measured
    // time is the whole drawing (benchmarks). Off, the drawing overlaps what follows; offscreen every
    // frame is still flushed to the driver.
    bool finishEachFrame = false;
    // True counts the pixels each frame writes (stats().overdraw); it waits for the frame, so only
    // benchmarks measuring their scene turn it on, for a frame they do not time.
    bool measureOverdraw = false;
    // True waits for each pass of the frame and times it (stats().passMs); the waits make the whole
    // frame slower, so only benchmarks looking for where a frame goes turn it on.
    bool measurePasses = false;
    // True keeps the 3D view while the game is paused (time scale at or under kHeldTimeScale): it is
    // drawn once, then copied under the overlays and UI of later frames, until the game runs again,
    // a camera moves or the frame changes size. stats().cameras is 0 on a frame that copied it.
    bool holdViewWhenPaused = true;
    static constexpr float kHeldTimeScale = 0.0001f;
    // A frame that would show what the last one showed (a kept paused view or no 3D view at all,
    // under the same UI to the vertex) is not drawn: drewLastFrame() is false and the last frame
    // stays on screen. This draws the next frame whatever it shows (the window was uncovered).
    void requestRedraw() { redrawRequested_ = true; }
    // True when the last render() call drew (the window loop presents only then).
    bool drewLastFrame() const { return drewLast_; }

    // The 3D view's resolution as a share of the frame's; the UI and overlays are always drawn at
    // the frame's full size over it. Fixed draws at viewScale (1: every pixel; pictures and tests
    // stay exact). Automatic lets a ViewScaler choose the scale from the GPU's measured time for the
    // frame's drawing, against frameBudgetMs, so a slow device draws fewer pixels rather than
    // missing frames and draining its battery; a fast one stays at 1. Windows and the browser start
    // automatic.
    enum class ViewScaleMode { Fixed, Automatic };
    ViewScaleMode viewScaleMode = ViewScaleMode::Fixed;
    float viewScale = 1.f;  // Fixed: clamped to [0.25, 1]
    double frameBudgetMs = 3.0;
    // The scale the last drawn view was drawn at, and the GPU's latest time for a frame's drawing
    // (ms; 0 until one is measured, which happens only in Automatic mode).
    float drawnViewScale() const { return drawnScale_; }
    double measuredFrameMs() const { return measuredFrameMs_; }

  private:
    RenderSystem(std::unique_ptr<GpuContext> context, SDL_Window* window, int width, int height);
    bool init(std::string* error);
    // The camera's viewport in pixels; false when it covers none.
    bool pixelRect(const Camera& camera, int& x, int& y, int& w, int& h) const;
    // ownTarget: into the bound buffers of the camera's own size (a kept view), not the frame.
    void drawCamera(Camera& camera, double time, bool ownTarget = false);
    void drawCached(Camera& camera, double time);
    // Draws every enabled camera at `scale` of the frame's size and stretches the result over the
    // whole frame (or straight into it at 1).
    void drawView(float scale, bool lowDepth);
    // Clears the bound view buffers and draws every enabled camera into them.
    void drawCameras();
    // The scale to draw this frame's view at; takes the GPU's finished measurements.
    float chooseViewScale();
    void addDevRows();
    // What the enabled cameras show from where: a kept view is stale once it changes.
    uint64_t cameraSignature() const;
    uint64_t clearSignature() const;

    class OffscreenScreen;
    std::unique_ptr<OffscreenScreen> offscreenScreen_;
    std::unique_ptr<GpuContext> context_;
    SDL_Window* window_ = nullptr;
    bool onScreen_ = false;  // drawn frames are copied to the default framebuffer
    int width_ = 0, height_ = 0;
    // This frame's 3D view: its buffers' size and framebuffer (the frame's own at scale 1).
    int viewW_ = 0, viewH_ = 0;
    unsigned viewFbo_ = 0;
    float drawnScale_ = 1.f;
    double measuredFrameMs_ = 0.0;
    int devRows_ = 0;
    // The stages of a frame: its buffers, the kept views, the render queue, the scene and sky
    // drawers and the measures (render_system.cpp).
    struct Stages;
    std::unique_ptr<Stages> stages_;
    uint64_t frameCount_ = 0;  // drawn frames
    std::unique_ptr<UiPainter> painter_;
    std::vector<Camera*> cameras_;
    struct OverlayEntry {
        int id;
        OverlayLayer layer;
        Overlay draw;
    };
    std::vector<OverlayEntry> overlays_;
    int nextOverlayId_ = 1;
    RenderStats stats_;
    // What the last drawn frame showed, to find a frame that shows nothing new.
    uint64_t lastStill_ = 0;  // 0: a view drawn afresh
    int lastWidth_ = 0, lastHeight_ = 0;
    std::vector<UiPainter::Vertex> lastUi_;
    bool redrawRequested_ = false;
    bool heldValid_ = false;
    uint64_t heldViews_ = 0;
    int heldWidth_ = 0, heldHeight_ = 0;
    bool drewFrame_ = false;
    bool drewLast_ = false;
    bool software_ = false;
};

}  // namespace engine
