/*
 * Keeps a mesh's bounds in step with its vertices and mirrors the arrays into GPU buffers lazily.
 * Construction and markDirty() touch only CPU state; the next bind() uploads, and every bind()
 * aims the instance attributes again. The three GL names are made and dropped together, tagged
 * with the epoch of the context they belong to.
 */
#include "engine/render/mesh.h"

#include <cstddef>

#include "engine/render/gl.h"
#include "engine/render/gpu_epoch.h"

namespace engine {

Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<uint32_t> indices)
    : name(std::move(name)), vertices(std::move(vertices)), indices(std::move(indices)) {
    computeBounds();
}

Mesh::~Mesh() {
    releaseGpu();
}

void Mesh::markDirty() {
    computeBounds();
    dirty_ = true;
}

void Mesh::computeBounds() {
    if (vertices.empty()) {
        boundsCenter_ = Vec3(0.f);
        boundsRadius_ = 0.f;
        return;
    }
    // The sphere is centred on the bounding box, so it encloses every vertex but need not be the
    // smallest. Positions (0,0,0), (4,0,0) and (0,2,0) give centre (2,1,0) and radius sqrt(5).
    Vec3 lo = vertices[0].position, hi = lo;
    for (const Vertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    boundsCenter_ = (lo + hi) * 0.5f;
    float r2 = 0.f;
    for (const Vertex& v : vertices) {
        Vec3 d = v.position - boundsCenter_;
        r2 = std::max(r2, glm::dot(d, d));
    }
    boundsRadius_ = std::sqrt(r2);
}

void Mesh::bind(unsigned instanceBuffer, size_t byteOffset) {
    if (gpuEpoch_ != gpuEpoch()) {
        // Made for a context that is gone: its names mean nothing now.
        vao_ = vbo_ = ebo_ = 0;
        // New buffers hold no data and a new vertex array no layout, so the block below must run
        // again.
        dirty_ = true;
        gpuEpoch_ = gpuEpoch();
    }
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ebo_);
    }
    glBindVertexArray(vao_);
    if (dirty_) {
        // Attribute pointers capture the buffer bound here, so binding the instance buffer later
        // leaves slots 0 to 3 alone.
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
        // The vertex array remembers this binding, so later binds without an upload still find the
        // indices.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        dirty_ = false;
    }
    // Per-instance model matrix (4 columns) and tint. There is no base-instance draw in the API
    // subset we keep to, so each batch points the attributes at its own slice.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // An instance is 80 bytes: 64 of matrix, then 16 of tint. With byteOffset 160, slot 8 starts
    // at 160 + 64 = 224.
    const GLsizei stride = sizeof(float) * 20;
    for (int i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(byteOffset + sizeof(float) * 4 * i));
        glVertexAttribDivisor(4 + i, 1);
    }
}

void Mesh::releaseGpu() {
    if (vao_) {
        retireGpuName(GpuName::VertexArray, vao_, gpuEpoch_);
        retireGpuName(GpuName::Buffer, vbo_, gpuEpoch_);
        retireGpuName(GpuName::Buffer, ebo_, gpuEpoch_);
    }
    vao_ = vbo_ = ebo_ = 0;
    // The CPU arrays remain, so a later bind() can rebuild everything from them.
    dirty_ = true;
}

}  // namespace engine
