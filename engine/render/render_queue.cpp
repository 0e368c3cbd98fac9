#include "engine/render/render_queue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_settings.h"

namespace engine {

namespace {

// Bounding radius from which a mesh counts as large (the ground, the sea): drawn after what stands on it.
constexpr float kLargeRadius = 40.f;
// Below this size on screen (pixels of bounding radius) a mesh is not drawn: it would cover a pixel
// at most. Each mesh's own `coarseBelow` chooses its level of detail.
constexpr float kLeastPixels = 0.5f;
// Below this many pixels a side at its nearest point, the cells of a part (a terrain block) are drawn
// from the next coarser level, with cells twice as large.
constexpr float kCoarseCellPixels = 40.f;

float maxScale(const Mat4& m) {
    return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                               glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

// The larger of the x and z scales: the size across a mesh's y axis.
float scaleAcrossY(const Mat4& m) {
    return std::sqrt(std::max(glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[2]), Vec3(m[2]))));
}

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

}  // namespace

RenderQueue::RenderQueue() {
    items_.reserve(4096);
    staged_.reserve(4096);
    instances_.reserve(4096);
    batches_.reserve(1024);
    runs_.reserve(256);
}

uint32_t RenderQueue::stage(const Mat4& model, const Vec4& tint) {
    Instance in;
    std::memcpy(in.model, &model[0][0], sizeof(float) * 16);
    std::memcpy(in.tint, &tint[0], sizeof(float) * 4);
    staged_.push_back(in);
    return static_cast<uint32_t>(staged_.size() - 1);
}

float RenderQueue::screenRadius(float radius, float depth) const {
    if (orthographic_) return radius * pixelsPerUnit_;
    return radius * pixelsPerUnit_ / std::max(std::abs(depth), 1e-3f);
}

bool RenderQueue::inFrustum(Vec3 center, float radius) const {
    for (const Vec4& p : planes_)
        if (glm::dot(Vec3(p), center) + p.w < -radius) return false;
    return true;
}

void RenderQueue::collect(const Camera& camera, const Mat4& viewProj, int frameHeight) {
    items_.clear();
    staged_.clear();
    batches_.clear();
    runs_.clear();
    const Vec3 eye = camera.transform().position();
    const Vec3 fwd = camera.transform().forward();
    // Frustum planes from the combined matrix, for sphere culling.
    const Mat4 m = glm::transpose(viewProj);
    planes_[0] = m[3] + m[0];
    planes_[1] = m[3] - m[0];
    planes_[2] = m[3] + m[1];
    planes_[3] = m[3] - m[1];
    planes_[4] = m[3] + m[2];
    planes_[5] = m[3] - m[2];
    for (Vec4& plane : planes_)
        plane /= glm::length(Vec3(plane));
    // How many pixels a world unit covers at a distance of one unit (perspective) or anywhere
    // (orthographic): a bounding radius times this, over the depth, is its size on screen.
    const float viewHeight = std::max(1.f, camera.viewport.height * frameHeight);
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
        const Mat4 model = r->object().transform().localToWorld();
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
        items_.push_back(
            {material, mesh, depth, stage(model, r->tint * material->color), radius > kLargeRadius});
    }
    // Particles: instanced shapes with their own colour as the tint.
    Material& particleMaterial = ParticleBurst::material();
    for (ParticleBurst* b : ParticleBurst::allEnabled()) {
        Mesh* mesh = &b->shape();
        for (const ParticleBurst::Particle& p : b->particles()) {
            if (p.age >= p.life) continue;
            items_.push_back({&particleMaterial, mesh, glm::dot(p.position - eye, fwd),
                              stage(b->modelOf(p), p.color * particleMaterial.color), false});
        }
    }
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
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
    // Instance data for every item, in draw order.
    instances_.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i)
        instances_[i] = staged_[items_[i].source];
    size_t transparent = 0;
    while (transparent < items_.size() && !items_[transparent].material->transparent)
        ++transparent;
    group(0, transparent);
    firstTransparent_ = batches_.size();
    group(transparent, items_.size());
}

// Batches of one pass: each run of items with one mesh and one draw state is one draw.
void RenderQueue::group(size_t begin, size_t end) {
    const Material* last = nullptr;
    size_t i = begin;
    while (i < end) {
        const Item& first = items_[i];
        const DrawState state = drawState(*first.material);
        size_t j = i + 1;
        while (j < end && items_[j].mesh == first.mesh &&
               (items_[j].material == first.material || drawState(*items_[j].material) == state))
            ++j;
        Batch batch{first.material,
                    first.mesh,
                    static_cast<uint32_t>(i),
                    static_cast<uint32_t>(j - i),
                    0,
                    0,
                    j - i == 1 && !first.mesh->parts.empty(),
                    !last || drawState(*last) != state};
        if (batch.newState) last = first.material;
        if (batch.byParts) addVisibleParts(batch);
        batches_.push_back(batch);
        i = j;
    }
}

// A mesh in parts (a terrain) drawn once: only the parts in view, each from the fine mesh or one of
// its coarse stand-ins by the size of its cells on screen, each run of neighbouring visible parts of
// the same detail in one draw.
void RenderQueue::addVisibleParts(Batch& batch) {
    Mesh& mesh = *batch.mesh;
    Mat4 model;
    std::memcpy(&model[0][0], instances_[batch.firstInstance].model, sizeof(float) * 16);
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
    batch.firstRun = static_cast<uint32_t>(runs_.size());
    size_t k = 0;
    int level = n ? detail(0) : -1;
    while (k < n) {
        if (level < 0) {
            if (++k < n) level = detail(k);
            continue;
        }
        Mesh& from = *levels[level];
        uint32_t first = from.parts[k].firstIndex, count = from.parts[k].indexCount;
        int next = -1;
        for (++k; k < n; ++k) {
            next = detail(k);
            if (next != level || from.parts[k].firstIndex != first + count) break;
            count += from.parts[k].indexCount;
        }
        runs_.push_back({&from, first, count});
        level = next;
    }
    batch.runCount = static_cast<uint32_t>(runs_.size()) - batch.firstRun;
}

}  // namespace engine
