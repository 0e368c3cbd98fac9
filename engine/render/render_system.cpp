#include "engine/render/render_system.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/image/png.h"
#include "engine/render/camera.h"
#include "engine/render/canvas_drawer.h"
#include "engine/render/gl.h"
#include "engine/render/gpu_epoch.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"

namespace engine {

namespace {

RenderSystem* currentRenderSystem = nullptr;

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
#ifdef GL_SAMPLES_PASSED
constexpr GLenum kSamplesPassed = GL_SAMPLES_PASSED;
#else
constexpr GLenum kSamplesPassed = 0;  // no sample counter on OpenGL ES
#endif
unsigned epochCounter = 0;

// The scene shader. Lighting is worked out per vertex: every face has its own flat normal, so per
// vertex is per face, and the fragment stage stays cheap for software rasterisers (it only applies
// the textures, the light cookie and the fog factor).
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform float uTime;
uniform int uShading;  // 0 lit, 1 unlit, 2 water (drawn by the variant with waves)
uniform vec4 uColor;
uniform vec2 uTexScale;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uEmission;
uniform int uFog;
uniform vec2 uFogRange;
uniform vec3 uLightRight;
uniform vec3 uLightUp;
uniform float uCookieSize;
uniform vec3 uFogColor;
uniform vec4 uTint;  // the underwater tint over everything (alpha: its strength), 0 for none
#if defined(WITH_TEXTURE)
out vec2 vUv;
out vec4 vLit;   // colour lit by the ambient light (alpha: opacity)
out vec3 vSun;   // colour lit by the sun, scaled by the cookie per pixel
out vec4 vHaze;  // fog and tint as one blend: colour * vHaze.a + vHaze.rgb
out vec2 vCookieUv;
#elif defined(WITH_COOKIE)
// Without a texture the fog and tint are applied per vertex to both parts, so a pixel interpolates
// fewer values and only adds the sun through the cookie.
out vec4 vBase;  // ambient-lit colour through the fog and tint (alpha: opacity)
out vec3 vSun;   // sun-lit colour through the fog and tint, scaled by the cookie per pixel
out vec2 vCookieUv;
#elif defined(WITH_WAVES)
// Plain surfaces get their final colour per vertex (fog included): the pixels only interpolate.
out vec4 vColor;
#else
// Every face has its own normal, so a plain face is one colour but for the fog: it takes its
// colour from one corner, which spares the rasteriser an interpolated value per pixel. Faces are
// small on screen where the fog changes, so fog per face looks the same.
flat out vec4 vColor;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPos, 1.0);
    // Models are rotated and scaled (no shear): dividing by the squared axis scales gives the
    // inverse-transpose without inverting a matrix per vertex.
    mat3 m3 = mat3(model);
    vec3 s2 = vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2]));
    vec3 n = normalize(m3 * (aNormal / max(s2, vec3(1e-8))));
    vec4 color = uColor * aColor * aTint;
#ifdef WITH_WAVES
    {
        // Two crossing wave trains; the normal follows their slopes.
        float k1 = 0.35, k2 = 0.23, a = 0.25;
        float p1 = world.x * k1 + uTime * 1.3, p2 = world.z * k2 + uTime * 0.9;
        world.y += a * (sin(p1) + cos(p2));
        n = normalize(vec3(-a * k1 * cos(p1), 1.0, a * k2 * sin(p2)));
        vec3 toEye = normalize(uCameraPos - world.xyz);
        float facing = abs(dot(toEye, n));
        color.rgb = mix(color.rgb * 1.25, color.rgb * 0.7, facing);
        vec3 h = normalize(toEye - uLightDir);
        color.rgb += uLightColor * pow(max(dot(n, h), 0.0), 60.0) * 0.8;
    }
#endif
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec4 lit;
    vec3 sun;
    if (uShading == 1) {
        lit = color;
        sun = vec3(0.0);
    } else {
        lit = vec4(color.rgb * mix(uAmbient, vec3(1.0), uEmission), color.a);
        sun = color.rgb * uLightColor * diffuse * (1.0 - uEmission);
    }
    float dist = length(world.xyz - uCameraPos);
    float fog = uFog == 1 ? clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0) : 0.0;
    // Fog, then the tint on top: mix(mix(c, fogColor, fog), tint, t) = c * keep + add. Folding the tint
    // in here spares a blended full-screen pass (and blending it over transparent surfaces gives the
    // same result, as the blend is linear).
    float keep = (1.0 - fog) * (1.0 - uTint.a);
    vec3 add = uFogColor * (fog * (1.0 - uTint.a)) + uTint.rgb * uTint.a;
#if defined(WITH_TEXTURE)
    vLit = lit;
    vSun = sun;
    vHaze = vec4(add, keep);
    vUv = aUv * uTexScale;
    vCookieUv = vec2(dot(world.xyz, uLightRight), dot(world.xyz, uLightUp)) / uCookieSize;
#elif defined(WITH_COOKIE)
    vBase = vec4(lit.rgb * keep + add, lit.a);
    vSun = sun * (1.6 * keep);
    vCookieUv = vec2(dot(world.xyz, uLightRight), dot(world.xyz, uLightUp)) / uCookieSize;
