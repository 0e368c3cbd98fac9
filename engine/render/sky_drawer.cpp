#include "engine/render/sky_drawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader.h"
#include "engine/render/shader_sources.h"

namespace engine {

namespace {

constexpr int kSkyBands = 24;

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

}  // namespace

bool SkyDrawer::init(std::string* error) {
    program_ = buildProgram(shaders::kSkyVertex, shaders::kSkyFragment, error);
    if (!program_) return false;
    auto S = [this](const char* n) { return glGetUniformLocation(program_, n); };
    invViewProj_ = S("uInvViewProj"), cameraPos_ = S("uCameraPos"), top_ = S("uTop");
    horizon_ = S("uHorizon"), ortho_ = S("uOrtho"), bands_ = S("uBands"), tint_ = S("uTint");
    bottom_ = S("uBottom");
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

void SkyDrawer::release() {
    if (program_) glDeleteProgram(program_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    *this = SkyDrawer{};
}

void SkyDrawer::draw(const Camera& camera, const Mat4& view, const Mat4& proj, bool fromHorizon) {
    const RenderSettings& rs = RenderSettings::active();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    Mat4 inv = glm::inverse(proj * view);
    glUniformMatrix4fv(invViewProj_, 1, GL_FALSE, &inv[0][0]);
    Vec3 eye = camera.transform().position();
    glUniform3f(cameraPos_, eye.x, eye.y, eye.z);
    Vec3 top = rs.skyTop, horizon = rs.skyHorizon;
    glUniform3f(top_, top.x, top.y, top.z);
    glUniform3f(horizon_, horizon.x, horizon.y, horizon.z);
    glUniform1i(ortho_, camera.orthographic ? 1 : 0);
    glUniform1i(bands_, kSkyBands);
    const Vec4 tint = cameraTint(camera);
    glUniform4f(tint_, tint.x, tint.y, tint.z, tint.w);
    glUniform1f(bottom_, fromHorizon ? horizonBottom(inv, eye) : -1.f);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, (kSkyBands + 1) * 2);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
