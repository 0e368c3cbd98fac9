#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::meshes {

namespace {

// Builds a faceted mesh: every triangle gets its own three vertices with the face normal.
// Faces point away from `center` (closed primitives) or upwards (ground, grids); the winding is
// then fixed so that front faces are counter-clockwise on screen.
struct FacetBuilder {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    Vec3 center{0.f};
    bool upward = false;

    void tri(const Vertex& a, Vertex b, Vertex c) {
        Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        float len = glm::length(n);
        if (len < 1e-12f) return;
        n /= len;
        Vec3 outward = upward ? Vec3(0.f, 1.f, 0.f) : (a.position + b.position + c.position) / 3.f - center;
        // In the left-handed view a counter-clockwise triangle's cross product points away from
        // the viewer, so a front face has its cross product against its outward normal.
        if (glm::dot(n, outward) > 0.f) {
            std::swap(b, c);
        } else {
            n = -n;
        }
        for (Vertex v : {a, b, c}) {
            v.normal = n;
            indices.push_back(static_cast<uint32_t>(vertices.size()));
            vertices.push_back(v);
        }
    }
    void quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
        tri(a, b, c);
        tri(a, c, d);
    }
    MeshPtr build(std::string name) {
        return std::make_shared<Mesh>(std::move(name), std::move(vertices), std::move(indices));
    }
};

Vertex vtx(Vec3 p, Vec2 uv, Vec4 color = Vec4(1.f)) {
    Vertex v;
    v.position = p;
    v.uv = uv;
    v.color = color;
    return v;
}

// A lathe: rings of points around Y given by (radius, height) profile points.
MeshPtr lathe(std::string name, const std::vector<Vec2>& profile, int segments, float centerY = 0.f) {
    FacetBuilder b;
    b.center = Vec3(0.f, centerY, 0.f);
    for (size_t r = 0; r + 1 < profile.size(); ++r) {
        for (int s = 0; s < segments; ++s) {
            float a0 = 2.f * kPi * s / segments, a1 = 2.f * kPi * (s + 1) / segments;
            float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
            float v0 = static_cast<float>(r) / (profile.size() - 1),
                  v1 = static_cast<float>(r + 1) / (profile.size() - 1);
            auto at = [&](size_t ri, float a) {
                return Vec3(std::sin(a) * profile[ri].x, profile[ri].y, std::cos(a) * profile[ri].x);
            };
            Vertex p00 = vtx(at(r, a0), {u0, v0}), p01 = vtx(at(r, a1), {u1, v0});
            Vertex p10 = vtx(at(r + 1, a0), {u0, v1}), p11 = vtx(at(r + 1, a1), {u1, v1});
            // Seen from outside, going up the profile: p00, p10, p11 is clockwise.
            b.tri(p00, p10, p01);
            b.tri(p01, p10, p11);
        }
    }
    return b.build(std::move(name));
}