#else
    vColor = vec4((lit.rgb + sun) * keep + add, lit.a);
#endif
    gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(
#if defined(WITH_TEXTURE)
in vec2 vUv;
in vec4 vLit;
in vec3 vSun;
in vec4 vHaze;
in vec2 vCookieUv;
#elif defined(WITH_COOKIE)
in vec4 vBase;
in vec3 vSun;
in vec2 vCookieUv;
#elif defined(WITH_WAVES)
in vec4 vColor;
#else
flat in vec4 vColor;
#endif
uniform sampler2D uMainTex;
uniform sampler2D uCookie;
out vec4 fragColor;
void main() {
#if !defined(WITH_TEXTURE) && !defined(WITH_COOKIE)
    fragColor = vColor;
    return;
#elif !defined(WITH_TEXTURE)
    fragColor = vec4(vBase.rgb + vSun * texture(uCookie, vCookieUv).r, vBase.a);
#else
#ifdef WITH_COOKIE
    vec3 sun = vSun * (texture(uCookie, vCookieUv).r * 1.6);
#else
    vec3 sun = vSun;
#endif
    vec4 color = vec4(vLit.rgb + sun, vLit.a);
#ifdef WITH_TEXTURE
    color *= texture(uMainTex, vUv);
#endif
    fragColor = vec4(color.rgb * vHaze.a + vHaze.rgb, color.a);
#endif
}
)";

// The sky: horizontal bands across the viewport whose colours are worked out per vertex, so the
// pixels only interpolate (a full-screen gradient is the largest fill of a frame), tinted like the
// scene under water. The bands start a little below the horizon (uBottom, in normalised device
// coordinates): under it the ground covers the view, and what it leaves shows the frame's clear,
// which is the horizon's colour.
constexpr int kSkyBands = 24;
const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform int uOrtho;
uniform int uBands;
uniform vec4 uTint;  // as in the scene shader
uniform float uBottom;
out vec4 vColor;
void main() {
    int band = gl_VertexID / 2;
    vec2 p = vec2(float(gl_VertexID % 2) * 2.0 - 1.0, mix(uBottom, 1.0, float(band) / float(uBands)));
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vec3 dir = normalize(far.xyz - uCameraPos * far.w);
    float t = uOrtho == 1 ? 0.0 : dir.y;
    vec3 color = t >= 0.0 ? mix(uHorizon, uTop, sqrt(t)) : uHorizon * (1.0 + t * 0.35);
    vColor = vec4(mix(color, uTint.rgb, uTint.a), 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
const char* kSkyFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

Mat4 matrixOf(const MeshRenderer& r) {
    return r.object().transform().localToWorld();
}

// The underwater tint a camera's pixels take (alpha: its strength): the scene's, on cameras that
// show fog; none otherwise.
Vec4 tintOf(const Camera& camera) {
    const Vec4 t = RenderSettings::active().tint;
    return camera.useFog && t.w > 0.f ? Vec4(Vec3(t), std::min(t.w, 1.f)) : Vec4(0.f);
}

// The lowest height on screen, in normalised device coordinates, of a perspective camera's horizon
// (where its view rays run level), less a margin; -1 when it lies below the view, 1 above. A point
// (x, y) of the far plane is invViewProj * (x, y, 1, 1) in homogeneous coordinates, and its ray from
// the eye runs level where far.y - eye.y * far.w = 0: a straight line a*x + b*y + c = 0 on screen.
float horizonBottom(const Mat4& invViewProj, Vec3 eye) {
    auto level = [&](float x, float y) {
        const Vec4 far = invViewProj * Vec4(x, y, 1.f, 1.f);
        return far.y - eye.y * far.w;
    };
    const float c = level(0.f, 0.f), a = level(1.f, 0.f) - c, b = level(0.f, 1.f) - c;
    if (std::abs(b) < 1e-6f) return -1.f;  // a camera looking straight up or down: no horizon line
    const float lowest = std::min(-(c - a) / b, -(c + a) / b);  // at the left and right edges
    return std::clamp(lowest - 0.02f, -1.f, 1.f);
}

float maxScale(const Mat4& m) {
    return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                               glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

// The larger of the x and z scales: the size across a mesh's y axis.
float scaleAcrossY(const Mat4& m) {
    return std::sqrt(std::max(glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[2]), Vec3(m[2]))));
}

}  // namespace

unsigned gpuEpoch() {
    return epochCounter;
}
void nextGpuEpoch() {
    ++epochCounter;
}

// The scene shader comes in eight variants (with or without a main texture, a light cookie and the
// water's waves), so no pixel pays for a texture fetch it does not use and no vertex for waves it
// does not have: a software rasteriser works through both sides of a branch, taken or not.
struct LitVariant {
    unsigned program = 0;
    int viewProj, cameraPos, time, shading, texScale, lightDir, lightColor, ambient, emission, fog, fogRange,
        lightRight, lightUp, cookieSize, color, mainTex, cookie, fogColor, tint;
    bool prepared = false;  // frame-wide uniforms set for the current pass
};

struct RenderSystem::Uniforms {
    LitVariant lit[8];  // bit 0: main texture, bit 1: cookie, bit 2: waves (water)
    int skyInvViewProj, skyCameraPos, skyTop, skyHorizon, skyOrtho, skyBands, skyTint, skyBottom;
};

