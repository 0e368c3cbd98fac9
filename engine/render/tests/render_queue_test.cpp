// The render queue without a GPU: what a camera's view is cut into (which items, in which order,
// in which batches of which pass), checked on the queue itself rather than on pixels.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_queue.h"

namespace engine {
namespace {

class RenderQueueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        auto& cam = engine_.world().create("Camera");
        camera_ = &cam.add<Camera>();  // at the origin, looking along +z
    }

    MeshRenderer& place(const char* name, Vec3 at, MeshPtr mesh, MaterialPtr material) {
        auto& o = engine_.world().create(name);
        o.transform().setPosition(at);
        return o.add<MeshRenderer>(std::move(mesh), std::move(material));
    }

    const RenderQueue& collect() {
        const Mat4 viewProj = camera_->projectionMatrix(16.f / 9.f) * camera_->viewMatrix();
        queue_.collect(*camera_, viewProj, 720);
        return queue_;
    }

    // The tint of an instance in draw order (the colour of the material times the renderer's tint).
    Vec4 tintOf(const RenderQueue& queue, uint32_t instance) const {
        const float* t = queue.instances()[instance].tint;
        return {t[0], t[1], t[2], t[3]};
    }

    Engine engine_;
    Camera* camera_ = nullptr;
    RenderQueue queue_;
};

TEST_F(RenderQueueTest, OpaqueThingsComeFirstTheGroundLastAndBlendedOnesBackToFront) {
    auto red = makeMaterial("red", {1.f, 0.f, 0.f, 1.f});
    auto blue = makeMaterial("blue", {0.f, 0.f, 1.f, 1.f});
    auto glass = makeMaterial("glass", {0.5f, 0.8f, 1.f, 0.4f});
    glass->transparent = true;
    auto groundMesh = meshes::makeGrid(200.f, 200.f, 4, 4);
    place("Ground", {0.f, -2.f, 50.f}, groundMesh, makeMaterial("ground", Vec4(0.3f, 0.6f, 0.2f, 1.f)));
    place("Near glass", {0.f, 0.f, 6.f}, meshes::sphere(), glass);
    place("Red box", {1.f, 0.f, 10.f}, meshes::box(), red);
    place("Far glass", {0.f, 0.f, 11.f}, meshes::sphere(), glass);
    place("Blue box", {-1.f, 0.f, 12.f}, meshes::box(), blue);
    place("Behind", {0.f, 0.f, -10.f}, meshes::box(), red);

    const RenderQueue& q = collect();
    // The box behind the camera is culled; the rest is one instance each.
    ASSERT_EQ(q.instances().size(), 5u);
    ASSERT_EQ(q.firstTransparent(), 2u);
    ASSERT_EQ(q.batches().size(), 3u);
    // The two boxes differ only in colour: one draw, nearest first, each with its own colour.
    const RenderQueue::Batch& boxes = q.batches()[0];
    EXPECT_EQ(boxes.mesh, meshes::box().get());
    EXPECT_EQ(boxes.instanceCount, 2u);
    EXPECT_TRUE(boxes.newState);
    EXPECT_EQ(tintOf(q, boxes.firstInstance), red->color);
    EXPECT_EQ(tintOf(q, boxes.firstInstance + 1), blue->color);
    // The large ground after what stands on it.
    EXPECT_EQ(q.batches()[1].mesh, groundMesh.get());
    EXPECT_FALSE(q.batches()[1].byParts);
    // The glass in one draw (both near enough for the full sphere), the far one first.
    const RenderQueue::Batch& blended = q.batches()[2];
    EXPECT_EQ(blended.material, glass.get());
    EXPECT_EQ(blended.instanceCount, 2u);
    EXPECT_TRUE(blended.newState);
    const float* farModel = q.instances()[blended.firstInstance].model;
    EXPECT_FLOAT_EQ(farModel[14], 11.f);  // the translation's z
}

// A blended material that matches an opaque one in every setting but its transparency (a see-through
// pane of a scheme's colour) must not join the opaque draw of the same mesh: it would be drawn solid
// in the opaque pass and again in the blended one.
TEST_F(RenderQueueTest, ABlendedTwinOfAnOpaqueMaterialDrawsOnlyInTheBlendedPass) {
    auto solid = makeMaterial("solid", {0.2f, 0.4f, 0.9f, 1.f});
    auto pane = makeMaterial("pane", {0.2f, 0.4f, 0.9f, 0.5f});
    pane->transparent = true;
    place("Solid", {0.f, 0.f, 10.f}, meshes::box(), solid);
    place("Pane", {0.f, 0.f, 20.f}, meshes::box(), pane);

    const RenderQueue& q = collect();
    ASSERT_EQ(q.batches().size(), 2u);
    ASSERT_EQ(q.firstTransparent(), 1u);
    EXPECT_EQ(q.batches()[0].material, solid.get());
    EXPECT_EQ(q.batches()[0].instanceCount, 1u);
    EXPECT_EQ(q.batches()[1].material, pane.get());
    EXPECT_EQ(q.batches()[1].instanceCount, 1u);
    EXPECT_TRUE(q.batches()[1].newState);
}

}  // namespace
}  // namespace engine
