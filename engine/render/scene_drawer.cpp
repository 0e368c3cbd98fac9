/*
 * Submits the lit meshes of a render queue to OpenGL as instanced draws. One shader source is
 * built into eight variants, and each batch picks the one matching its texture, cookie and water
 * needs. The order of calls matters: init once, then upload to copy the queue's instances into the
 * shared instance buffer, then draw for the opaque and the transparent pass with that same queue,
 * because batches address their instances by position in that buffer. Draw adds to the caller's
 * stats and does not reset them.
 */
#include "engine/render/scene_drawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_queue.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/shader.h"
#include "engine/render/shader_sources.h"

namespace engine {

bool SceneDrawer::init(bool softwareRasterizer, std::string* error) {
    for (int v = 0; v < 8; ++v) {
        // The variant's index is a bit mask: 1 for texture, 2 for cookie, 4 for waves, so variant
        // 5 has texture and waves. Draw builds the same mask from the material, so both places
        // must change together.
        std::string defines = std::string(v & 1 ? "#define WITH_TEXTURE 1\n" : "") +
                              (v & 2 ? "#define WITH_COOKIE 1\n" : "") +
                              (v & 4 ? "#define WITH_WAVES 1\n" : "");
        std::string vertex = defines + shaders::kLitVertex, fragment = defines + shaders::kLitFragment;
        Variant& lv = variants_[v];
        lv.program = buildProgram(vertex.c_str(), fragment.c_str(), error);
        if (!lv.program) return false;
        // A uniform that a variant doesn't use gives location -1, which glUniform calls ignore.
        // That lets draw set every uniform on every variant without checks.
        auto L = [&](const char* n) { return glGetUniformLocation(lv.program, n); };
        lv.viewProj = L("uViewProj"), lv.cameraPos = L("uCameraPos"), lv.time = L("uTime");
        lv.shading = L("uShading"), lv.texScale = L("uTexScale"), lv.lightDir = L("uLightDir");
        lv.lightColor = L("uLightColor"), lv.ambient = L("uAmbient"), lv.emission = L("uEmission");
        lv.fog = L("uFog"), lv.fogRange = L("uFogRange"), lv.lightRight = L("uLightRight");
        lv.lightUp = L("uLightUp"), lv.cookieSize = L("uCookieSize"), lv.color = L("uColor");
        lv.mainTex = L("uMainTex"), lv.cookie = L("uCookie"), lv.fogColor = L("uFogColor");
        lv.tint = L("uTint");
    }
    glGenBuffers(1, &instanceBuffer_);
    if (softwareRasterizer) {
        glGenSamplers(1, &cookieSampler_);
        // One filter for near and far, no mip levels: the rasteriser then skips working out a level
        // of detail per pixel. Within the fog's reach the caustic tile covers more pixels than it
        // has texels, so it is magnified almost everywhere and looks the same.
        glSamplerParameteri(cookieSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(cookieSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    return true;
}

// Needs the GL context to be current. Names that are zero are skipped, and the final reset clears
// the deleted names so a second call deletes nothing twice.
void SceneDrawer::release() {
    for (Variant& v : variants_)
        if (v.program) glDeleteProgram(v.program);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (cookieSampler_) glDeleteSamplers(1, &cookieSampler_);
    *this = SceneDrawer{};
}

void SceneDrawer::upload(const RenderQueue& queue) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = queue.instances().size() * sizeof(RenderQueue::Instance);
    // The buffer grows to at least double and never shrinks here: with a capacity of 1000 bytes, a
    // need of 1200 allocates 2000 and a need of 5000 allocates 5000. Reallocating drops the old
    // contents, which is fine as the whole queue is written next.
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), queue.instances().data());
}

void SceneDrawer::draw(const RenderQueue& queue, bool transparentPass, const Camera& camera,
                       const Mat4& viewProj, double time, RenderStats& stats) {
    const RenderSettings& rs = RenderSettings::active();
    const Vec3 eye = camera.transform().position();
    Light* light = Light::active();
    const Vec3 dir = light ? light->direction() : glm::normalize(Vec3(0.35f, -1.f, 0.45f));
    const Vec3 lightColor = light ? light->color * light->intensity : Vec3(0.9f);
    const bool fog = rs.fog && camera.useFog;
    const Vec4 tint = cameraTint(camera);
    Texture* cookie = light ? light->cookie.get() : nullptr;
    const Vec3 right = light ? light->transform().right() : Vec3(1.f, 0.f, 0.f);
    const Vec3 up = light ? light->transform().up() : Vec3(0.f, 1.f, 0.f);
    const float cookieSize = light ? std::max(light->cookieSize, 0.01f) : 1.f;
    if (cookie) cookie->bind(1);
    // On a software rasteriser the cookie is read bilinear from its full-size level only (no level of
    // detail to work out per pixel, half the texel reads of trilinear) on every lit pixel of a Water
    // level. A GPU keeps the texture's own trilinear filter (sampler 0).
    glBindSampler(1, cookieSampler_);
    // Uniform values stay in a program between calls, but the camera, light and fog may differ
    // this time, so every variant must be set up again.
    for (Variant& v : variants_)
        v.prepared = false;
    // Switches to a variant, setting the frame-wide uniforms the first time it is used in this pass.
    auto use = [&](Variant& v) {
        glUseProgram(v.program);
        if (v.prepared) return;
        glUniformMatrix4fv(v.viewProj, 1, GL_FALSE, &viewProj[0][0]);
        glUniform3f(v.cameraPos, eye.x, eye.y, eye.z);
        // Wrapped before narrowing to float, whose steps grow with the value: 12345.5 becomes
        // 2345.5, and below 10000 a step stays under about a thousandth.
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
        // Alpha has its own source factor of one so that an opaque target stays opaque: 0.5 over 1
        // gives 0.5 + 1 * 0.5 = 1, where the colour's factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }
    const std::vector<RenderQueue::Batch>& batches = queue.batches();
    const std::vector<RenderQueue::PartRun>& runs = queue.runs();
    // Opaque batches come first in the queue. With 10 batches and firstTransparent at 7, the
    // opaque pass draws 0 to 6 and the transparent pass 7 to 9.
    const size_t begin = transparentPass ? queue.firstTransparent() : 0;
    const size_t end = transparentPass ? batches.size() : queue.firstTransparent();
    for (size_t b = begin; b < end; ++b) {
        const RenderQueue::Batch& batch = batches[b];
        const Material& mat = *batch.material;
        // A batch without newState inherits program, uniforms, texture and culling from the one
        // before it, so the first batch of each pass must have it set.
        if (batch.newState) {
            const bool water = mat.shading == Material::Shading::Water;
            // The cookie bit needs both a light with a cookie and a material that receives it. A
            // textured, non-water material with both gives 1 | 2 = 3.
            Variant& v = variants_[(mat.mainTexture ? 1 : 0) | ((cookie && mat.receivesCookie) ? 2 : 0) |
                                   (water ? 4 : 0)];
            use(v);
            glUniform4f(v.color, 1.f, 1.f, 1.f, 1.f);  // the colour is in each instance's tint
            glUniform1i(v.shading, static_cast<int>(mat.shading));
            glUniform2f(v.texScale, mat.textureScale.x, mat.textureScale.y);
            glUniform1f(v.emission, mat.emission);
            if (mat.mainTexture) mat.mainTexture->bind(0);
            if (mat.doubleSided || water)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
        }
        // The draw calls take no first instance, so the batch's start is passed as a byte offset
        // when the mesh is bound.
        const size_t offset = batch.firstInstance * sizeof(RenderQueue::Instance);
        batch.mesh->bind(instanceBuffer_, offset);
        if (batch.byParts) {
            // The runs of the parts in view, each from its level of detail, all of the one instance.
            const Mesh* bound = batch.mesh;
            for (uint32_t r = batch.firstRun; r < batch.firstRun + batch.runCount; ++r) {
                const RenderQueue::PartRun& run = runs[r];
                if (run.mesh != bound) {
                    run.mesh->bind(instanceBuffer_, offset);
                    bound = run.mesh;
                }
                // The index argument is a byte offset into the bound index buffer: firstIndex 300
                // starts at byte 1200.
                glDrawElementsInstanced(
                    GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                    reinterpret_cast<const void*>(static_cast<uintptr_t>(run.firstIndex) * sizeof(uint32_t)),
                    1);
                ++stats.drawCalls;
                // Counts once per run, so one object drawn in three runs adds three instances.
                ++stats.instances;
                stats.triangles += run.indexCount / 3;
            }
            continue;
        }
        const GLsizei count = static_cast<GLsizei>(batch.instanceCount);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(batch.mesh->indices.size()),
                                GL_UNSIGNED_INT, nullptr, count);
        ++stats.drawCalls;
        stats.instances += count;
        // Widened before multiplying, since 50000 triangles times 50000 instances exceeds 32 bits.
        stats.triangles += static_cast<int64_t>(batch.mesh->triangleCount()) * count;
    }
    // Unbound so that later index buffer binds can't alter the last mesh's vertex array.
    glBindVertexArray(0);
    if (transparentPass) {
        // The depth mask also governs glClear, so leaving it off would stop the next depth clear
        // from working.
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

}  // namespace engine
