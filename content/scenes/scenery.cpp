/*
 * Turns level data into ground, water, sand and trees. The readers take numbers from data fields
 * and report values out of bounds through the field's own fail(), so the message belongs to the
 * entry at fault. The builders then create objects in the world from the values they are given,
 * without checking them again. Map positions are Vec2 throughout: their y is the world's z, and
 * height is passed separately.
 */
#include "content/scenes/scenery.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/terrain_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"

namespace content::scenery {

using namespace engine;

// On each axis at most one of the two differences is positive, and 0 wins between the edges, so a
// point inside the area is at distance 0. For an area from (0, 0) to (10, 10), the point (13, 14)
// gives dx 3, dz 4 and a distance of 5.
float Area::distance(Vec2 p) const {
    float dx = std::max({min.x - p.x, 0.f, p.x - max.x});
    float dz = std::max({min.y - p.y, 0.f, p.y - max.y});
    return std::sqrt(dx * dx + dz * dz);
}

Vec3 readPlaced(const DataField& field) {
    // The typed indices below choose the array form of operator[]; a bare 0 is also a null pointer
    // constant and could match the form that takes a key.
    field.expectSize(3);
    return {field[size_t{0}].number(-kWorldExtent, kWorldExtent),
            field[size_t{1}].number(-kWorldExtent, kWorldExtent),
            field[size_t{2}].number(-kWorldExtent, kWorldExtent)};
}

Vec2 readPlaced2(const DataField& field) {
    field.expectSize(2);
    return {field[size_t{0}].number(-kWorldExtent, kWorldExtent),
            field[size_t{1}].number(-kWorldExtent, kWorldExtent)};
}

void readGround(const DataField& field, Vec2& origin, Vec2& size, float& cellSize) {
    origin = readPlaced2(field["origin"]);
    size = field["size"].vec2();
    // The lower bound of 0.5 also keeps the divisions below away from zero.
    cellSize = field["cellSize"].number(0.5f, 32.f);
    // This also refuses zero and negative sizes, which vec2() is not asked to check.
    if (size.x < cellSize || size.y < cellSize) field["size"].fail("must be at least one cell across");
    // Needed beside the cell limit: with 32 m cells, 512 cells alone would allow a side of 16384
    // m.
    if (size.x > kMaxGroundSide || size.y > kMaxGroundSide)
        field["size"].fail("must be at most " + std::to_string(static_cast<int>(kMaxGroundSide)) +
                           " m a side");
    // A 600 m side fails with 1 m cells (600) but passes with 2 m cells (300).
    if (size.x / cellSize > kMaxGroundCells || size.y / cellSize > kMaxGroundCells)
        field["cellSize"].fail("gives more than " + std::to_string(kMaxGroundCells) +
                               " cells a side; use larger cells");
}

Area readArea(const DataField& field) {
    Area a;
    a.name = field["name"].text();
    a.min = readPlaced2(field["min"]);
    a.max = readPlaced2(field["max"]);
    // Equal edges are refused too, so the boxes and grids built from an area have a width and a
    // depth above zero.
    if (a.max.x <= a.min.x || a.max.y <= a.min.y) field["max"].fail("must lie above and right of min");
    if (field.has("scenery")) a.scenery = field["scenery"].text();
    return a;
}

float Scatter::next01() {
    // The unsigned product wraps at 32 bits by definition, so a seed gives the same sequence on
    // every platform. An added or removed call shifts the numbers that all later calls on this
    // stream get.
    state_ = state_ * 1664525u + 1013904223u;
    // The low 8 bits of such a generator repeat soonest and are dropped. The remaining 24 fit a
    // float exactly, so the result can be 0 but never reaches 1.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

Object* terrainObject(const char* name, std::shared_ptr<const Heightfield> field, const char* tag,
                      float sandBelow, Object* parent, const meshes::TerrainColors& colours) {
    Object* o = createObject(name, parent);
    o->setTag(tag);
    // A copy, since the two thresholds set below replace the caller's. With the field's origin at
    // height 0 and sandBelow 1.5, sand ends at 1.5 and forest starts at 5.5.
    meshes::TerrainColors colors = colours;
    // Heights near the water are sand; the plain ground above them grass.
    colors.sandBelow = field->origin.y + sandBelow;
    colors.forestAbove = field->origin.y + sandBelow + 4.f;
    o->add<MeshRenderer>(meshes::makeTerrain(*field, colors, 1), makeMaterial("Ground", Vec4(1.f)));
    // The field is moved away here, so the mesh and the thresholds must be made before this line.
    o->add<TerrainCollider>(std::move(field));
    return o;
}

Object* waterVolume(const Area& area, float bottom, float surface, Object* parent, bool drawSurface) {
    Object* o = createObject(area.name, parent);
    o->setTag("water");
    Vec2 size = area.max - area.min;
    Vec2 centre = (area.min + area.max) * 0.5f;
    // The box is centred on its object: bottom -6 and surface 0 put it at height -3 with a height
    // of 6.
    o->transform().setPosition({centre.x, (bottom + surface) * 0.5f, centre.y});
    auto& box = o->add<BoxCollider>(Vec3(size.x, surface - bottom, size.y));
    box.isTrigger = true;
    if (drawSurface) {
        Object* s = createObject("Surface", o);
        // A world position, although the object is a child: the parent sits at half depth, not at
        // the surface.
        s->transform().setPosition({centre.x, surface, centre.y});
        auto water = makeMaterial("Water", {0.16f, 0.45f, 0.62f, 0.78f});
        water->shading = Material::Shading::Water;
        water->transparent = true;
        water->doubleSided = true;
        // About one cell per 4 m: 30 m gives 7 cells, and 3 m would give 0 without the clamp. Past
        // 256 m the count stays at 64 and the cells grow instead.
        int cellsX = std::clamp(static_cast<int>(size.x / 4.f), 1, 64);
        int cellsZ = std::clamp(static_cast<int>(size.y / 4.f), 1, 64);
        s->add<MeshRenderer>(meshes::makeGrid(size.x, size.y, cellsX, cellsZ), water);
    }
    return o;
}

Object* sandPatch(const Area& area, float height, Object* parent, bool drawSurface) {
    Object* o = createObject(area.name, parent);
    o->setTag("sand");
    Vec2 size = area.max - area.min;
    Vec2 centre = (area.min + area.max) * 0.5f;
    o->transform().setPosition({centre.x, height, centre.y});
    auto& box = o->add<BoxCollider>(Vec3(size.x, 0.6f, size.y));
    box.isTrigger = true;
    if (!drawSurface) return o;
    static const MaterialPtr sand = makeMaterial("Sand", {0.9f, 0.82f, 0.58f, 1.f});
    Object* look = createObject("Surface", o);
    // The trigger reaches 0.3 above and below the patch height, so the sheet lies above the ground
    // height but still inside it.
    look->transform().setLocalPosition({0.f, 0.16f, 0.f});
    look->transform().setLocalScale({size.x, 1.f, size.y});
    look->add<MeshRenderer>(meshes::quad(), sand);
    return o;
}

namespace {

// A palm: a slightly leaning trunk (an open tube: its foot is in the sand, its top under the leaves)
// under five drooping leaves, each a flat board. Far off, a thinner trunk.
MeshPtr palmLevel(bool near) {
    const Vec4 bark{0.42f, 0.3f, 0.18f, 1.f}, leaves{0.3f, 0.62f, 0.22f, 1.f};
    std::vector<meshes::Piece> p;
    // The trunk is 5 long and centred at 2.5, which puts its foot at ground height 0. Its number
    // of sides is all that differs between the two levels of detail.
    p.push_back({meshes::makeCylinder(near ? 6 : 3, false),
                 meshes::placed({0.f, 2.5f, 0.f}, {0.35f, 5.f, 0.35f}, {4.f, 0.f, 0.f}), bark});
    for (int i = 0; i < 5; ++i)
        p.push_back({meshes::board(),
                     meshes::placed({0.f, 5.1f, 0.f}, {0.6f, 0.08f, 3.2f}, {-12.f, 72.f * i, 0.f}), leaves});
    return meshes::merge("Palm", p);
}

// Built on the first call and then shared, so palms differ in size only through their object's
// scale.
MeshPtr palmMesh() {
    static const MeshPtr shared = meshes::withCoarse({{palmLevel(true), 120.f}, {palmLevel(false), 0.f}});
    return shared;
}

}  // namespace

// Any kind other than "palm" gives a pine. The scale sits on the root, so the pieces' local sizes
// below are for scale 1: at 1.5 the 2 m pine trunk stands 3 m high.
Object* tree(const std::string& kind, Vec3 ground, float scale, Object* parent) {
    static const MaterialPtr bark = makeMaterial("Bark", {0.42f, 0.3f, 0.18f, 1.f});
    static const MaterialPtr pineNeedles = makeMaterial("PineNeedles", {0.12f, 0.36f, 0.16f, 1.f});
    Object* o = createObject(kind == "palm" ? "Palm" : "Pine", parent);
    o->transform().setPosition(ground);
    o->transform().setLocalScale(Vec3(scale));
    auto piece = [&](const char* name, MeshPtr mesh, const MaterialPtr& material, Vec3 pos, Vec3 size,
                     Vec3 euler) {
        Object* p = createObject(name, o);
        p->transform().setLocalPosition(pos);
        p->transform().setLocalScale(size);
        p->transform().setLocalEulerAngles(euler);
        // A trunk stands under its crown and leaves: the map view, from above, leaves it out.
        p->add<MeshRenderer>(std::move(mesh), material).onMap = std::string_view(name) != "Trunk";
    };
    if (kind == "palm") {
        // One merged mesh: the Beach and the Jungle stand scores of palms.
        static const MaterialPtr white = makeMaterial("Palm", Vec4(1.f));
        o->add<MeshRenderer>(palmMesh(), white);
    } else {
        piece("Trunk", meshes::cylinder(), bark, {0.f, 1.f, 0.f}, {0.4f, 2.f, 0.4f}, Vec3(0.f));
        piece("Crown", meshes::cone(), pineNeedles, {0.f, 2.f, 0.f}, {3.f, 5.f, 3.f}, Vec3(0.f));
    }
    return o;
}

}  // namespace content::scenery
