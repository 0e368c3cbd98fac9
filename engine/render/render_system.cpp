#include "engine/render/render_system.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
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
#include "engine/render/shader.h"

namespace engine {

namespace {

RenderSystem* currentRenderSystem = nullptr;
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
uniform int uShading;  // 0 lit, 1 unlit, 2 water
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
out vec2 vUv;
out vec4 vColor;
out vec3 vAmbient;
out vec3 vSun;
out float vFog;
out vec2 vCookieUv;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPos, 1.0);
    vec3 n = normalize(transpose(inverse(mat3(model))) * aNormal);
    vec4 color = aColor * aTint;
    if (uShading == 2) {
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
    float diffuse = max(dot(n, -uLightDir), 0.0);
    if (uShading == 1) {
        vAmbient = vec3(1.0);
        vSun = vec3(0.0);
    } else {
        vAmbient = mix(uAmbient, vec3(1.0), uEmission);
        vSun = uLightColor * diffuse * (1.0 - uEmission);
    }
    vColor = color;
    vUv = aUv * uTexScale;
    vCookieUv = vec2(dot(world.xyz, uLightRight), dot(world.xyz, uLightUp)) / uCookieSize;
    float dist = length(world.xyz - uCameraPos);
    vFog = uFog == 1 ? clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0) : 0.0;
    gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vAmbient;
in vec3 vSun;
in float vFog;
in vec2 vCookieUv;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform int uHasTex;
uniform sampler2D uCookie;
uniform int uHasCookie;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor;
    if (uHasTex == 1) base *= texture(uMainTex, vUv);
    vec3 sun = vSun;
    if (uHasCookie == 1) sun *= texture(uCookie, vCookieUv).rgb * 1.6;
    vec3 color = base.rgb * (vAmbient + sun);
    fragColor = vec4(mix(color, uFogColor, vFog), base.w);
}
)";

// Sky gradient for the whole viewport (and flat full-viewport fills: the underwater tint).
const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";
const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec4 uFlat;  // alpha > 0: a flat fill of this colour instead of the sky
uniform int uOrtho;
out vec4 fragColor;
void main() {
    if (uFlat.w > 0.0) {
        fragColor = uFlat;
        return;
    }
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    float t = uOrtho == 1 ? 0.0 : dir.y;
    vec3 color = t >= 0.0 ? mix(uHorizon, uTop, sqrt(t)) : uHorizon * (1.0 + t * 0.35);
    fragColor = vec4(color, 1.0);
}
)";

Mat4 matrixOf(const MeshRenderer& r) {
    return r.object().transform().localToWorld();
}

float maxScale(const Mat4& m) {
    return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                               glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

}  // namespace

unsigned gpuEpoch() {
    return epochCounter;
}
void nextGpuEpoch() {
    ++epochCounter;
}

struct RenderSystem::Uniforms {
    int viewProj, cameraPos, time, shading, texScale, lightDir, lightColor, ambient, emission, fog, fogRange,
        lightRight, lightUp, cookieSize, color, mainTex, hasTex, cookie, hasCookie, fogColor;
    int skyInvViewProj, skyCameraPos, skyTop, skyHorizon, skyFlat, skyOrtho;
};

// A drawn thing of one camera: its batch key and the source of its instance data.
struct DrawItem {
    Material* material;
    Mesh* mesh;
    float depth;
    Mat4 model;
    Vec4 tint;
};

namespace {
std::vector<DrawItem>& drawItems() {
    static std::vector<DrawItem> items;
    return items;
}
}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<GpuContext> context, SDL_Window* window, int width, int height)
    : context_(std::move(context)), window_(window), width_(std::max(width, 1)), height_(std::max(height, 1)) {}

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
    return system;
}

