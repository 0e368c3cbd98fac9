/*
 * Builds a model for each player crocodile and each row of the kinds table and sets them out in
 * rows, with a caption beneath each. The scene builder makes a model from its entry, measures it
 * with bounds() and only then moves it to its place. The camera comes after the last model, as it
 * is fitted to the finished sheet, and the captions come after the camera, which turns their world
 * points into screen points.
 */
#include "content/scenes/creature_sheet_scene.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "content/models/creature_models.h"
#include "content/scenes/creature_kinds.h"
#include "content/scenes/menu_widgets.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/scene_render_settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace content {

using namespace engine;

namespace {

struct Entry {
    std::string label;
    models::CreatureKind model;
    models::ModelOptions options;
};

// Every kind of the table (the civilians in each of their looks) and the store's three crocodiles.
std::vector<Entry> entries() {
    std::vector<Entry> out;
    for (int c = 1; c <= 3; ++c) {
        Entry e{"crocodile " + std::to_string(c) + " (player)", models::CreatureKind::Crocodile1, {}};
        e.model = c == 1   ? models::CreatureKind::Crocodile1
                  : c == 2 ? models::CreatureKind::Crocodile2
                           : models::CreatureKind::Crocodile3;
        e.options.skin = models::crocodileSkin(c);
        out.push_back(e);
    }
    for (const kinds::Kind& k : kinds::all()) {
        // Civilians give six entries, "civilian 1" to "civilian 6"; any other kind gives one, with
        // variant 1 and no number in its label.
        const int looks = k.name == "civilian" ? kinds::kCivilianLooks : 1;
        for (int v = 1; v <= looks; ++v) {
            Entry e{std::string(k.name), k.model, {}};
            if (looks > 1) e.label += " " + std::to_string(v);
            if (k.habitat == kinds::Habitat::Water) e.label += " (water)";
            if (k.skin) e.options.skin = models::paletteMaterial(*k.skin);
            e.options.variant = v;
            if (k.water) e.options.scale = k.water->modelScale;
            out.push_back(e);
        }
    }
    return out;
}

// The box of every mesh drawn under `root`, in world space.
void bounds(Object& root, Vec3& lo, Vec3& hi) {
    // Widens lo and hi and never resets them, so the caller starts with an inverted box and the
    // recursion gathers the whole tree into one.
    if (auto* r = root.get<MeshRenderer>(); r && r->mesh) {
        const Mat4 m = root.transform().localToWorld();
        for (const Vertex& v : r->mesh->vertices) {
            const Vec3 p(m * Vec4(v.position, 1.f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    for (Object* child : root.children())
        bounds(*child, lo, hi);
}

}  // namespace

void buildCreatureSheetScene() {
    RenderSettings look;
    look.skyTop = look.skyHorizon = {0.8f, 0.82f, 0.84f};
    look.ambient = {0.5f, 0.5f, 0.52f};
    createObject("RenderSettings")->add<SceneRenderSettings>(look);
    Object* sun = createObject("Sun");
    sun->transform().setEulerAngles({40.f, 150.f, 0.f});
    sun->add<Light>();

    // Side views in rows, left to right, each model as wide as it is; a row ends at kRowWidth.
    constexpr float kRowWidth = 34.f, kGap = 1.2f, kLabelRoom = 1.4f;
    struct Placed {
        std::string label;
        Vec3 labelAt;
    };
    std::vector<Placed> placed;
    float x = 0.f, y = 0.f, rowHeight = 0.f, widest = 0.f;
    Object* stage = createObject("Creatures");
    for (const Entry& e : entries()) {
        Object* slot = createObject(e.label, stage);
        slot->transform().setEulerAngles({0.f, 90.f, 0.f});  // facing right: the side view
        Object& model = models::buildCreatureModel(Engine::current()->world(), e.model, slot, e.options);
        Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        bounds(model, lo, hi);
        // With no mesh found the box is still inverted; it becomes a point, and the minimums below
        // then give the slot 1 by 0.5 units.
        if (lo.x > hi.x) lo = hi = Vec3(0.f);
        const float width = std::max(hi.x - lo.x, 1.f), height = std::max(hi.y - lo.y, 0.5f);
        // At x = 30 a model 5 wide would reach 35, past 34, so it opens a new row. Testing x > 0
        // keeps a model wider than a whole row from leaving an empty row above it.
        if (x > 0.f && x + width > kRowWidth) {
            y -= rowHeight + kLabelRoom + kGap;
            x = 0.f;
            rowHeight = 0.f;
        }
        // The box was measured before this move, so taking off lo puts the model's left edge at x
        // and its lowest point at y - height, wherever its own origin lies.
        slot->transform().setPosition({x - lo.x, y - height - lo.y, 0.f});
        placed.push_back({e.label, {x + width * 0.5f, y - height - kLabelRoom * 0.5f, 0.f}});
        x += width + kGap;
        widest = std::max(widest, x);
        rowHeight = std::max(rowHeight, height);
    }
    const float bottom = y - rowHeight - kLabelRoom;

    // An orthographic camera over the whole sheet (laid out for a 16:9 view).
    Object* camObject = createObject("SheetCamera");
    Camera& camera = camObject->add<Camera>();
    camera.orthographic = true;
    camera.useFog = false;
    camera.backgroundColor = {0.8f, 0.82f, 0.84f, 1.f};
    const float margin = 1.f;
    // The size is half the view's height, so the width is divided by twice the aspect. With widest
    // = 35.2 and bottom = -20 the height asks for 11 and the width for about 10.5; the larger fits
    // both.
    const float halfHeight =
        std::max((-bottom + 2.f * margin) * 0.5f, (widest + 2.f * margin) / (2.f * 16.f / 9.f));
    camera.orthographicSize = halfHeight;
    camObject->transform().setPosition({widest * 0.5f - kGap * 0.5f, bottom * 0.5f, -40.f});
    camera.farClip = 100.f;

    Object* canvas = &widgets::canvas("Labels", 5, true).object();
    for (const Placed& p : placed) {
        // Needs the camera's size and position set above; 1280 by 720 has the same 16:9 shape they
        // were fitted to.
        const Vec3 at = camera.worldToScreenPoint(p.labelAt, 1280, 720);
        Object* node =
            widgets::node(p.label.c_str(), canvas, widgets::kTopLeft, {at.x, -at.y}, {170.f, 24.f});
        widgets::label(node, "Text", p.label, 15.f, {0.08f, 0.1f, 0.12f, 1.f});
    }
}

}  // namespace content