// A drawn thing of one camera: its batch key and where its instance data waits. The key is small
// so sorting moves little; the matrices stay put until they are gathered in draw order.
struct DrawItem {
    Material* material;
    Mesh* mesh;
    float depth;
    uint32_t source;
    bool large;
};
constexpr float kLargeRadius = 40.f;
// Below this size on screen (pixels of bounding radius) a mesh is not drawn: it would cover a pixel
// at most. Each mesh's own `coarseBelow` chooses its level of detail.
constexpr float kLeastPixels = 0.5f;
// Below this many pixels a side at its nearest point, the cells of a part (a terrain block) are drawn
// from the next coarser level, with cells twice as large.
constexpr float kCoarseCellPixels = 40.f;

namespace {
// What a material sets for its draws besides its colour (which goes with each instance): materials
// with the same state draw together, and ordering by it keeps the switches few.
struct DrawState {
    int shading;
    const Texture* texture;
    bool doubleSided, receivesCookie;
    float emission, scaleX, scaleY;
    auto tie() const {
        return std::tie(shading, texture, doubleSided, receivesCookie, emission, scaleX, scaleY);
    }
    bool operator==(const DrawState& o) const { return tie() == o.tie(); }
    bool operator!=(const DrawState& o) const { return tie() != o.tie(); }
    bool operator<(const DrawState& o) const { return tie() < o.tie(); }
};
DrawState drawState(const Material& m) {
    return {static_cast<int>(m.shading),
            m.mainTexture.get(),
            m.doubleSided,
            m.receivesCookie,
            m.emission,
            m.textureScale.x,
            m.textureScale.y};
}

std::vector<DrawItem>& drawItems() {
    static std::vector<DrawItem> items;
    return items;
}
}  // namespace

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
    return system;
}