std::unique_ptr<RenderSystem> RenderSystem::createForWindow(SDL_Window* window, bool vsync, std::string* error) {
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

bool RenderSystem::init(std::string* error) {
    nextGpuEpoch();
    context_->makeCurrent();
    std::string why;
    litProgram_ = buildProgram(kLitVertex, kLitFragment, &why);
    if (litProgram_) skyProgram_ = buildProgram(kSkyVertex, kSkyFragment, &why);
    if (!litProgram_ || !skyProgram_) {
        Log::error("renderer shaders: ", why);
        if (error) *error = why;
        return false;
    }
    u_ = std::make_unique<Uniforms>();
    auto L = [this](const char* n) { return glGetUniformLocation(litProgram_, n); };
    auto S = [this](const char* n) { return glGetUniformLocation(skyProgram_, n); };
    *u_ = Uniforms{L("uViewProj"),  L("uCameraPos"), L("uTime"),        L("uShading"),   L("uTexScale"),
                   L("uLightDir"),  L("uLightColor"), L("uAmbient"),    L("uEmission"),  L("uFog"),
                   L("uFogRange"),  L("uLightRight"), L("uLightUp"),    L("uCookieSize"), L("uColor"),
                   L("uMainTex"),   L("uHasTex"),    L("uCookie"),      L("uHasCookie"), L("uFogColor"),
                   S("uInvViewProj"), S("uCameraPos"), S("uTop"),       S("uHorizon"),   S("uFlat"),
                   S("uOrtho")};
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);
    painter_ = std::make_unique<UiPainter>();
    instances_.reserve(4096);
    drawItems().reserve(4096);
    currentRenderSystem = this;
    Log::info("renderer: ", context_->description(), context_->offscreen() ? " (offscreen)" : "");
    return true;
}

RenderSystem::~RenderSystem() {
    if (currentRenderSystem == this) currentRenderSystem = nullptr;
    if (!context_) return;
    context_->makeCurrent();
    if (painter_) painter_->releaseGpu();
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (litProgram_) glDeleteProgram(litProgram_);
    if (skyProgram_) glDeleteProgram(skyProgram_);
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

void RenderSystem::sceneUnloading() {
    RenderSettings::reset();
}

int RenderSystem::addOverlay(Overlay overlay) {
    int id = nextOverlayId_++;
    overlays_.emplace_back(id, std::move(overlay));
    return id;
}

void RenderSystem::removeOverlay(int id) {
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [id](auto& o) { return o.first == id; }),
                    overlays_.end());
}

void RenderSystem::ensureTarget() {
    if (fbo_ && targetWidth_ == width_ && targetHeight_ == height_) return;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colorRb_);
        glGenRenderbuffers(1, &depthRb_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::error("renderer: the frame buffer of ", width_, " x ", height_, " is incomplete");
    targetWidth_ = width_;
    targetHeight_ = height_;
}