// A flat disc closing a lathe: a fan from one rim point, as the disc is one flat face (two triangles
// fewer than a fan from its middle, which counts on a software rasteriser for a cylinder of few sides).
void capDisc(FacetBuilder& b, float y, float radius, int segments, bool up) {
    auto rim = [&](int s) {
        float a = 2.f * kPi * s / segments;
        return vtx({std::sin(a) * radius, y, std::cos(a) * radius},
                   {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    };
    const Vertex first = rim(0);
    for (int s = 1; s + 1 < segments; ++s) {
        if (up)
            b.tri(first, rim(s), rim(s + 1));
        else
            b.tri(first, rim(s + 1), rim(s));
    }
}

}  // namespace

MeshPtr box() {
    static MeshPtr shared = [] {
        FacetBuilder b;
        const float h = 0.5f;
        // Each face as four corners, clockwise seen from outside (left-handed).
        auto face = [&](Vec3 n, Vec3 u, Vec3 v) {
            Vec3 c = n * h;
            Vertex a = vtx(c - u * h - v * h, {0.f, 0.f}), bb = vtx(c - u * h + v * h, {0.f, 1.f});
            Vertex cc = vtx(c + u * h + v * h, {1.f, 1.f}), d = vtx(c + u * h - v * h, {1.f, 0.f});
            b.quad(a, bb, cc, d);
        };
        face({0, 0, -1}, {1, 0, 0}, {0, 1, 0});
        face({0, 0, 1}, {-1, 0, 0}, {0, 1, 0});
        face({1, 0, 0}, {0, 0, 1}, {0, 1, 0});
        face({-1, 0, 0}, {0, 0, -1}, {0, 1, 0});
        face({0, 1, 0}, {1, 0, 0}, {0, 0, 1});
        face({0, -1, 0}, {1, 0, 0}, {0, 0, -1});
        return b.build("box");
    }();
    return shared;
}

MeshPtr makeSphere(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<Vec2> profile;
    for (int r = 0; r <= rings; ++r) {
        float t = kPi * r / rings;  // 0 at the bottom pole
        profile.push_back({0.5f * std::sin(t), -0.5f * std::cos(t)});
    }
    return lathe("sphere", profile, segments);
}

MeshPtr makeCylinder(int segments, bool caps) {
    FacetBuilder b;
    segments = std::max(segments, 3);
    MeshPtr side = lathe("cylinder", {{0.5f, -0.5f}, {0.5f, 0.5f}}, segments);
    if (!caps) return side;
    b.vertices = side->vertices;
    b.indices = side->indices;
    capDisc(b, 0.5f, 0.5f, segments, true);
    capDisc(b, -0.5f, 0.5f, segments, false);
    return b.build("cylinder");
}

MeshPtr makeCapsule(int segments, int rings) {
    std::vector<Vec2> profile;
    rings = std::max(rings, 2);
    const float r = 0.25f;  // 1 tall, 0.5 wide: two hemispheres of radius 0.25 around 0.5 of shaft
    for (int i = 0; i <= rings / 2; ++i) {
        float t = (kPi * 0.5f) * i / (rings / 2);
        profile.push_back({r * std::sin(t), -0.25f - r * std::cos(t)});
    }
    for (int i = 0; i <= rings / 2; ++i) {
        float t = (kPi * 0.5f) * i / (rings / 2);
        profile.push_back({r * std::cos(t), 0.25f + r * std::sin(t)});
    }
    // Scale the radius up so the capsule is 1 across like the other primitives.
    for (Vec2& p : profile)
        p.x *= 2.f;
    return lathe("capsule", profile, std::max(segments, 3));
}

MeshPtr makeCone(int segments) {
    FacetBuilder b;
    segments = std::max(segments, 3);
    MeshPtr side = lathe("cone", {{0.5f, 0.f}, {0.f, 1.f}}, segments, 0.3f);
    b.center = Vec3(0.f, 0.3f, 0.f);
    b.vertices = side->vertices;
    b.indices = side->indices;
    capDisc(b, 0.f, 0.5f, segments, false);
    return b.build("cone");
}

Mat4 placed(Vec3 pos, Vec3 size, Vec3 euler) {
    Mat4 m = glm::mat4_cast(fromEuler(euler));
    m[0] *= size.x;
    m[1] *= size.y;
    m[2] *= size.z;
    m[3] = Vec4(pos, 1.f);
    return m;
}

MeshPtr merge(std::string name, const std::vector<Piece>& pieces) {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    for (const Piece& p : pieces) {
        if (!p.mesh) continue;
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(p.transform)));
        // A mirroring transform turns the faces inside out: their winding is turned back.
        const bool mirrored = glm::determinant(glm::mat3(p.transform)) < 0.f;
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        for (Vertex v : p.mesh->vertices) {
            v.position = Vec3(p.transform * Vec4(v.position, 1.f));
            v.normal = glm::normalize(normalMatrix * v.normal);
            v.color *= p.color;
            vertices.push_back(v);
        }
        const std::vector<uint32_t>& src = p.mesh->indices;
        for (size_t i = 0; i + 2 < src.size(); i += 3) {
            indices.push_back(base + src[i]);
            indices.push_back(base + src[mirrored ? i + 2 : i + 1]);
            indices.push_back(base + src[mirrored ? i + 1 : i + 2]);
        }
    }
    return std::make_shared<Mesh>(std::move(name), std::move(vertices), std::move(indices));
}

MeshPtr withCoarse(const std::vector<Detail>& levels) {
    for (size_t i = 0; i + 1 < levels.size(); ++i) {
        levels[i].mesh->coarse = levels[i + 1].mesh;
        levels[i].mesh->coarseBelow = levels[i].coarseBelow;
    }
    return levels.front().mesh;
}

namespace {
// A cylinder's or cone's levels of detail, which go by the size across its axis.
MeshPtr roundAboutY(MeshPtr fine) {
    for (Mesh* m = fine.get(); m; m = m->coarse.get())
        m->radiusAcrossY = 0.5f;
    return fine;
}
}  // namespace

