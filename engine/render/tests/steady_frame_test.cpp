// A steady frame of drawing (cameras, batches, particles, UI text and shapes) allocates nothing.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/testing/allocation_count.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_system.h"

// The GL driver's compiler is loaded with its own symbol binding, so some of its allocations bypass
// the counting operator new while their frees come through it; the sanitizer would report that
// pairing. The counting itself only concerns our code.
extern "C" const char* __asan_default_options() {
    return "alloc_dealloc_mismatch=0";
}

namespace engine {
namespace {

TEST(RenderSteadyFrame, MakesNoHeapAllocations) {
    resetProcessState();
    Engine engine;
    std::string error;
    auto render = RenderSystem::createOffscreen(128, 72, &error);
    ASSERT_TRUE(render) << "no offscreen OpenGL context: " << error;
    engine.addSystem(render.get());
    World& w = engine.world();
    w.create("Sun").add<Light>();
    auto& cam = w.create("Camera");
    cam.transform().setPosition({0.f, 3.f, -12.f});
    cam.add<Camera>();
    auto& map = w.create("Map");
    map.transform().setPosition({0.f, 50.f, 0.f});
    map.transform().setEulerAngles({90.f, 0.f, 0.f});
    Camera& mapCamera = map.add<Camera>();
    mapCamera.depth = 1;
    mapCamera.orthographic = true;
    mapCamera.viewport = {0.7f, 0.7f, 0.3f, 0.3f};
    auto skin = makeMaterial("skin", {0.4f, 0.6f, 0.3f, 1.f},
                             Texture::scales({0.4f, 0.6f, 0.3f, 1.f}, {0.2f, 0.3f, 0.1f, 1.f}));
    for (int i = 0; i < 30; ++i) {
        auto& o = w.create("Part");
        o.transform().setPosition({static_cast<float>(i % 6) - 3.f, 0.f, static_cast<float>(i / 6)});
        o.add<MeshRenderer>(i % 2 ? meshes::sphere() : meshes::box(), skin);
    }
    auto& burst = w.create("Burst").add<ParticleBurst>();
    burst.count = 25;
    burst.gravity = 7.f;
    burst.lifetime = 100.f;
    render->addOverlay([](UiPainter& p) {
        p.roundedRect({4, 4, 60, 20}, 6, {0, 0, 0, 0.5f});
        p.icon(Icon::Coin, {6, 6, 16, 16}, Vec4(1.f));
        p.text("1234 coins to spend in the store", {24, 4, 100, 20}, 12, Vec4(1.f));
        p.radialFill({90, 40, 30, 30}, 0.4f, Vec4(1.f));
        p.textWrapped("a longer text that wraps onto a second line", {4, 40, 80, 30}, 10, Vec4(1.f));
    });
    for (int i = 0; i < 5; ++i)
        engine.frame(1.f / 60.f);
    burst.Play();
    for (int i = 0; i < 5; ++i)
        engine.frame(1.f / 60.f);

    const long before = engine::testing::allocationCount();
    for (int i = 0; i < 10; ++i)
        engine.frame(1.f / 60.f);
    EXPECT_EQ(engine::testing::allocationCount() - before, 0);
    EXPECT_GT(render->stats().instances, 30);
    engine.removeSystem(render.get());
}

}  // namespace
}  // namespace engine