void RenderSystem::render() {
    if (!context_) return;
    context_->makeCurrent();
    if (window_) {
        int w = 0, h = 0;
        context_->drawableSize(w, h);
        if (w > 0 && h > 0 && (w != width_ || h != height_)) resize(w, h);
    }
    ensureTarget();
    stats_ = RenderStats{};
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Vec3 bg = RenderSettings::current().skyHorizon * 0.35f;
    glClearColor(bg.x, bg.y, bg.z, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    cameras_.assign(Camera::allEnabled().begin(), Camera::allEnabled().end());
    std::stable_sort(cameras_.begin(), cameras_.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    double time = Engine::current() ? Engine::current()->time().time : 0.0;
    for (Camera* camera : cameras_) {
        drawCamera(*camera, time);
        ++stats_.cameras;
    }

    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    painter_->begin(width_, height_);
    drawCanvases(*painter_);
    for (auto& [id, overlay] : overlays_) overlay(*painter_);
    stats_.uiQuads = static_cast<int>(painter_->quadCount());
    painter_->flush();
    drewFrame_ = true;
    if (window_) blitToWindow();
}

void RenderSystem::blitToWindow() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // The window loop presents (swaps) once the frame is complete.
}

void RenderSystem::drawCamera(Camera& camera, double time) {
    const ViewRect& v = camera.viewport;
    int x = static_cast<int>(std::lround(std::clamp(v.x, 0.f, 1.f) * width_));
    int y = static_cast<int>(std::lround(std::clamp(v.y, 0.f, 1.f) * height_));
    int w = static_cast<int>(std::lround(std::clamp(v.width, 0.f, 1.f) * width_));
    int h = static_cast<int>(std::lround(std::clamp(v.height, 0.f, 1.f) * height_));
    w = std::min(w, width_ - x);
    h = std::min(h, height_ - y);
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Mat4 view = camera.viewMatrix();
    const Mat4 proj = camera.projectionMatrix(static_cast<float>(w) / static_cast<float>(h));
    if (camera.clear == Camera::Clear::SolidColor) {
        glClearColor(camera.backgroundColor.x, camera.backgroundColor.y, camera.backgroundColor.z, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
        if (camera.clear == Camera::Clear::Sky) drawSky(camera, view, proj);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);

    const Mat4 viewProj = proj * view;
    collectBatches(camera, viewProj);
    drawBatches(false, camera, view, proj, time);
    drawBatches(true, camera, view, proj, time);

    const RenderSettings& rs = RenderSettings::current();
    if (camera.useFog && rs.tint.w > 0.f) {
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(skyProgram_);
        glUniform4f(u_->skyFlat, rs.tint.x, rs.tint.y, rs.tint.z, rs.tint.w);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDisable(GL_BLEND);
    }
    glDisable(GL_SCISSOR_TEST);
}

void RenderSystem::drawSky(Camera& camera, const Mat4& view, const Mat4& proj) {
    const RenderSettings& rs = RenderSettings::current();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(skyProgram_);
    Mat4 inv = glm::inverse(proj * view);
    glUniformMatrix4fv(u_->skyInvViewProj, 1, GL_FALSE, &inv[0][0]);
    Vec3 top = rs.skyTop, horizon = rs.skyHorizon;
    glUniform3f(u_->skyTop, top.x, top.y, top.z);
    glUniform3f(u_->skyHorizon, horizon.x, horizon.y, horizon.z);
    glUniform4f(u_->skyFlat, 0.f, 0.f, 0.f, 0.f);
    glUniform1i(u_->skyOrtho, camera.orthographic ? 1 : 0);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void RenderSystem::collectBatches(Camera& camera, const Mat4& viewProj) {
    std::vector<DrawItem>& items = drawItems();
    items.clear();
    const Vec3 eye = camera.transform().position();
    const Vec3 fwd = camera.transform().forward();
    // Frustum planes from the combined matrix, for sphere culling.
    Vec4 planes[6];
    const Mat4 m = glm::transpose(viewProj);
    planes[0] = m[3] + m[0];
    planes[1] = m[3] - m[0];
    planes[2] = m[3] + m[1];
    planes[3] = m[3] - m[1];
    planes[4] = m[3] + m[2];
    planes[5] = m[3] - m[2];
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
    for (MeshRenderer* r : MeshRenderer::allEnabled()) {
        Mesh* mesh = r->mesh.get();
        Material* material = r->material.get();
        if (!mesh || !material || mesh->indices.empty()) continue;
        if (!(camera.cullingMask & (1u << (r->object().layer() & 31)))) continue;
        Mat4 model = matrixOf(*r);
        Vec3 center = Vec3(model * Vec4(mesh->boundsCenter(), 1.f));
        float radius = mesh->boundsRadius() * maxScale(model);
        bool visible = true;
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), center) + p.w < -radius) {
                visible = false;
                break;
            }
        if (!visible) continue;
        items.push_back({material, mesh, glm::dot(center - eye, fwd), model, r->tint});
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
            items.push_back({particleMaterial.get(), mesh, glm::dot(p.position - eye, fwd), model, p.color});
        }
    }
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->transparent != b.material->transparent) return !a.material->transparent;
        if (a.material->transparent) return a.depth > b.depth;  // back to front
        if (a.material != b.material) return a.material < b.material;
        return a.mesh < b.mesh;
    });
    // Instance data for every item, uploaded once for the camera.
    instances_.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        std::memcpy(instances_[i].model, &items[i].model[0][0], sizeof(float) * 16);
        std::memcpy(instances_[i].tint, &items[i].tint[0], sizeof(float) * 4);
    }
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
    const RenderSettings& rs = RenderSettings::current();
    glUseProgram(litProgram_);
    const Mat4 viewProj = proj * view;
    glUniformMatrix4fv(u_->viewProj, 1, GL_FALSE, &viewProj[0][0]);
    Vec3 eye = camera.transform().position();
    glUniform3f(u_->cameraPos, eye.x, eye.y, eye.z);
    glUniform1f(u_->time, static_cast<float>(std::fmod(time, 10000.0)));
    Light* light = Light::active();
    Vec3 dir = light ? light->direction() : glm::normalize(Vec3(0.35f, -1.f, 0.45f));
    Vec3 lightColor = light ? light->color * light->intensity : Vec3(0.9f);
    glUniform3f(u_->lightDir, dir.x, dir.y, dir.z);
    glUniform3f(u_->lightColor, lightColor.x, lightColor.y, lightColor.z);
    glUniform3f(u_->ambient, rs.ambient.x, rs.ambient.y, rs.ambient.z);
    bool fog = rs.fog && camera.useFog;
    glUniform1i(u_->fog, fog ? 1 : 0);
    glUniform2f(u_->fogRange, rs.fogStart, rs.fogEnd);
    glUniform3f(u_->fogColor, rs.fogColor.x, rs.fogColor.y, rs.fogColor.z);
    Texture* cookie = light ? light->cookie.get() : nullptr;
    if (light) {
        Vec3 right = light->transform().right(), up = light->transform().up();
        glUniform3f(u_->lightRight, right.x, right.y, right.z);
        glUniform3f(u_->lightUp, up.x, up.y, up.z);
        glUniform1f(u_->cookieSize, std::max(light->cookieSize, 0.01f));
    }
    if (cookie) cookie->bind(1);
    glUniform1i(u_->mainTex, 0);
    glUniform1i(u_->cookie, 1);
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
        size_t j = i + 1;
        while (j < items.size() && items[j].material == first.material && items[j].mesh == first.mesh) ++j;
        Material& mat = *first.material;
        if (&mat != lastMaterial) {
            glUniform4f(u_->color, mat.color.x, mat.color.y, mat.color.z, mat.color.w);
            glUniform1i(u_->shading, static_cast<int>(mat.shading));
            glUniform2f(u_->texScale, mat.textureScale.x, mat.textureScale.y);
            glUniform1f(u_->emission, mat.emission);
            glUniform1i(u_->hasCookie, (cookie && mat.receivesCookie) ? 1 : 0);
            if (mat.mainTexture) mat.mainTexture->bind(0);
            glUniform1i(u_->hasTex, mat.mainTexture ? 1 : 0);
            if (mat.doubleSided || mat.shading == Material::Shading::Water)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            lastMaterial = &mat;
        }
        first.mesh->bind(instanceBuffer_, i * sizeof(Instance));
        GLsizei count = static_cast<GLsizei>(j - i);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(first.mesh->indices.size()), GL_UNSIGNED_INT,
                                nullptr, count);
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

PixelImage RenderSystem::readPixels() {
    PixelImage image;
    if (!drewFrame_ || !fbo_) return image;
    context_->makeCurrent();
    image.width = targetWidth_;
    image.height = targetHeight_;
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL rows run bottom up; pictures run top down.
    const size_t row = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < image.height / 2; ++y) {
        uint8_t* a = &image.rgba[y * row];
        uint8_t* b = &image.rgba[(image.height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (size_t p = 3; p < image.rgba.size(); p += 4) image.rgba[p] = 255;  // screenshots are opaque
    return image;
}

bool RenderSystem::saveScreenshot(const std::string& path) {
    PixelImage image = readPixels();
    if (image.empty()) {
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