MeshPtr sphere() {
    // Round everywhere, so one more level than the others: the canopies of a forest are many spheres.
    static MeshPtr shared = withCoarse({{makeSphere(10, 6), 24.f},
                                        {makeSphere(8, 4), 12.f},
                                        {makeSphere(6, 4), 5.f},
                                        {makeSphere(4, 3), 0.f}});
    return shared;
}
MeshPtr cylinder() {
    static MeshPtr shared =
        roundAboutY(withCoarse({{makeCylinder(8), 12.f}, {makeCylinder(5), 5.f}, {makeCylinder(3), 0.f}}));
    return shared;
}
MeshPtr capsule() {
    static MeshPtr shared =
        withCoarse({{makeCapsule(8, 6), 12.f}, {makeCapsule(5, 4), 5.f}, {makeCapsule(4, 2), 0.f}});
    return shared;
}
MeshPtr cone() {
    static MeshPtr shared =
        roundAboutY(withCoarse({{makeCone(8), 12.f}, {makeCone(5), 5.f}, {makeCone(3), 0.f}}));
    return shared;
}
MeshPtr quad() {
    static MeshPtr shared = makeGrid(1.f, 1.f, 1, 1);
    return shared;
}
MeshPtr board() {
    static MeshPtr shared = merge("board", {{quad(), placed({0.f, 0.5f, 0.f}, Vec3(1.f))},
                                            {quad(), placed({0.f, -0.5f, 0.f}, {1.f, -1.f, 1.f})}});
    return shared;
}
MeshPtr disc() {
    static MeshPtr shared = [] {
        FacetBuilder b;
        b.upward = true;
        capDisc(b, 0.f, 0.5f, 16, true);
        return b.build("disc");
    }();
    return shared;
}

namespace {

// Large grids (terrains, water) come in square blocks of this many cells a side, each a part the
// renderer culls apart and draws in the detail its distance asks for.
constexpr int kBlock = 16;

// The triangles of a cell from sample (x0, z0) to (x1, z1) of the block from (bx, bz) to (ex, ez),
// as `tri(x, z, x, z, x, z)` with sample coordinates, counter-clockwise on screen seen from above (see
// FacetBuilder): two across the diagonal from (x0, z0), or with `fineEdges`, for a cell along the
// block's edge, a fan from its middle round every sample of the sides on the edge and the corners of
// the others, so it meets a neighbouring block of finer cells without a crack. (A cell one sample
// across, left at the far end of an odd-sized grid, has no middle.)
template <typename Triangle>
void cellTriangles(int x0, int z0, int x1, int z1, int bx, int bz, int ex, int ez, bool fineEdges,
                   Triangle tri) {
    const bool west = x0 == bx, east = x1 == ex, south = z0 == bz, north = z1 == ez;
    if (!fineEdges || !(west || east || south || north) || x1 - x0 < 2 || z1 - z0 < 2) {
        tri(x0, z0, x1, z1, x0, z1);
        tri(x0, z0, x1, z0, x1, z1);
        return;
    }
    // Round the cell from (x0, z0) and back, a triangle to each next sample.
    const int mx = (x0 + x1) / 2, mz = (z0 + z1) / 2;
    int px = x0, pz = z0;
    auto to = [&](int x, int z) {
        tri(mx, mz, x, z, px, pz);
        px = x, pz = z;
    };
    const int up = west ? 1 : z1 - z0, right = north ? 1 : x1 - x0, down = east ? 1 : z1 - z0,
              left = south ? 1 : x1 - x0;
    for (int z = z0 + up; z <= z1; z += up)
        to(x0, z);
    for (int x = x0 + right; x <= x1; x += right)
        to(x, z1);
    for (int z = z1 - down; z >= z0; z -= down)
        to(x1, z);
    for (int x = x1 - left; x >= x0; x -= left)
        to(x, z0);
}

// One level of detail of a flat grid of `vertices` (`cellsX + 1` a row, cells `cellSize` across) in
// blocks, each a part, with cells of `step` cells inside; a coarse level's cells along a block's
// edges fan from their middle to every vertex of the edge. The parts' bounds leave a metre of room
// for waves a shader adds.
MeshPtr gridLevel(const std::vector<Vertex>& vertices, int cellsX, int cellsZ, float cellSize, int step) {
    const int stride = cellsX + 1;
    auto at = [&](int x, int z) { return static_cast<uint32_t>(z * stride + x); };
    std::vector<uint32_t> indices;
    std::vector<Mesh::Part> parts;
    auto tri = [&](int ax, int az, int bx, int bz, int cx, int cz) {
        indices.insert(indices.end(), {at(ax, az), at(bx, bz), at(cx, cz)});
    };
    for (int bz = 0; bz < cellsZ; bz += kBlock)
        for (int bx = 0; bx < cellsX; bx += kBlock) {
            const auto first = static_cast<uint32_t>(indices.size());
            const int ex = std::min(bx + kBlock, cellsX), ez = std::min(bz + kBlock, cellsZ);
            for (int z = bz; z < ez; z += step)
                for (int x = bx; x < ex; x += step)
                    cellTriangles(x, z, std::min(x + step, ex), std::min(z + step, ez), bx, bz, ex, ez,
                                  step > 1, tri);
            const Vec3 lo = vertices[at(bx, bz)].position, hi = vertices[at(ex, ez)].position;
            Mesh::Part part{first, static_cast<uint32_t>(indices.size()) - first, (lo + hi) * 0.5f,
                            glm::length(hi - lo) * 0.5f + 1.f};
            part.extent = (hi - lo) * 0.5f + Vec3(0.f, 1.f, 0.f);
            part.cellSize = cellSize * static_cast<float>(step);
            parts.push_back(part);
        }
    auto mesh = std::make_shared<Mesh>("grid", vertices, std::move(indices));
    mesh->parts = std::move(parts);
    return mesh;
}

}  // namespace

