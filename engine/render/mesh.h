// Mesh: triangles with positions, normals, texture coordinates and vertex colours.
//
// Meshes are shared between renderers (a crocodile's legs are one cylinder mesh scaled four times).
// The CPU copy stays; the GPU buffers are made on first draw and refreshed after markDirty(). A mesh
// that goes retires its buffers to the renderer, which deletes them on its context (gpu_epoch.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace engine {

struct Vertex {
    Vec3 position{0.f};
    Vec3 normal{0.f, 1.f, 0.f};
    Vec2 uv{0.f};
    Vec4 color{1.f};
};

class Mesh {
  public:
    Mesh() = default;
    Mesh(std::string name, std::vector<Vertex> vertices, std::vector<uint32_t> indices);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    size_t triangleCount() const { return indices.size() / 3; }

    // A coarser stand-in drawn when the mesh covers less than `coarseBelow` pixels of radius on screen
    // (far creatures); it may have a coarser one of its own.
    std::shared_ptr<Mesh> coarse;
    float coarseBelow = 12.f;
    // Above 0: the mesh is round about its y axis with straight sides along it (a cylinder, a cone)
    // and this radius. Its facets show only around the axis, so its detail goes by its size across
    // the axis, not by its length: a thin vine draws coarse however long it is.
    float radiusAcrossY = 0.f;
    // Pieces of a large mesh (a terrain) that the renderer culls apart: ranges of `indices` with
    // their bounds in the mesh's own space. Empty: the mesh is drawn whole.
    struct Part {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        Vec3 center{0.f};
        float radius = 0.f;
        Vec3 extent{0.f};      // half its size along each axis: its box is center +- extent
        float cellSize = 0.f;  // the edge of its cells (0: not a grid), which decides its detail
    };
    // When `coarse` has as many parts, they are the same pieces in less detail (and so on down its
    // own `coarse`): each part in view is drawn from the finest of them whose cells are not too small
    // on screen.
    std::vector<Part> parts;
    // Recomputes the bounds and schedules a GPU upload; call after editing the arrays.
    void markDirty();
    Vec3 boundsCenter() const { return boundsCenter_; }
    float boundsRadius() const { return boundsRadius_; }

    // --- Used by the renderer (needs a current GPU context). ---
    // Binds the vertex array; instances are read from `instanceBuffer` at `byteOffset`
    // (attribute slots 4..8: model matrix columns and tint).
    void bind(unsigned instanceBuffer, size_t byteOffset);
    // Hands the GPU buffers back (deleted by the renderer at its next drawn frame); the next draw
    // uploads again. Safe without a context and from any thread.
    void releaseGpu();

  private:
    void computeBounds();

    Vec3 boundsCenter_{0.f};
    float boundsRadius_ = 0.f;
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
    unsigned gpuEpoch_ = 0;
    bool dirty_ = true;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
