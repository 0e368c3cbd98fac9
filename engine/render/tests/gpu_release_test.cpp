// Meshes and textures give their GL objects back when they go, to the context that made them only:
// the live GL names are counted in the offscreen context before, while and after they are drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {

struct LiveNames {
    int vertexArrays = 0, buffers = 0, textures = 0;
    bool operator==(const LiveNames&) const = default;
};

std::ostream& operator<<(std::ostream& out, const LiveNames& n) {
    return out << n.vertexArrays << " vertex arrays, " << n.buffers << " buffers, " << n.textures
               << " textures";
}

// Names in a context are handed out from 1 upwards, so probing the first few thousand finds them all.
LiveNames liveNames() {
    LiveNames n;
    for (unsigned name = 1; name < 4096; ++name) {
        n.vertexArrays += glIsVertexArray(name) ? 1 : 0;
        n.buffers += glIsBuffer(name) ? 1 : 0;
        n.textures += glIsTexture(name) ? 1 : 0;
    }
    return n;
}

TexturePtr checker() {
    std::vector<uint8_t> px(4 * 4 * 4, 255);
    for (size_t i = 0; i < px.size(); i += 8)
        px[i] = 0;
    return std::make_shared<Texture>(4, 4, std::move(px));
}

class GpuRelease : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        engine_ = std::make_unique<Engine>();
        startRenderer();
        auto& cam = engine_->world().create("Camera");
        cam.add<Camera>();
    }
    void TearDown() override {
        stopRenderer();
        engine_.reset();
    }
    void startRenderer() {
        std::string error;
        render_ = RenderSystem::createOffscreen(64, 64, &error);
        ASSERT_TRUE(render_) << "no offscreen OpenGL context: " << error;
        engine_->addSystem(render_.get());
    }
    // The context goes, as a lost one does; the next renderer starts a new epoch.
    void stopRenderer() {
        if (render_) engine_->removeSystem(render_.get());
        render_.reset();
    }
    // A ball filling the middle of the view, drawn with `mesh` and `texture`.
    Object& ball(MeshPtr mesh, TexturePtr texture) {
        Object& o = engine_->world().create("Ball");
        o.transform().setPosition({0.f, 0.f, 4.f});
        o.transform().setLocalScale(Vec3(3.f));
        o.add<MeshRenderer>(std::move(mesh), makeMaterial("ball", Vec4(1.f), std::move(texture)));
        return o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->frame(1.f / 60.f);
    }

    std::unique_ptr<Engine> engine_;
    std::unique_ptr<RenderSystem> render_;
};

TEST_F(GpuRelease, ADestroyedMeshAndTextureFreeTheirGlObjects) {
    frames(2);  // the renderer's own buffers and atlas
    const LiveNames before = liveNames();
    Object& o = ball(meshes::makeSphere(8, 6), checker());
    frames(1);
    const LiveNames drawn = liveNames();
    EXPECT_EQ(drawn.vertexArrays, before.vertexArrays + 1) << drawn;
    EXPECT_EQ(drawn.buffers, before.buffers + 2) << drawn;  // vertices and indices
    EXPECT_EQ(drawn.textures, before.textures + 1) << drawn;

    engine_->world().destroy(&o);
    frames(2);  // the destroy takes effect at the end of a frame, the names go at the next drawing
    EXPECT_EQ(liveNames(), before);

    // The last holder may let go on another thread, where no context is current: the names wait
    // for the renderer's thread.
    TexturePtr texture = checker();
    Object& p = ball(meshes::makeSphere(8, 6), texture);
    frames(1);
    engine_->world().destroy(&p);
    frames(2);
    EXPECT_EQ(liveNames().textures, before.textures + 1);
    std::thread([held = std::move(texture)]() mutable { held.reset(); }).join();
    frames(1);
    EXPECT_EQ(liveNames(), before);
}

TEST_F(GpuRelease, ANewContextRebuildsWhatOutlivedTheOldOneAndNeverDeletesItsNames) {
    MeshPtr kept = meshes::makeSphere(8, 6), stale = meshes::makeSphere(6, 4);
    TexturePtr keptTexture = checker(), staleTexture = checker();
    Object& a = ball(kept, keptTexture);
    Object& b = ball(stale, staleTexture);
    frames(1);
    engine_->world().destroy(&a);
    engine_->world().destroy(&b);
    frames(1);

    stopRenderer();
    startRenderer();
    frames(2);
    const LiveNames fresh = liveNames();
    // The kept mesh and texture upload again in the new context; a new pair takes the numbers the
    // stale one had in the old context, as names are handed out alike in both.
    Object& again = ball(kept, keptTexture);
    ball(meshes::makeSphere(5, 4), checker());
    frames(1);
    const LiveNames drawn = liveNames();
    EXPECT_EQ(drawn.vertexArrays, fresh.vertexArrays + 2) << drawn;
    EXPECT_EQ(drawn.textures, fresh.textures + 2) << drawn;

    stale.reset();
    staleTexture.reset();
    frames(2);
    EXPECT_EQ(liveNames(), drawn) << "a name of the old context was deleted in the new one";

    engine_->world().destroy(&again);
    kept.reset();
    keptTexture.reset();
    frames(2);
    const LiveNames left = liveNames();
    EXPECT_EQ(left.vertexArrays, fresh.vertexArrays + 1) << left;
    EXPECT_EQ(left.textures, fresh.textures + 1) << left;
}

}  // namespace