MeshPtr makeGrid(float sizeX, float sizeZ, int cellsX, int cellsZ, Vec4 color) {
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    std::vector<Vertex> vertices;
    vertices.reserve(static_cast<size_t>(cellsX + 1) * (cellsZ + 1));
    for (int z = 0; z <= cellsZ; ++z)
        for (int x = 0; x <= cellsX; ++x) {
            float u = static_cast<float>(x) / cellsX, v = static_cast<float>(z) / cellsZ;
            vertices.push_back(vtx({(u - 0.5f) * sizeX, 0.f, (v - 0.5f) * sizeZ}, {u, v}, color));
        }
    // In blocks, each a part the renderer culls apart (a large water surface is mostly out of view).
    // Blocks farther away draw from the coarse stand-ins: the same vertices with cells two, four and
    // eight times as large.
    const float cellSize = std::max(sizeX / cellsX, sizeZ / cellsZ);
    MeshPtr mesh = gridLevel(vertices, cellsX, cellsZ, cellSize, 1);
    if (mesh->parts.size() < 2) {
        mesh->parts.clear();  // one block: drawn whole
        return mesh;
    }
    Mesh* finer = mesh.get();
    for (int step : {2, 4, 8}) {
        finer->coarse = gridLevel(vertices, cellsX, cellsZ, cellSize, step);
        finer = finer->coarse.get();
    }
    return mesh;
}

