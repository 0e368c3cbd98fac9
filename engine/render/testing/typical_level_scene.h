// The synthetic scenes of the render benchmark: a typical land level and a busy stress scene.
//
// The typical scene stands for a real land level as the level frame bench measures it (Beach 6 in
// play): a land map's terrain, trees, a handful of creatures built of primitives in several flat
// colours, a play camera with the corner map view over it, and a level's HUD. It is built to the
// same triangle, draw-call, UI-quad and overdraw counts, and `app/tests/typical_scene_test.cpp`
// checks both against each other, so a change to the levels or the renderer that moves one away
// from the other fails there instead of leaving the benchmark measuring something lighter.
//
// The busy scene is the stress case: a wider terrain under water, 200 creatures and particles.
// Header-only: the benchmark and the app's test both build it.
#pragma once

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/process_reset.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/scene_render_settings.h"

namespace engine::testing {

struct SyntheticScene {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<RenderSystem> render;
};

namespace typical_scene_detail {

inline Heightfield hills(int samplesX, int samplesZ, float cell) {
    Heightfield f;
    f.origin = {-samplesX * cell * 0.5f, 0.f, -samplesZ * cell * 0.5f};
    f.cellSize = cell;
    f.countX = samplesX;
    f.countZ = samplesZ;
    f.heights.resize(static_cast<size_t>(samplesX) * samplesZ);
    for (int z = 0; z < samplesZ; ++z)
        for (int x = 0; x < samplesX; ++x)
            f.heights[z * samplesX + x] =
                3.f + 4.f * std::sin(x * 0.3f) * std::cos(z * 0.25f) + 2.f * std::sin(z * 0.11f);
    return f;
}

// Eyes, hooves, teeth and ridges are details, as the game's models mark them.
constexpr float kDetailPixels = 1.5f;

inline MaterialPtr flat(Vec4 color) {
    return makeMaterial("Flat", color);
}

// A four-legged creature of primitives in several flat colours, as the game's models are built:
// body, neck and head with eyes, legs with hooves, a tail and a blob shadow.
// Every third one wears a textured coat (stripes), as some of the game's kinds do.
inline void creature(World& world, Vec3 at, const MaterialPtr& shadow, const MaterialPtr& stripes, int i) {
    auto& root = world.create("Creature");
    root.transform().setPosition(at);
    root.transform().setEulerAngles({0.f, static_cast<float>(i * 37 % 360), 0.f});
    const Vec4 coats[4] = {{0.9f, 0.8f, 0.7f, 1.f},
                           {0.5f, 0.35f, 0.2f, 1.f},
                           {0.95f, 0.95f, 0.95f, 1.f},
                           {0.6f, 0.4f, 0.22f, 1.f}};
    const MaterialPtr coat = i % 3 == 2 ? stripes : flat(coats[i % 4]),
                      dark = flat({0.06f, 0.06f, 0.07f, 1.f});
    auto part = [&](MeshPtr mesh, const MaterialPtr& m, Vec3 p, Vec3 s, float detailPixels = 0.f) {
        auto& o = world.create("Part", &root);
        o.transform().setLocalPosition(p);
        o.transform().setLocalScale(s);
        MeshRenderer& r = o.add<MeshRenderer>(std::move(mesh), m);
        r.detailPixels = detailPixels;
        r.onMap = false;  // the map shows a creature by its marker
    };
    part(meshes::sphere(), coat, {0.f, 1.f, 0.f}, {0.8f, 0.7f, 1.6f});
    part(meshes::cylinder(), coat, {0.f, 1.2f, 0.75f}, {0.3f, 0.5f, 0.3f});
    part(meshes::sphere(), coat, {0.f, 1.4f, 0.95f}, {0.5f, 0.5f, 0.6f});
    for (float x : {-0.12f, 0.12f})
        part(meshes::sphere(), dark, {x, 1.5f, 1.2f}, Vec3(0.08f), kDetailPixels);
    for (float x : {-0.3f, 0.3f})
        for (float z : {-0.5f, 0.5f}) {
            part(meshes::cylinder(), coat, {x, 0.4f, z}, {0.18f, 0.8f, 0.18f});
            part(meshes::box(), dark, {x, 0.03f, z}, {0.2f, 0.07f, 0.24f}, kDetailPixels);
        }
    part(meshes::cone(), coat, {0.f, 1.f, -0.9f}, {0.2f, 0.6f, 0.2f});
    part(meshes::disc(), shadow, {0.f, 0.03f, 0.f}, {1.2f, 1.f, 1.8f});
}

// The player's crocodile in front of the camera: a textured skin over a trunk, a head, legs, a
// ridge and a tail of tapering segments.
inline void crocodile(World& world, Vec3 at, const MaterialPtr& skin, const MaterialPtr& shadow) {
    auto& root = world.create("Crocodile");
    root.transform().setPosition(at);
    const MaterialPtr belly = flat({0.82f, 0.8f, 0.55f, 1.f}), white = flat({0.95f, 0.95f, 0.93f, 1.f});
    auto part = [&](MeshPtr mesh, const MaterialPtr& m, Vec3 p, Vec3 s, float detailPixels = 0.f) {
        auto& o = world.create("Part", &root);
        o.transform().setLocalPosition(p);
        o.transform().setLocalScale(s);
        o.add<MeshRenderer>(std::move(mesh), m).detailPixels = detailPixels;
    };
    part(meshes::sphere(), skin, {0.f, 0.42f, 0.f}, {0.95f, 0.45f, 2.2f});
    part(meshes::sphere(), belly, {0.f, 0.34f, 0.05f}, {0.85f, 0.32f, 2.f});
    part(meshes::box(), skin, {0.f, 0.5f, 1.3f}, {0.55f, 0.26f, 0.5f});
    part(meshes::box(), skin, {0.f, 0.45f, 1.8f}, {0.4f, 0.16f, 0.75f});
    part(meshes::box(), white, {0.f, 0.38f, 1.8f}, {0.42f, 0.05f, 0.7f}, kDetailPixels);
    for (int k = 0; k < 5; ++k)
        part(meshes::cone(), skin, {0.f, 0.62f, 0.8f - k * 0.4f}, {0.12f, 0.14f, 0.16f}, kDetailPixels);
    for (float x : {-0.54f, 0.54f})
        for (float z : {-0.65f, 0.6f})
            part(meshes::cylinder(), skin, {x, 0.25f, z}, {0.17f, 0.36f, 0.17f});
    for (int k = 0; k < 4; ++k) {
        float s = 1.f - k * 0.22f;
        part(meshes::sphere(), skin, {0.f, 0.42f, -1.4f - k * 0.7f}, {0.6f * s, 0.34f * s, 0.85f});
    }
    part(meshes::disc(), shadow, {0.f, 0.03f, 0.f}, {1.4f, 1.f, 4.2f});
}

// A broad-leaved tree: a trunk and two crowns.
inline void tree(World& world, Vec3 at, const MaterialPtr& bark, int i) {
    auto& root = world.create("Tree");
    root.transform().setPosition(at);
    const MaterialPtr leaves = flat(i % 2 ? Vec4(0.28f, 0.55f, 0.2f, 1.f) : Vec4(0.2f, 0.45f, 0.16f, 1.f));
    auto part = [&](MeshPtr mesh, const MaterialPtr& m, Vec3 p, Vec3 s, float detailPixels = 0.f) {
        auto& o = world.create("Part", &root);
        o.transform().setLocalPosition(p);
        o.transform().setLocalScale(s);
        o.add<MeshRenderer>(std::move(mesh), m).detailPixels = detailPixels;
    };
    part(meshes::cylinder(), bark, {0.f, 2.f, 0.f}, {0.5f, 4.f, 0.5f});
    part(meshes::sphere(), leaves, {0.f, 4.6f, 0.f}, {4.f, 3.2f, 4.f});
    part(meshes::sphere(), leaves, {0.5f, 5.8f, 0.3f}, {2.5f, 2.1f, 2.5f});
}

}  // namespace typical_scene_detail

// How many of each thing the scenes hold.
struct SyntheticSceneSize {
    int creatures = 6;
    int trees = 78;
};

// Builds the scene on a new engine drawing offscreen at 1280 x 720, and draws two frames; null
// (with `error`) when no OpenGL context can be made.
inline std::unique_ptr<SyntheticScene> buildSyntheticScene(bool busy, std::string& error,
                                                           SyntheticSceneSize size = {}) {
    using namespace typical_scene_detail;
    setenv("LP_NUM_THREADS", "2", 0);  // before the context exists: llvmpipe reads it once
    resetProcessState();
    auto scene = std::make_unique<SyntheticScene>();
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
    // A level's map view: a top-down camera in the top-right corner, drawn after the main one.
    auto& map = w.create("MapCamera");
    map.transform().setPosition({0.f, 80.f, -30.f});
    map.transform().setEulerAngles({90.f, 0.f, 0.f});
    Camera& mapView = map.add<Camera>();
    mapView.depth = 10;
    mapView.orthographic = true;
    mapView.orthographicSize = 40.f;
    mapView.viewport = {0.82f, 0.64f, 0.17f, 0.22f};
    mapView.useFog = false;
    mapView.showsMapMarkers = true;
    mapView.redrawEvery = 4;
    w.create("RenderSettings").add<SceneRenderSettings>().settings.fog = true;

    auto shadow = std::make_shared<Material>("BlobShadow", Vec4(0.f, 0.f, 0.f, 0.32f));
    shadow->transparent = true;
    shadow->shading = Material::Shading::Unlit;
    shadow->receivesCookie = false;
    auto bark = makeMaterial("Bark", {0.45f, 0.32f, 0.2f, 1.f},
                             Texture::scales({0.45f, 0.32f, 0.2f, 1.f}, {0.3f, 0.2f, 0.12f, 1.f}));

    auto stripes = makeMaterial("Stripes", Vec4(1.f),
                                Texture::stripes({0.95f, 0.95f, 0.93f, 1.f}, {0.06f, 0.06f, 0.07f, 1.f}, 6));
    auto skin = makeMaterial("Skin", Vec4(1.f),
                             Texture::scales({0.36f, 0.52f, 0.22f, 1.f}, {0.24f, 0.38f, 0.14f, 1.f}));
    skin->textureScale = {3.f, 3.f};

    auto& ground = w.create("Terrain");
    // The typical ground is the land map's: 240 x 520 m in 4 m cells.
    ground.add<MeshRenderer>(meshes::makeTerrain(busy ? hills(65, 65, 6.f) : hills(61, 131, 4.f), {}),
                             makeMaterial("ground", Vec4(1.f)));
    const Heightfield field = busy ? hills(65, 65, 6.f) : hills(61, 131, 4.f);
    const int creatures = busy ? 200 : size.creatures;
    for (int i = 0; i < creatures; ++i) {
        float a = i * 2.39996f, r = 8.f + 3.f * std::sqrt(static_cast<float>(i)) * (busy ? 3.f : 2.f);
        Vec3 at{std::cos(a) * r, 0.f, std::sin(a) * r};
        at.y = field.heightAt(at.x, at.z);
        creature(w, at, shadow, stripes, i);
    }
    if (!busy) {
        Vec3 at{0.f, 0.f, -48.f};
        at.y = field.heightAt(at.x, at.z);
        crocodile(w, at, skin, shadow);
        // The sea along the far end of the map, its surface drawn blended as the land levels do.
        auto sea = makeMaterial("Water", {0.16f, 0.45f, 0.62f, 0.78f});
        sea->shading = Material::Shading::Water;
        sea->transparent = true;
        sea->doubleSided = true;
        auto& surface = w.create("Sea");
        surface.transform().setPosition({0.f, 2.f, 230.f});
        surface.add<MeshRenderer>(meshes::makeGrid(240.f, 80.f, 60, 20), sea);
    }
    // Trees along both sides of the view and scattered behind, as a land map places them.
    const int trees = busy ? 0 : size.trees;
    for (int i = 0; i < trees; ++i) {
        float side = i % 2 ? 1.f : -1.f;
        Vec3 at{side * (14.f + static_cast<float>(i * 7 % 23) * 4.f), 0.f,
                -30.f + static_cast<float>(i) * 4.5f};
        at.y = field.heightAt(at.x, at.z);
        tree(w, at, bark, i);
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
    // A level's HUD: a top bar with coins and stars, the health bar, the target panel and the kill
    // counts, the joystick, the action and camera buttons with labels, the help lines.
    scene->render->addOverlay([busy](UiPainter& p) {
        p.roundedRect({20, 12, 260, 56}, 12, {0.2f, 0.25f, 0.3f, 0.6f});
        p.icon(Icon::Coin, {28, 20, 40, 40}, Vec4(1.f));
        p.text("12345", {80, 12, 200, 56}, 30, Vec4(1.f));
        for (int i = 0; i < 3; ++i)
            p.icon(Icon::Star, {1050.f + i * 70.f, 12, 58, 58}, Vec4(1.f), i == 2 ? 0.5f : 1.f);
        p.rect({20, 86, 360, 30}, {0.1f, 0.1f, 0.1f, 0.5f});
        p.horizontalFill({20, 86, 360, 30}, 0.7f, {0.9f, 0.2f, 0.2f, 1.f});
        p.rect({20, 116, 360, 10}, {0.3f, 0.7f, 1.f, 1.f});
        p.circle({180, 540}, 130, {1, 1, 1, 0.25f});
        p.circle({180, 540}, 65, {1, 1, 1, 0.6f});
        const char* labels[] = {"Bite", "Run", "MAP", "CAM", "II"};
        for (int i = 0; i < 5; ++i) {
            PixelRect r = i < 2 ? PixelRect{1115.f - i * 140.f, 545.f + i * 30.f, 110, 110}
                                : PixelRect{1005.f + (i - 2) * 90.f, 264.f, 72, 72};
            p.circle({r.x + r.width * 0.5f, r.y + r.height * 0.5f}, r.width * 0.5f, {1, 1, 1, 0.35f});
            p.text(labels[i], r, 22, Vec4(1.f), TextAlign::Center);
        }
        p.roundedRect({330, 8, 620, 64}, 12, {0.2f, 0.25f, 0.3f, 0.6f});
        p.textWrapped("6 - In This Level You Have To Eat 8 Number of Animals and People..!",
                      {340, 10, 600, 60}, 18, Vec4(1.f), TextAlign::Center);
        p.text("Beach 6: eat 3 sheep, 2 goats and a cow, and mind the crocodile", {300, 90, 680, 40}, 22,
               Vec4(1.f), TextAlign::Center);
        for (int i = 0; i < (busy ? 4 : 2); ++i) {
            p.roundedRect({10.f, 156.f + i * 56.f, 200, 48}, 10, {0.2f, 0.25f, 0.3f, 0.6f});
            p.text(i % 2 ? "Sheep  0/3" : "Goats  0/2", {16.f, 156.f + i * 56.f, 190, 48}, 22, Vec4(1.f));
        }
        const char* help[] = {"Drag on the right to look around", "Tap the camera button to lock the view"};
        for (int i = 0; i < 2; ++i)
            p.text(help[i], {760.f, 340.f + i * 50.f, 500, 40}, 18, Vec4(1.f), TextAlign::Right);
    });
    e.frame(1.f / 60.f);
    e.frame(1.f / 60.f);
    return scene;
}

}  // namespace engine::testing