bool RenderSystem::init(std::string* error) {
    nextGpuEpoch();
    context_->makeCurrent();
    std::string why;
    u_ = std::make_unique<Uniforms>();
    for (int v = 0; v < 8; ++v) {
        std::string defines = std::string(v & 1 ? "#define WITH_TEXTURE 1\n" : "") +
                              (v & 2 ? "#define WITH_COOKIE 1\n" : "") +
                              (v & 4 ? "#define WITH_WAVES 1\n" : "");
        std::string vertex = defines + kLitVertex, fragment = defines + kLitFragment;
        LitVariant& lv = u_->lit[v];
        lv.program = buildProgram(vertex.c_str(), fragment.c_str(), &why);
        if (!lv.program) break;
        auto L = [&](const char* n) { return glGetUniformLocation(lv.program, n); };
        lv.viewProj = L("uViewProj"), lv.cameraPos = L("uCameraPos"), lv.time = L("uTime");
        lv.shading = L("uShading"), lv.texScale = L("uTexScale"), lv.lightDir = L("uLightDir");
        lv.lightColor = L("uLightColor"), lv.ambient = L("uAmbient"), lv.emission = L("uEmission");
        lv.fog = L("uFog"), lv.fogRange = L("uFogRange"), lv.lightRight = L("uLightRight");
        lv.lightUp = L("uLightUp"), lv.cookieSize = L("uCookieSize"), lv.color = L("uColor");
        lv.mainTex = L("uMainTex"), lv.cookie = L("uCookie"), lv.fogColor = L("uFogColor");
        lv.tint = L("uTint");
    }
    litProgram_ = u_->lit[7].program;  // the last one built: set only when every variant compiled
    if (litProgram_) skyProgram_ = buildProgram(kSkyVertex, kSkyFragment, &why);
    if (!litProgram_ || !skyProgram_) {
        Log::error("renderer shaders: ", why);
        if (error) *error = why;
        return false;
    }
    auto S = [this](const char* n) { return glGetUniformLocation(skyProgram_, n); };
    u_->skyInvViewProj = S("uInvViewProj"), u_->skyCameraPos = S("uCameraPos"), u_->skyTop = S("uTop");
    u_->skyHorizon = S("uHorizon"), u_->skyOrtho = S("uOrtho"), u_->skyBands = S("uBands"),
    u_->skyTint = S("uTint"), u_->skyBottom = S("uBottom");
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);
    painter_ = std::make_unique<UiPainter>();
    instances_.reserve(4096);
    staged_.reserve(4096);
    drawItems().reserve(4096);
    currentRenderSystem = this;
    std::string description = context_->description();
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software"})
        if (description.find(name) != std::string::npos) software_ = true;
    if (software_) {
        glGenSamplers(1, &cookieSampler_);
        // One filter for near and far, no mip levels: the rasteriser then skips working out a level
        // of detail per pixel. Within the fog's reach the caustic tile covers more pixels than it
        // has texels, so it is magnified almost everywhere and looks the same.
        glSamplerParameteri(cookieSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(cookieSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    Log::info("renderer: ", context_->description(), context_->offscreen() ? " (offscreen)" : "");
    return true;
}

RenderSystem::~RenderSystem() {
    if (offscreenScreen_ && Screen::backend() == offscreenScreen_.get()) Screen::setBackend(nullptr);
    if (currentRenderSystem == this) currentRenderSystem = nullptr;
    if (!context_) return;
    context_->makeCurrent();
    if (painter_) painter_->releaseGpu();
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (cookieSampler_) glDeleteSamplers(1, &cookieSampler_);
    for (GLsync& fence : frameFences_)
        if (fence) glDeleteSync(fence);
    if (pixelQueries_[0]) glDeleteQueries(2, pixelQueries_);
    if (u_)
        for (LitVariant& v : u_->lit)
            if (v.program) glDeleteProgram(v.program);
    if (skyProgram_) glDeleteProgram(skyProgram_);
    for (ViewCache& c : viewCaches_) {
        glDeleteFramebuffers(1, &c.fbo);
        glDeleteRenderbuffers(2, c.buffers);
    }
    // Shared meshes and textures keep their names; the epoch tells them these are gone.
    nextGpuEpoch();
}

RenderSystem* RenderSystem::instance() {
    return currentRenderSystem;
}

void RenderSystem::resize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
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

void RenderSystem::ensureTarget() {
    if (fbo_ && targetWidth_ == width_ && targetHeight_ == height_ && targetDepth_ == depthPrecision) return;
    const bool low = depthPrecision == DepthPrecision::Bits16 ||
                     (depthPrecision == DepthPrecision::Automatic && software_);
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colorRb_);
        glGenRenderbuffers(1, &depthRb_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, low ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, width_,
                          height_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::error("renderer: the frame buffer of ", width_, " x ", height_, " is incomplete");
    targetWidth_ = width_;
    targetHeight_ = height_;
    targetDepth_ = depthPrecision;
}

void RenderSystem::lap(double& slot) {
    if (!measurePasses) return;
    glFinish();
    const double now = steadySeconds();
    slot += (now - lapStart_) * 1000.0;
    lapStart_ = now;
}

void RenderSystem::render() {
    drewLast_ = false;
    if (!context_ || !drawEnabled) return;
    context_->makeCurrent();
    if (onScreen_) {
        int w = 0, h = 0;
        context_->drawableSize(w, h);
        if (w > 0 && h > 0 && (w != width_ || h != height_)) resize(w, h);
    }
    ensureTarget();
    stats_ = RenderStats{};
    if (measurePasses) {
        glFinish();
        lapStart_ = steadySeconds();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    cameras_.assign(Camera::allEnabled().begin(), Camera::allEnabled().end());
    // Insertion sort: stable (equal depths keep their enable order) and never allocates.
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);
    // Always a full clear, even when the first camera paints every pixel: the rasteriser then
    // starts each tile from the clear value instead of reading the last frame back. It is the colour
    // of the first camera's horizon, as its sky leaves out what lies under the horizon.
    Vec3 bg = RenderSettings::active().skyHorizon * 0.35f;
    if (!cameras_.empty() && cameras_[0]->clear == Camera::Clear::Sky) {
        const Vec4 tint = tintOf(*cameras_[0]);
        bg = glm::mix(RenderSettings::active().skyHorizon, Vec3(tint), tint.w);
    }
    glClearColor(bg.x, bg.y, bg.z, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    lap(stats_.passMs.clear);
    double time = Engine::current() ? Engine::current()->time().time : 0.0;
    // Counting pixels needs desktop GL's sample counter; OpenGL ES (the browser) reports 0.
#ifdef GL_SAMPLES_PASSED
    const bool countPixels = measureOverdraw;
#else
    const bool countPixels = false;
#endif
    if (countPixels) {
        if (!pixelQueries_[0]) glGenQueries(2, pixelQueries_);
        glBeginQuery(kSamplesPassed, pixelQueries_[0]);
    }
    ++frameCount_;
    for (Camera* camera : cameras_) {
        if (camera->redrawEvery > 1 && camera->clear != Camera::Clear::DepthOnly)
            drawCached(*camera, time);
        else
            drawCamera(*camera, time);
        ++stats_.cameras;
    }
    if (countPixels) {
        glEndQuery(kSamplesPassed);
        glBeginQuery(kSamplesPassed, pixelQueries_[1]);
    }

    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    painter_->begin(width_, height_);
    for (OverlayEntry& o : overlays_)
        if (o.layer == OverlayLayer::UnderUi) o.draw(*painter_);
    drawCanvases(*painter_);
    for (OverlayEntry& o : overlays_)
        if (o.layer == OverlayLayer::OverUi) o.draw(*painter_);
    stats_.uiQuads = static_cast<int>(painter_->quadCount());
    painter_->flush();
    lap(stats_.passMs.ui);
    if (countPixels) {
        glEndQuery(kSamplesPassed);
        GLuint scene = 0, ui = 0;
        glGetQueryObjectuiv(pixelQueries_[0], GL_QUERY_RESULT, &scene);
        glGetQueryObjectuiv(pixelQueries_[1], GL_QUERY_RESULT, &ui);
        const double pixels = static_cast<double>(width_) * height_;
        stats_.overdraw = static_cast<double>(scene) / pixels;
        stats_.uiOverdraw = static_cast<double>(ui) / pixels;
    }
    drewFrame_ = true;
    drewLast_ = true;
    if (onScreen_) blitToWindow();
    // A window's present hands the frame over and keeps the game at most a frame or two ahead of the
    // drawing. Offscreen nothing else does: a software driver then keeps queuing every frame's
    // commands and buffer copies (well over a megabyte a frame). So each offscreen frame is flushed
    // with a fence, and the frame two back must be drawn before this one returns.
    if (finishEachFrame) {
        glFinish();
    } else if (!onScreen_) {
        GLsync& oldest = frameFences_[nextFence_];
        if (oldest) {
            glClientWaitSync(static_cast<GLsync>(oldest), GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
            glDeleteSync(static_cast<GLsync>(oldest));
        }
        oldest = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
        nextFence_ = (nextFence_ + 1) % kFramesInFlight;
    }
}

void RenderSystem::blitToWindow() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // The window loop presents (swaps) once the frame is complete.
}

bool RenderSystem::pixelRect(const Camera& camera, int& x, int& y, int& w, int& h) const {
    const ViewRect& v = camera.viewport;
    x = static_cast<int>(std::lround(std::clamp(v.x, 0.f, 1.f) * width_));
    y = static_cast<int>(std::lround(std::clamp(v.y, 0.f, 1.f) * height_));
    w = static_cast<int>(std::lround(std::clamp(v.width, 0.f, 1.f) * width_));
    h = std::min(static_cast<int>(std::lround(std::clamp(v.height, 0.f, 1.f) * height_)), height_ - y);
    w = std::min(w, width_ - x);
    return w > 0 && h > 0;
}

// A camera that redraws every nth frame draws into its own buffers, which are copied into its
// viewport every frame. It draws afresh on its nth frame (counted in drawn frames, so runs repeat),
// when it was not drawn the frame before (just enabled) and when its size changes.
void RenderSystem::drawCached(Camera& camera, double time) {
    int x = 0, y = 0, w = 0, h = 0;
    if (!pixelRect(camera, x, y, w, h)) return;
    ViewCache* cache = nullptr;
    for (ViewCache& c : viewCaches_)
        if (c.camera == &camera) cache = &c;
    for (ViewCache& c : viewCaches_)
        if (!cache && c.used + 1 < frameCount_) cache = &c;  // one no camera used last frame
    if (!cache) cache = &viewCaches_.emplace_back();
    const bool current = cache->camera == &camera && cache->used + 1 == frameCount_ && cache->width == w &&
                         cache->height == h &&
                         frameCount_ - cache->drawn < static_cast<uint64_t>(camera.redrawEvery);
    cache->camera = &camera;
    cache->used = frameCount_;
    if (!current) {
        if (!cache->fbo) {
            glGenFramebuffers(1, &cache->fbo);
            glGenRenderbuffers(2, cache->buffers);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, cache->fbo);
        if (cache->width != w || cache->height != h) {
            glBindRenderbuffer(GL_RENDERBUFFER, cache->buffers[0]);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
            glBindRenderbuffer(GL_RENDERBUFFER, cache->buffers[1]);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      cache->buffers[0]);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      cache->buffers[1]);
            cache->width = w;
            cache->height = h;
        }
        drawCamera(camera, time, true);
        cache->drawn = frameCount_;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, cache->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(0, 0, w, h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void RenderSystem::drawCamera(Camera& camera, double time, bool ownTarget) {
    int x = 0, y = 0, w = 0, h = 0;
    if (!pixelRect(camera, x, y, w, h)) return;
    if (ownTarget) x = y = 0;
    glViewport(x, y, w, h);
    // A camera over the whole screen (or its own buffers) needs no scissor, and as the first one
    // drawn its depth is fresh from the frame's clear; a partial clear is the slow kind for a
    // software rasteriser.
    const bool fullScreen = ownTarget || (x == 0 && y == 0 && w == width_ && h == height_);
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
        const Vec4 tint = tintOf(camera);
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

    const Mat4 viewProj = proj * view;
    lap(stats_.passMs.opaque);  // a camera's clear goes with its opaque pass
    collectBatches(camera, viewProj);
    lap(stats_.passMs.collect);
    drawBatches(false, camera, view, proj, time);
    lap(stats_.passMs.opaque);
    // The sky goes in after the opaque pass, at the far plane behind the depth test, so only the
    // pixels no object covers pay for it, and from the horizon up only.
    // Only the frame's first camera over the whole screen finds the horizon's colour under its sky.
    if (camera.clear == Camera::Clear::Sky) drawSky(camera, view, proj, freshDepth && !camera.orthographic);
    lap(stats_.passMs.sky);
    drawBatches(true, camera, view, proj, time);
    lap(stats_.passMs.transparent);

    // The underwater tint is not a pass of its own: the scene and sky shaders blend it in.
    glDisable(GL_SCISSOR_TEST);
}

void RenderSystem::drawSky(Camera& camera, const Mat4& view, const Mat4& proj, bool fromHorizon) {
    const RenderSettings& rs = RenderSettings::active();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(skyProgram_);
    Mat4 inv = glm::inverse(proj * view);
    glUniformMatrix4fv(u_->skyInvViewProj, 1, GL_FALSE, &inv[0][0]);
    Vec3 eye = camera.transform().position();
    glUniform3f(u_->skyCameraPos, eye.x, eye.y, eye.z);
    Vec3 top = rs.skyTop, horizon = rs.skyHorizon;
    glUniform3f(u_->skyTop, top.x, top.y, top.z);
    glUniform3f(u_->skyHorizon, horizon.x, horizon.y, horizon.z);
    glUniform1i(u_->skyOrtho, camera.orthographic ? 1 : 0);
    glUniform1i(u_->skyBands, kSkyBands);
    const Vec4 tint = tintOf(camera);
    glUniform4f(u_->skyTint, tint.x, tint.y, tint.z, tint.w);
    glUniform1f(u_->skyBottom, fromHorizon ? horizonBottom(inv, eye) : -1.f);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, (kSkyBands + 1) * 2);
    glDepthMask(GL_TRUE);
}

void RenderSystem::collectBatches(Camera& camera, const Mat4& viewProj) {
    std::vector<DrawItem>& items = drawItems();
    items.clear();
    staged_.clear();
    auto stage = [this](const Mat4& model, const Vec4& tint) {
        Instance in;
        std::memcpy(in.model, &model[0][0], sizeof(float) * 16);
        std::memcpy(in.tint, &tint[0], sizeof(float) * 4);
        staged_.push_back(in);
        return static_cast<uint32_t>(staged_.size() - 1);
    };
    const Vec3 eye = camera.transform().position();
    const Vec3 fwd = camera.transform().forward();
    // Frustum planes from the combined matrix, for sphere culling.
    Vec4* planes = planes_;
    const Mat4 m = glm::transpose(viewProj);
    planes[0] = m[3] + m[0];
    planes[1] = m[3] - m[0];
    planes[2] = m[3] + m[1];
    planes[3] = m[3] - m[1];
    planes[4] = m[3] + m[2];
    planes[5] = m[3] - m[2];
    for (int k = 0; k < 6; ++k)
        planes[k] /= glm::length(Vec3(planes[k]));
    // How many pixels a world unit covers at a distance of one unit (perspective) or anywhere
    // (orthographic): a bounding radius times this, over the depth, is its size on screen.
    const float viewHeight = std::max(1.f, camera.viewport.height * height_);
    pixelsPerUnit_ = camera.orthographic
                         ? viewHeight / (2.f * std::max(camera.orthographicSize, 1e-3f))
                         : viewHeight / (2.f * std::tan(glm::radians(camera.fieldOfView) * 0.5f));
    orthographic_ = camera.orthographic;
    eye_ = eye;
    // Beyond the end of the fog a surface is the fog's colour whatever its detail: only its outline
    // shows, which the coarsest stand-in draws as well.
    const RenderSettings& look = RenderSettings::active();
    fogEnd_ =
        look.fog && camera.useFog && !camera.orthographic ? look.fogEnd : std::numeric_limits<float>::max();
    for (MeshRenderer* r : MeshRenderer::allEnabled()) {
        Mesh* mesh = r->mesh.get();
        Material* material = r->material.get();
        if (!mesh || !material || mesh->indices.empty()) continue;
        if (!(camera.cullingMask & (1u << (r->object().layer() & 31)))) continue;
        if (camera.showsMapMarkers && !r->onMap) continue;
        Mat4 model = matrixOf(*r);
        Vec3 center = Vec3(model * Vec4(mesh->boundsCenter(), 1.f));
        float radius = mesh->boundsRadius() * maxScale(model);
        if (!inFrustum(center, radius)) continue;
        float depth = glm::dot(center - eye, fwd);
        // Every triangle costs a software rasteriser its set-up, however few pixels it covers: what
        // is under a pixel across is left out, and what is small on screen draws its coarse stand-ins
        // (each below its mesh's `coarseBelow` pixels of radius), which look the same. A cylinder or
        // cone goes by its radius across its axis, where its facets are.
        const float pixels = screenRadius(radius, depth);
        if (pixels < std::max(kLeastPixels, r->detailPixels)) continue;
        const bool fogged = depth - radius > fogEnd_;
        // (The map looks down that axis, where the outline is the polygon itself: there it goes by its
        // whole size, so a pine from above stays round.)
        const float detail = mesh->radiusAcrossY > 0.f && !orthographic_
                                 ? screenRadius(mesh->radiusAcrossY * scaleAcrossY(model), depth)
                                 : pixels;
        while (mesh->coarse && (detail < mesh->coarseBelow || fogged))
            mesh = mesh->coarse.get();
        // The material's colour travels with the instance, so materials that differ only in colour
        // (a palette) share their draws.
        items.push_back(
            {material, mesh, depth, stage(model, r->tint * material->color), radius > kLargeRadius});
    }
    // Particles: instanced cubes and flakes with the tint as their colour.
    static MaterialPtr particleMaterial = [] {
        auto m = std::make_shared<Material>("particles", Vec4(1.f));
        m->emission = 0.55f;
        m->receivesCookie = false;
        return m;
    }();
    static MeshPtr flake = meshes::makeSphere(6, 4);
    for (ParticleBurst* b : ParticleBurst::allEnabled()) {
        Mesh* mesh = b->cubes ? meshes::box().get() : flake.get();
        for (const ParticleBurst::Particle& p : b->particles()) {
            if (p.age >= p.life) continue;
            float s = b->size * (1.f - 0.6f * p.age / p.life);
            Mat4 model = glm::translate(Mat4(1.f), p.position) *
                         glm::mat4_cast(angleAxis(p.spin * p.age, Vec3(0.3f, 1.f, 0.2f))) *
                         glm::scale(Mat4(1.f), Vec3(s));
            items.push_back({particleMaterial.get(), mesh, glm::dot(p.position - eye, fwd),
                             stage(model, p.color * particleMaterial->color), false});
        }
    }
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->transparent != b.material->transparent) return !a.material->transparent;
        if (a.material->transparent) return a.depth > b.depth;  // back to front
        // Ground and water last: the objects standing on them fill the depth buffer first, so the
        // large surfaces skip the pixels already covered.
        if (a.large != b.large) return !a.large;
        // Of the large ones the terrain (a mesh in parts) goes last: the sand patches and shores
        // lying on it cover their pixels first, whatever the order of their allocations.
        if (a.large) {
            const bool at = !a.mesh->parts.empty(), bt = !b.mesh->parts.empty();
            if (at != bt) return bt;
        }
        // Opaque water before the ground: the seabed under it is then skipped by the depth test.
        bool aw = a.material->shading == Material::Shading::Water,
             bw = b.material->shading == Material::Shading::Water;
        if (aw != bw) return aw;
        if (drawState(*a.material) != drawState(*b.material))
            return drawState(*a.material) < drawState(*b.material);
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.depth < b.depth;  // one draw's instances front to back: the depth test spares pixels
    });
    // Instance data for every item, uploaded once for the camera.
    instances_.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        instances_[i] = staged_[items[i].source];
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    size_t bytes = instances_.size() * sizeof(Instance);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

void RenderSystem::drawBatches(bool transparentPass, Camera& camera, const Mat4& view, const Mat4& proj,
                               double time) {
    std::vector<DrawItem>& items = drawItems();
    const RenderSettings& rs = RenderSettings::active();
    const Mat4 viewProj = proj * view;
    const Vec3 eye = camera.transform().position();
    Light* light = Light::active();
    const Vec3 dir = light ? light->direction() : glm::normalize(Vec3(0.35f, -1.f, 0.45f));
    const Vec3 lightColor = light ? light->color * light->intensity : Vec3(0.9f);
    const bool fog = rs.fog && camera.useFog;
    const Vec4 tint = tintOf(camera);
    Texture* cookie = light ? light->cookie.get() : nullptr;
    const Vec3 right = light ? light->transform().right() : Vec3(1.f, 0.f, 0.f);
    const Vec3 up = light ? light->transform().up() : Vec3(0.f, 1.f, 0.f);
    const float cookieSize = light ? std::max(light->cookieSize, 0.01f) : 1.f;
    if (cookie) cookie->bind(1);
    // On a software rasteriser the cookie is read bilinear from its full-size level only (no level of
    // detail to work out per pixel, half the texel reads of trilinear) on every lit pixel of a Water
    // level. A GPU keeps the texture's own trilinear filter (sampler 0).
    glBindSampler(1, cookieSampler_);
    for (LitVariant& v : u_->lit)
        v.prepared = false;
    // Switches to a variant, setting the frame-wide uniforms the first time it is used in this pass.
    auto use = [&](LitVariant& v) {
        glUseProgram(v.program);
        if (v.prepared) return;
        glUniformMatrix4fv(v.viewProj, 1, GL_FALSE, &viewProj[0][0]);
        glUniform3f(v.cameraPos, eye.x, eye.y, eye.z);
        glUniform1f(v.time, static_cast<float>(std::fmod(time, 10000.0)));
        glUniform3f(v.lightDir, dir.x, dir.y, dir.z);
        glUniform3f(v.lightColor, lightColor.x, lightColor.y, lightColor.z);
        glUniform3f(v.ambient, rs.ambient.x, rs.ambient.y, rs.ambient.z);
        glUniform1i(v.fog, fog ? 1 : 0);
        glUniform2f(v.fogRange, rs.fogStart, rs.fogEnd);
        glUniform3f(v.fogColor, rs.fogColor.x, rs.fogColor.y, rs.fogColor.z);
        glUniform4f(v.tint, tint.x, tint.y, tint.z, tint.w);
        glUniform3f(v.lightRight, right.x, right.y, right.z);
        glUniform3f(v.lightUp, up.x, up.y, up.z);
        glUniform1f(v.cookieSize, cookieSize);
        glUniform1i(v.mainTex, 0);
        glUniform1i(v.cookie, 1);
        v.prepared = true;
    };
    if (transparentPass) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }
    Material* lastMaterial = nullptr;
    size_t i = 0;
    while (i < items.size()) {
        const DrawItem& first = items[i];
        if (first.material->transparent != transparentPass) {
            ++i;
            continue;
        }
        const DrawState state = drawState(*first.material);
        size_t j = i + 1;
        while (j < items.size() && items[j].mesh == first.mesh &&
               (items[j].material == first.material || drawState(*items[j].material) == state))
            ++j;
        Material& mat = *first.material;
        if (!lastMaterial || drawState(*lastMaterial) != state) {
            const bool water = mat.shading == Material::Shading::Water;
            LitVariant& v = u_->lit[(mat.mainTexture ? 1 : 0) | ((cookie && mat.receivesCookie) ? 2 : 0) |
                                    (water ? 4 : 0)];
            use(v);
            glUniform4f(v.color, 1.f, 1.f, 1.f, 1.f);  // the colour is in each instance's tint
            glUniform1i(v.shading, static_cast<int>(mat.shading));
            glUniform2f(v.texScale, mat.textureScale.x, mat.textureScale.y);
            glUniform1f(v.emission, mat.emission);
            if (mat.mainTexture) mat.mainTexture->bind(0);
            if (mat.doubleSided || mat.shading == Material::Shading::Water)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            lastMaterial = &mat;
        }
        first.mesh->bind(instanceBuffer_, i * sizeof(Instance));
        GLsizei count = static_cast<GLsizei>(j - i);
        if (count == 1 && !first.mesh->parts.empty()) {
            drawVisibleParts(*first.mesh, i);
            i = j;
            continue;
        }
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(first.mesh->indices.size()),
                                GL_UNSIGNED_INT, nullptr, count);
        ++stats_.drawCalls;
        stats_.instances += count;
        stats_.triangles += static_cast<int64_t>(first.mesh->triangleCount()) * count;
        i = j;
    }
    glBindVertexArray(0);
    if (transparentPass) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