namespace {

// The terrain's triangles in square blocks of `blockSamples` height samples a side, each a part of
// its own (so the renderer can leave out the blocks the camera does not see), with cells of `step`
// samples over the whole steps of `spanStep` samples that fit. With `fineEdges`, the cells along a
// block's edges keep every sample of the edge (a fan from the cell's middle), so the block meets a
// neighbour drawn with finer cells without a crack.
MeshPtr terrainBlocks(const Heightfield& field, const TerrainColors& colors, int spanStep, int step,
                      int blockSamples, bool fineEdges) {
    FacetBuilder b;
    b.upward = true;
    auto colorAt = [&](float height, float slope) {
        Vec4 c = height < colors.sandBelow ? colors.sand
                 : height < colors.sandBelow + 1.f
                     ? glm::mix(colors.sand, colors.grass, height - colors.sandBelow)
                 : height < colors.forestAbove ? colors.grass
                 : height < colors.forestAbove + 2.f
                     ? glm::mix(colors.grass, colors.forest, (height - colors.forestAbove) * 0.5f)
                     : colors.forest;
        if (slope > colors.rockSlope) c = colors.rock;
        return c;
    };
    const int lastX = field.countX - 1, lastZ = field.countZ - 1;
    auto point = [&](int sx, int sz) {
        sx = std::min(sx, lastX);
        sz = std::min(sz, lastZ);
        Vec3 p = field.origin + Vec3(sx * field.cellSize, field.at(sx, sz), sz * field.cellSize);
        return vtx(p, {p.x / 8.f, p.z / 8.f});
    };
    // One colour per facet, from its mean height and steepness.
    auto facet = [&](Vertex p, Vertex q, Vertex r) {
        Vec3 n = glm::normalize(glm::cross(q.position - p.position, r.position - p.position));
        float h = (p.position.y + q.position.y + r.position.y) / 3.f - field.origin.y;
        Vec4 col = colorAt(h, 1.f - std::abs(n.y));
        // A little variation so large flat areas are not one flat colour.
        float jitter =
            0.96f + 0.08f * std::fmod(std::abs(std::sin(p.position.x * 12.9898f + p.position.z * 78.233f) *
                                               43758.5453f),
                                      1.f);
        col = Vec4(Vec3(col) * jitter, col.w);
        p.color = q.color = r.color = col;
        b.tri(p, q, r);
    };
    auto tri = [&](int ax, int az, int bx, int bz, int cx, int cz) {
        facet(point(ax, az), point(bx, bz), point(cx, cz));
    };
    const int spanX = lastX / spanStep * spanStep, spanZ = lastZ / spanStep * spanStep;
    std::vector<Mesh::Part> parts;
    for (int bz = 0; bz < spanZ; bz += blockSamples)
        for (int bx = 0; bx < spanX; bx += blockSamples) {
            const auto first = static_cast<uint32_t>(b.indices.size());
            const size_t firstVertex = b.vertices.size();
            const int ex = std::min(bx + blockSamples, spanX), ez = std::min(bz + blockSamples, spanZ);
            for (int z = bz; z < ez; z += step)
                for (int x = bx; x < ex; x += step)
                    cellTriangles(x, z, std::min(x + step, ex), std::min(z + step, ez), bx, bz, ex, ez,
                                  fineEdges, tri);
            if (b.indices.size() == first) continue;
            Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
            for (size_t v = firstVertex; v < b.vertices.size(); ++v) {
                lo = glm::min(lo, b.vertices[v].position);
                hi = glm::max(hi, b.vertices[v].position);
            }
            Mesh::Part part{first, static_cast<uint32_t>(b.indices.size()) - first, (lo + hi) * 0.5f,
                            glm::length(hi - lo) * 0.5f};
            part.extent = (hi - lo) * 0.5f;
            part.cellSize = field.cellSize * static_cast<float>(step);
            parts.push_back(part);
        }
    MeshPtr mesh = b.build("terrain");
    if (parts.size() > 1) mesh->parts = std::move(parts);
    return mesh;
}

}  // namespace

MeshPtr makeTerrain(const Heightfield& field, const TerrainColors& colors, int step) {
    if (field.empty()) return FacetBuilder{}.build("terrain");
    step = std::max(step, 1);
    // Square blocks of 16 x 16 cells. Blocks farther away draw from the coarse stand-ins: the same
    // blocks with cells two, four and eight times as large inside and every sample kept along their
    // edges, so blocks of any two levels meet without a crack.
    MeshPtr mesh = terrainBlocks(field, colors, step, step, kBlock * step, false);
    if (mesh->parts.empty()) return mesh;
    Mesh* finer = mesh.get();
    for (int factor : {2, 4, 8}) {
        MeshPtr coarse = terrainBlocks(field, colors, step, step * factor, kBlock * step, true);
        if (coarse->parts.size() != mesh->parts.size()) break;
        finer->coarse = std::move(coarse);
        finer = finer->coarse.get();
    }
    return mesh;
}

MeshPtr makeRibbon(const std::vector<Vec3>& points, float width, Vec4 color) {
    FacetBuilder b;
    b.upward = true;
    if (points.size() < 2) return b.build("ribbon");
    float half = width * 0.5f;
    const Vec3 lift(0.f, 0.05f, 0.f);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vec3 dir = points[i + 1] - points[i];
        dir.y = 0.f;
        if (glm::length(dir) < 1e-5f) continue;
        Vec3 side = glm::normalize(Vec3(dir.z, 0.f, -dir.x)) * half;
        Vertex p0 = vtx(points[i] - side + lift, {0.f, 0.f}, color),
               p1 = vtx(points[i] + side + lift, {1.f, 0.f}, color);
        Vertex p2 = vtx(points[i + 1] + side + lift, {1.f, 1.f}, color),
               p3 = vtx(points[i + 1] - side + lift, {0.f, 1.f}, color);
        b.quad(p0, p3, p2, p1);
    }
    return b.build("ribbon");
}

}  // namespace engine::meshes
