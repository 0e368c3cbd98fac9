// Offscreen frame times at 1280 x 720 on the machine's OpenGL (software Mesa on the build box):
// a typical level (about 5,000 triangles) and a busy scene (terrain, water, 200 creatures, a full
// screen of UI). Each frame ends with glFinish so the figure is the whole frame, not just submission.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/scene_render_settings.h"

using namespace engine;

namespace {

Heightfield hills(int samples, float cell) {
    Heightfield f;
    f.origin = {-samples * cell * 0.5f, 0.f, -samples * cell * 0.5f};
    f.cellSize = cell;
    f.countX = f.countZ = samples;
    f.heights.resize(static_cast<size_t>(samples) * samples);
    for (int z = 0; z < samples; ++z)
        for (int x = 0; x < samples; ++x)
            f.heights[z * samples + x] =
                3.f + 4.f * std::sin(x * 0.3f) * std::cos(z * 0.25f) + 2.f * std::sin(z * 0.11f);
    return f;
}

// A four-legged creature of primitives, as the content models build them.
void creature(World& world, Vec3 at, const std::vector<MaterialPtr>& skins, int i) {
    auto& root = world.create("Creature");
    root.transform().setPosition(at);
    root.transform().setEulerAngles({0.f, static_cast<float>(i * 37 % 360), 0.f});
    const MaterialPtr& skin = skins[i % skins.size()];
    auto part = [&](MeshPtr mesh, const MaterialPtr& m, Vec3 p, Vec3 s) {
        auto& o = world.create("Part", &root);
        o.transform().setLocalPosition(p);
        o.transform().setLocalScale(s);
        o.add<MeshRenderer>(std::move(mesh), m);
    };
    part(meshes::sphere(), skin, {0.f, 1.f, 0.f}, {0.8f, 0.7f, 1.6f});
    part(meshes::sphere(), skin, {0.f, 1.3f, 0.9f}, {0.5f, 0.5f, 0.6f});
    for (float x : {-0.3f, 0.3f})
        for (float z : {-0.5f, 0.5f})
            part(meshes::cylinder(), skin, {x, 0.4f, z}, {0.18f, 0.8f, 0.18f});
    part(meshes::cone(), skin, {0.f, 1.f, -0.9f}, {0.2f, 0.6f, 0.2f});
    part(meshes::sphere(), skins[0], {0.f, 0.02f, 0.f}, {1.2f, 0.02f, 1.8f});  // blob shadow
}

struct Scene {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<RenderSystem> render;
};

std::unique_ptr<Scene> makeScene(bool busy, std::string& error) {
    setenv("LP_NUM_THREADS", "2", 1);  // before the context exists: llvmpipe reads it once
    resetProcessState();
    auto scene = std::make_unique<Scene>();
    scene->engine = std::make_unique<Engine>();
    scene->render = RenderSystem::createOffscreen(1280, 720, &error);
    if (!scene->render) return nullptr;
    Engine& e = *scene->engine;
    e.addSystem(scene->render.get());
    World& w = e.world();
    auto& sun = w.create("Sun");
    sun.transform().setEulerAngles({50.f, 30.f, 0.f});
    sun.add<Light>();
    auto& cam = w.create("Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0.f, 18.f, -60.f});
    cam.transform().setEulerAngles({14.f, 0.f, 0.f});
    cam.add<Camera>().farClip = 600.f;
    w.create("RenderSettings").add<SceneRenderSettings>().settings.fog = true;

    std::vector<MaterialPtr> skins = {
        makeMaterial("shadow", {0.f, 0.f, 0.f, 0.35f}), makeMaterial("a", {0.9f, 0.8f, 0.7f, 1.f}),
        makeMaterial("b", {0.5f, 0.35f, 0.2f, 1.f}), makeMaterial("c", {0.95f, 0.95f, 0.95f, 1.f}),
        makeMaterial("d", {0.3f, 0.5f, 0.25f, 1.f},
                     Texture::scales({0.3f, 0.5f, 0.25f, 1.f}, {0.2f, 0.35f, 0.15f, 1.f}))};
    skins[0]->transparent = true;

    auto& ground = w.create("Terrain");
    ground.add<MeshRenderer>(meshes::makeTerrain(hills(busy ? 65 : 33, busy ? 6.f : 12.f), {}),
                             makeMaterial("ground", Vec4(1.f)));
    int creatures = busy ? 200 : 8;
    for (int i = 0; i < creatures; ++i) {
        float a = i * 2.39996f, r = 8.f + 3.f * std::sqrt(static_cast<float>(i)) * (busy ? 3.f : 2.f);
        creature(w, {std::cos(a) * r, 4.f, std::sin(a) * r}, skins, i);
    }
    if (busy) {
        auto water = makeMaterial("water", {0.15f, 0.45f, 0.65f, 1.f});
        water->shading = Material::Shading::Water;
        auto& sea = w.create("Water");
        sea.transform().setPosition({0.f, 2.5f, 0.f});
        sea.add<MeshRenderer>(meshes::makeGrid(400.f, 400.f, 48, 48), water);
        auto& burst = w.create("Burst");
        burst.transform().setPosition({0.f, 5.f, -20.f});
        auto& pb = burst.add<ParticleBurst>();
        pb.count = 80;
        pb.colorA = {1.f, 0.3f, 0.5f, 1.f};
        pb.colorB = {0.3f, 0.6f, 1.f, 1.f};
        pb.lifetime = 1000.f;
        pb.gravity = 0.f;
        pb.speed = 0.5f;
    }
    // A full screen of UI: a top bar with coins and stars, bars, a joystick, six buttons with labels,
    // a long target text.
    scene->render->addOverlay([busy](UiPainter& p) {
        p.roundedRect({20, 20, 300, 60}, 12, {0, 0, 0, 0.5f});
        p.icon(Icon::Coin, {30, 28, 44, 44}, Vec4(1.f));
        p.text("12345", {80, 20, 200, 60}, 36, Vec4(1.f));
        for (int i = 0; i < 3; ++i)
            p.icon(Icon::Star, {960.f + i * 60.f, 24, 52, 52}, Vec4(1.f), i == 2 ? 0.5f : 1.f);
        p.roundedRect({440, 30, 400, 28}, 10, {0.1f, 0.1f, 0.1f, 0.7f});
        p.horizontalFill({444, 34, 392, 20}, 0.7f, {0.9f, 0.2f, 0.2f, 1.f});
        p.icon(Icon::Heart, {400, 26, 36, 36}, Vec4(1.f));
        p.circle({150, 590}, 90, {1, 1, 1, 0.25f});
        p.circle({170, 570}, 40, {1, 1, 1, 0.6f});
        int buttons = busy ? 6 : 3;
        for (int i = 0; i < buttons; ++i) {
            PixelRect r{1060.f - (i % 3) * 130.f, 520.f + (i / 3) * 100.f, 110, 80};
            p.roundedRect(r, 16, {0.2f, 0.6f, 0.9f, 0.85f});
            p.text(i % 2 ? "ATTACK" : "BOOST", r, 22, Vec4(1.f), TextAlign::Center);
        }
        p.icon(Icon::Pause, {1200, 20, 60, 60}, Vec4(1.f));
        p.radialFill({700, 600, 80, 80}, 0.65f, {1, 1, 1, 0.5f});
        if (busy)
            p.textWrapped(
                "Eat 1 Small Fish, 1 Diver, 1 Whale and Fight with 1 Shark...... then come back for more.",
                {340, 100, 600, 120}, 28, Vec4(1.f), TextAlign::Center);
    });
    e.frame(1.f / 60.f);
    e.frame(1.f / 60.f);
    return scene;
}

void runFrames(benchmark::State& state, bool busy) {
    std::string error;
    auto scene = makeScene(busy, error);
    if (!scene) {
        state.SkipWithError(("no offscreen OpenGL context: " + error).c_str());
        return;
    }
    std::vector<double> ms;
    ms.reserve(4096);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        scene->engine->frame(1.f / 60.f);
        glFinish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    double median = ms.empty() ? 0.0 : ms[ms.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["fps"] = median > 0.0 ? 1000.0 / median : 0.0;
    state.counters["triangles"] = static_cast<double>(scene->render->stats().triangles);
    state.counters["draw_calls"] = scene->render->stats().drawCalls;
    state.counters["ui_quads"] = scene->render->stats().uiQuads;
}

void BM_TypicalLevelFrame(benchmark::State& state) {
    runFrames(state, false);
}
void BM_BusySceneFrame(benchmark::State& state) {
    runFrames(state, true);
}

}  // namespace

BENCHMARK(BM_TypicalLevelFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BusySceneFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
