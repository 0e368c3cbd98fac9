// Merged meshes: pieces placed, coloured and facing out as the separate parts would.
#include <gtest/gtest.h>

#include "engine/render/mesh_builder.h"

namespace engine {
namespace {

// Every triangle of `mesh` is a front face seen from outside its centre `inside` (the renderer's
// winding: the cross product points against the outward normal) with its stored normal unit length
// and pointing out.
void expectFacingOut(const Mesh& mesh, Vec3 inside) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vertex& a = mesh.vertices[mesh.indices[i]];
        const Vertex& b = mesh.vertices[mesh.indices[i + 1]];
        const Vertex& c = mesh.vertices[mesh.indices[i + 2]];
        const Vec3 outward = (a.position + b.position + c.position) / 3.f - inside;
        EXPECT_LT(glm::dot(glm::cross(b.position - a.position, c.position - a.position), outward), 0.f)
            << "triangle " << i / 3;
        EXPECT_NEAR(glm::length(a.normal), 1.f, 1e-4f);
        EXPECT_GT(glm::dot(a.normal, outward), 0.f) << "triangle " << i / 3;
    }
}

TEST(MeshMerge, PiecesArePlacedColouredAndFaceOutEvenWhenScaledTurnedOrMirrored) {
    const Vec4 red{1.f, 0.f, 0.f, 1.f}, green{0.f, 1.f, 0.f, 1.f};
    struct Case {
        const char* what;
        Mat4 transform;
        Vec3 centre;
    };
    const Case cases[] = {
        {"moved", meshes::placed({3.f, 0.f, 0.f}, Vec3(1.f)), {3.f, 0.f, 0.f}},
        {"squashed and turned",
         meshes::placed({0.f, 5.f, 0.f}, {4.f, 0.2f, 1.f}, {0.f, 30.f, 10.f}),
         {0.f, 5.f, 0.f}},
        {"mirrored", meshes::placed({0.f, 0.f, -4.f}, {-1.f, 1.f, 1.f}), {0.f, 0.f, -4.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MeshPtr merged = meshes::merge(
            "two", {{meshes::box(), c.transform, red}, {meshes::makeSphere(6, 3), Mat4(1.f), green}});
        const Mesh& box = *meshes::box();
        ASSERT_EQ(merged->triangleCount(), box.triangleCount() + meshes::makeSphere(6, 3)->triangleCount());
        // The box's triangles first, in its colour, where its transform puts them.
        const size_t boxVertices = box.vertices.size();
        for (size_t v = 0; v < boxVertices; ++v) {
            const Vec3 expected = Vec3(c.transform * Vec4(box.vertices[v].position, 1.f));
            EXPECT_NEAR(glm::distance(merged->vertices[v].position, expected), 0.f, 1e-4f);
            EXPECT_EQ(merged->vertices[v].color, red);
        }
        EXPECT_EQ(merged->vertices[boxVertices].color, green);
        auto boxPart = std::make_shared<Mesh>(
            "box part", std::vector<Vertex>(merged->vertices.begin(), merged->vertices.begin() + boxVertices),
            std::vector<uint32_t>(merged->indices.begin(), merged->indices.begin() + box.indices.size()));
        expectFacingOut(*boxPart, c.centre);
    }
}

TEST(MeshMerge, AnOpenTubeHasOnlyItsSide) {
    EXPECT_EQ(meshes::makeCylinder(5, false)->triangleCount(), 10u);
    EXPECT_EQ(meshes::makeCylinder(5)->triangleCount(), 10u + 2u * 3u);
}

}  // namespace
}  // namespace engine
