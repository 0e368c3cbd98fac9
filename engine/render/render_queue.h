// RenderQueue: what one camera draws this frame, in the order it is drawn, without touching the GPU.
//
// collect() gathers the enabled mesh renderers and particles the camera sees: culled by its frustum
// and by their size on screen, each mesh at the level of detail that size calls for. It orders them
// for few state switches and little overdraw (opaque first, the large ground last, transparent
// surfaces back to front), groups neighbours of one mesh and draw state into batches, works out
// which parts of a mesh in parts (a terrain) are in view and from which level, and lays out the
// instance data in draw order. The scene drawer uploads instances() and submits the batches.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/math.h"

namespace engine {

class Camera;
class Material;
class Mesh;

class RenderQueue {
  public:
    // What each instance reads beside its mesh's vertices (attribute slots 4..8).
    struct Instance {
        float model[16];
        float tint[4];
    };
    // One draw of `instanceCount` instances of `mesh` from `firstInstance` on. A mesh in parts drawn
    // once (`byParts`) is drawn as the part runs from `firstRun` instead, none when no part is in view.
    struct Batch {
        Material* material;
        Mesh* mesh;
        uint32_t firstInstance, instanceCount;
        uint32_t firstRun, runCount;
        bool byParts;
        bool newState;  // the first of its pass or a material setting other than the batch before
    };
    // Neighbouring visible parts of one level of detail, one range of that level's indices.
    struct PartRun {
        Mesh* mesh;
        uint32_t firstIndex, indexCount;
    };

    RenderQueue();

    // Fills the queue for `camera` seen through `viewProj`; `frameHeight` is the frame's height in
    // pixels, of which the camera's viewport takes its share.
    void collect(const Camera& camera, const Mat4& viewProj, int frameHeight);

    const std::vector<Instance>& instances() const { return instances_; }
    // The opaque pass's batches, then the transparent pass's from firstTransparent() on.
    const std::vector<Batch>& batches() const { return batches_; }
    size_t firstTransparent() const { return firstTransparent_; }
    const std::vector<PartRun>& runs() const { return runs_; }

  private:
    // A collected thing: its batch key and where its instance data waits. The key is small so
    // sorting moves little; the matrices stay put until they are gathered in draw order.
    struct Item {
        Material* material;
        Mesh* mesh;
        float depth;
        uint32_t source;
        bool large;
    };

    uint32_t stage(const Mat4& model, const Vec4& tint);
    void group(size_t begin, size_t end);
    void addVisibleParts(Batch& batch);
    bool inFrustum(Vec3 center, float radius) const;
    // Pixels on screen of a bounding radius at a depth in front of the camera.
    float screenRadius(float radius, float depth) const;

    std::vector<Item> items_;
    std::vector<Instance> staged_;     // in collection order
    std::vector<Instance> instances_;  // in draw order
    std::vector<Batch> batches_;
    std::vector<PartRun> runs_;
    size_t firstTransparent_ = 0;
    // Of the camera being collected.
    Vec4 planes_[6];  // its frustum, for culling
    float pixelsPerUnit_ = 1.f;
    bool orthographic_ = false;
    Vec3 eye_{0.f};
    float fogEnd_ = 0.f;  // where its fog ends (the largest float: no fog)
};

}  // namespace engine