float RenderSystem::screenRadius(float radius, float depth) const {
    if (orthographic_) return radius * pixelsPerUnit_;
    return radius * pixelsPerUnit_ / std::max(std::abs(depth), 1e-3f);
}

bool RenderSystem::inFrustum(Vec3 center, float radius) const {
    for (const Vec4& p : planes_)
        if (glm::dot(Vec3(p), center) + p.w < -radius) return false;
    return true;
}

// A mesh in parts (a terrain) drawn once: only the parts in view, each from the fine mesh or one of
// its coarse stand-ins by the size of its cells on screen, each run of neighbouring visible parts of
// the same detail in one draw.
void RenderSystem::drawVisibleParts(Mesh& mesh, size_t instance) {
    Mat4 model;
    std::memcpy(&model[0][0], instances_[instance].model, sizeof(float) * 16);
    const float scale = maxScale(model);
    // The levels of detail that cut the mesh into the same parts, finest first.
    constexpr int kMaxLevels = 4;
    Mesh* levels[kMaxLevels] = {&mesh};
    int levelCount = 1;
    for (Mesh* m = mesh.coarse.get(); m && levelCount < kMaxLevels && m->parts.size() == mesh.parts.size();
         m = m->coarse.get())
        levels[levelCount++] = m;
    // The eye in the mesh's own space, where the parts' boxes are.
    const Vec3 localEye = Vec3(glm::inverse(model) * Vec4(eye_, 1.f));
    const Mesh* bound = &mesh;  // drawBatches bound the fine mesh
    const size_t n = mesh.parts.size();
    // -1: out of view, else the level to draw.
    auto detail = [&](size_t k) {
        const Mesh::Part& part = mesh.parts[k];
        if (!inFrustum(Vec3(model * Vec4(part.center, 1.f)), part.radius * scale)) return -1;
        if (levelCount == 1 || part.cellSize <= 0.f) return 0;
        // The size on screen of a cell at the part's nearest point; beyond the fog the coarsest.
        const Vec3 outside = glm::max(glm::abs(localEye - part.center) - part.extent, Vec3(0.f));
        const float nearest = orthographic_ ? 1.f : std::max(glm::length(outside) * scale, 1e-3f);
        if (nearest > fogEnd_) return levelCount - 1;
        int level = 0;
        while (level + 1 < levelCount &&
               screenRadius(levels[level]->parts[k].cellSize * scale, nearest) < kCoarseCellPixels)
            ++level;
        return level;
    };
    size_t k = 0;
    int level = n ? detail(0) : -1;
    while (k < n) {
        if (level < 0) {
            if (++k < n) level = detail(k);
            continue;
        }
        Mesh& from = *levels[level];
        if (&from != bound) {
            from.bind(instanceBuffer_, instance * sizeof(Instance));
            bound = &from;
        }
        uint32_t first = from.parts[k].firstIndex, count = from.parts[k].indexCount;
        int next = -1;
        for (++k; k < n; ++k) {
            next = detail(k);
            if (next != level || from.parts[k].firstIndex != first + count) break;
            count += from.parts[k].indexCount;
        }
        glDrawElementsInstanced(
            GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)), 1);
        ++stats_.drawCalls;
        ++stats_.instances;
        stats_.triangles += count / 3;
        level = next;
    }
}

RgbaImage RenderSystem::readPixels() {
    RgbaImage image;
    if (!drewFrame_ || !fbo_) return image;
    context_->makeCurrent();
    image.resize(targetWidth_, targetHeight_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL rows run bottom up; pictures run top down.
    const size_t row = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < image.height / 2; ++y) {
        uint8_t* a = &image.pixels[y * row];
        uint8_t* b = &image.pixels[(image.height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (size_t p = 3; p < image.pixels.size(); p += 4)
        image.pixels[p] = 255;  // screenshots are opaque
    return image;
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
