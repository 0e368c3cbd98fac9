// creature_gallery: pictures of every creature model, for looking at them as a player would.
//
//   creature_gallery OUTPUT_DIR
//
// Writes, for each kind (and each look of the civilians and fish), OUTPUT_DIR/<kind>.png: the
// model four times side by side, close up, resting, moving (a walk or run; swimmers stroke),
// attacking and dead; and OUTPUT_DIR/play_distance.png: every kind in a row, seen from about as far
// as the game's cameras see them. Renders offscreen, so it runs without a display.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/models/creature_models.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/scene_render_settings.h"

using namespace engine;
namespace models = content::models;

namespace {

struct Sample {
    models::CreatureKind kind;
    int variant = 1;
    std::string name;
};

std::shared_ptr<AnimatorController> poses() {
    auto c = std::make_shared<AnimatorController>("gallery");
    for (const char* state : {"Idle", "Walk", "Attack", "Death"})
        c->addState(state, 1.f, std::string(state) != "Death");
    c->setDefaultState("Idle");
    c->finalize("gallery");
    return c;
}

// The radius of a ball around the model's origin that holds its parts (good enough to frame it).
float reach(Object& model) {
    std::vector<MeshRenderer*> parts;
    model.getAllInChildren(parts);
    const Vec3 origin = model.transform().position();
    float r = 0.5f;
    for (MeshRenderer* p : parts) {
        if (!p->object().activeInHierarchy()) continue;
        const Vec3 s = p->transform().lossyScale();
        r = std::max(r, glm::length(p->transform().position() - origin) + 0.5f * std::max({s.x, s.y, s.z}));
    }
    return r;
}

void stage(World& w, Vec4 ground) {
    Object& sun = w.create("Sun");
    sun.transform().setEulerAngles({50.f, -30.f, 0.f});
    sun.add<Light>();
    Object& floor = w.create("Ground");
    floor.transform().setLocalScale({400.f, 1.f, 400.f});
    floor.add<MeshRenderer>(meshes::quad(), makeMaterial("Ground", ground));
    RenderSettings look;
    w.create("Look").add<SceneRenderSettings>(look);
}

Camera& camera(World& w, Vec3 at, Vec3 lookAt) {
    Object& eye = w.create("Eye");
    eye.transform().setPosition(at);
    const Vec3 d = glm::normalize(lookAt - at);
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    const float pitch = glm::degrees(-std::asin(d.y));
    eye.transform().setEulerAngles({pitch, yaw, 0.f});
    Camera& c = eye.add<Camera>();
    c.fieldOfView = 40.f;
    c.useFog = false;
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: creature_gallery OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    std::vector<Sample> samples;
    for (int k = 0; k < models::kCreatureKinds; ++k) {
        const auto kind = static_cast<models::CreatureKind>(k);
        const int looks = kind == models::CreatureKind::Civilian ? 6
                          : kind == models::CreatureKind::Fish   ? 3
                                                                 : 1;
        for (int v = 1; v <= looks; ++v)
            samples.push_back(
                {kind, v,
                 std::string(models::creatureKindName(kind)) + (looks > 1 ? std::to_string(v) : "")});
    }
    const auto controller = poses();
    const char* states[4] = {"Idle", "Walk", "Attack", "Death"};
    const float times[4] = {0.3f, 0.3f, 0.5f, 0.95f};
    std::string error;

    // Close up: the four poses of each kind.
    for (const Sample& s : samples) {
        auto render = RenderSystem::createOffscreen(1280, 480, &error);
        if (!render) {
            std::fprintf(stderr, "no offscreen renderer: %s\n", error.c_str());
            return 1;
        }
        Engine engine;
        engine.addSystem(render.get());
        World& w = engine.world();
        stage(w, {0.55f, 0.6f, 0.45f, 1.f});
        float size = 1.f;
        std::vector<Object*> holders;
        for (int i = 0; i < 4; ++i) {
            Object& holder = w.create(states[i]);
            Animator& a = holder.add<Animator>(controller);
            models::ModelOptions o;
            o.variant = s.variant;
            Object& m = models::buildCreatureModel(w, s.kind, &holder, o);
            size = std::max(size, reach(m));
            a.play(states[i], 0, times[i]);
            holders.push_back(&holder);
        }
        const float gap = size * 2.1f;
        for (int i = 0; i < 4; ++i) {
            holders[static_cast<size_t>(i)]->transform().setPosition({(1.5f - i) * gap, 0.f, 0.f});
            holders[static_cast<size_t>(i)]->transform().setEulerAngles({0.f, 55.f, 0.f});
        }
        // Three-quarters from the front, slightly above.
        const Vec3 centre{0.f, size * 0.45f, 0.f};
        camera(w, centre + Vec3(0.f, size * 1.1f, gap * 2.5f), centre);
        for (int f = 0; f < 3; ++f)
            engine.frame(1.f / 60.f);
        const std::string path = (out / (s.name + ".png")).string();
        if (!render->saveScreenshot(path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        engine.removeSystem(render.get());
        std::printf("%s\n", path.c_str());
    }

    // At play distance: every kind in a row, walking (swimmers swimming), from about 18 m.
    {
        auto render = RenderSystem::createOffscreen(1280, 720, &error);
        if (!render) return 1;
        Engine engine;
        engine.addSystem(render.get());
        World& w = engine.world();
        stage(w, {0.55f, 0.6f, 0.45f, 1.f});
        // Rows of about 28 m, one behind the other, facing the camera three-quarters on.
        constexpr float kRowLength = 28.f, kRowGap = 6.f;
        float x = 0.f, z = 0.f;
        for (const Sample& s : samples) {
            if (s.variant > 1 && s.kind == models::CreatureKind::Fish) continue;
            Object& holder = w.create(s.name);
            holder.add<Animator>(controller).play("Walk", 0, 0.3f);
            models::ModelOptions o;
            o.variant = s.variant;
            Object& m = models::buildCreatureModel(w, s.kind, &holder, o);
            const float r = std::min(reach(m) * 0.7f, 4.5f);
            if (x + 2.f * r > kRowLength && x > 0.f) {
                x = 0.f;
                z += kRowGap;
            }
            holder.transform().setPosition({kRowLength * 0.5f - x - r, 0.f, z});
            holder.transform().setEulerAngles({0.f, 200.f, 0.f});
            x += 2.f * r + 0.3f;
        }
        camera(w, {0.f, 11.f, -24.f}, {0.f, 0.f, z * 0.5f});
        for (int f = 0; f < 3; ++f)
            engine.frame(1.f / 60.f);
        const std::string path = (out / "play_distance.png").string();
        if (!render->saveScreenshot(path)) return 1;
        engine.removeSystem(render.get());
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
