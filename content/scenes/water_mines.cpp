/*
 * Reads a list of seabed workings from a level's data and assembles them from simple meshes.
 * readMines turns the list into plain records; buildMines then stands one yawed object on the
 * seabed per record and hands it to the builder for its kind. Those builders place their parts in
 * local coordinates, so they need to know neither the site nor its height. The parts are made
 * through piece, which water_place.cpp also uses for its own seabed props.
 */
#include "content/scenes/water_mines.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"

namespace content::water {

using namespace engine;

namespace {

// One set is made per buildMines call and shared by its props, so a colour changed here shows on
// each part that uses it.
struct Materials {
    MaterialPtr timber = makeMaterial("MineTimber", {0.42f, 0.3f, 0.18f, 1.f});
    MaterialPtr rust = makeMaterial("MineRust", {0.55f, 0.28f, 0.14f, 1.f});
    MaterialPtr iron = makeMaterial("MineIron", {0.3f, 0.32f, 0.35f, 1.f});
    MaterialPtr dark = makeMaterial("MineShaft", {0.05f, 0.07f, 0.08f, 1.f});
    MaterialPtr buoy = makeMaterial("MineBuoy", {0.2f, 0.22f, 0.2f, 1.f});
};

// A head frame: two legs, a cross beam with its wheel, and the dark mouth of the shaft.
void shaft(Object* root, const Materials& m) {
    piece("Mouth", root, meshes::cylinder(), m.dark, {0.f, 0.05f, 0.f}, {5.f, 0.1f, 5.f});
    piece("Collar", root, meshes::box(), m.timber, {0.f, 0.3f, 2.7f}, {6.f, 0.6f, 0.6f});
    piece("Collar", root, meshes::box(), m.timber, {0.f, 0.3f, -2.7f}, {6.f, 0.6f, 0.6f});
    for (float side : {-1.f, 1.f}) {
        // The side factor mirrors position and tilt together: the legs stand at x -2.6 and 2.6 and
        // roll by 8 and -8 degrees. Changing one sign alone would break the frame's symmetry.
        piece("Leg", root, meshes::box(), m.timber, {side * 2.6f, 5.f, 0.f}, {0.6f, 10.f, 0.6f},
              {0.f, 0.f, side * -8.f});
        piece("Brace", root, meshes::box(), m.timber, {side * 2.2f, 4.f, 1.2f}, {0.4f, 7.f, 0.4f},
              {-30.f, 0.f, side * -8.f});
    }
    piece("Beam", root, meshes::box(), m.timber, {0.f, 9.8f, 0.f}, {6.4f, 0.7f, 0.7f});
    piece("Wheel", root, meshes::cylinder(), m.rust, {0.f, 10.8f, 0.f}, {2.4f, 0.3f, 2.4f}, {90.f, 0.f, 0.f});
    piece("Cable", root, meshes::cylinder(), m.iron, {0.f, 5.5f, 0.f}, {0.08f, 10.f, 0.08f});
}

// A stretch of track on sleepers running off into the sand, with a cart on its side.
void rails(Object* root, const Materials& m) {
    // Nine sleepers two metres apart run from z -8 to 8, and the 18 m rails reach one metre past
    // the outer ones, so count and rail length change together.
    for (int i = 0; i < 9; ++i)
        piece("Sleeper", root, meshes::box(), m.timber, {0.f, 0.15f, -8.f + 2.f * i}, {2.4f, 0.3f, 0.5f});
    for (float side : {-0.7f, 0.7f})
        piece("Rail", root, meshes::box(), m.iron, {side, 0.4f, 0.f}, {0.15f, 0.2f, 18.f});
    // The cart is an unscaled object of its own, so one roll of 75 degrees tips tub and wheels
    // together without distorting them.
    Object* cart = createObject("Cart", root);
    cart->transform().setLocalPosition({2.6f, 0.9f, 3.f});
    cart->transform().setLocalEulerAngles({0.f, 20.f, 75.f});
    piece("Tub", cart, meshes::box(), m.rust, {0.f, 0.f, 0.f}, {1.8f, 1.2f, 2.6f});
    for (float z : {-0.9f, 0.9f})
        for (float x : {-1.f, 1.f})
            piece("Wheel", cart, meshes::cylinder(), m.iron, {x, -0.7f, z}, {0.6f, 0.15f, 0.6f},
                  {0.f, 0.f, 90.f});
}

// Old sea mines on their chains, drifting above the workings.
void buoys(Object* root, const Materials& m) {
    for (int i = 0; i < 5; ++i) {
        const float a = 2.f * kPi * static_cast<float>(i) / 5.f;
        const Vec3 at{6.f * std::cos(a), 0.f, 6.f * std::sin(a)};
        // The remainder staggers the chains: for i from 0 to 4 they are 5, 6.5, 8, 5 and 6.5 long.
        const float h = 5.f + 1.5f * static_cast<float>(i % 3);
        piece("Chain", root, meshes::cylinder(), m.iron, at + Vec3(0.f, h * 0.5f, 0.f), {0.06f, h, 0.06f});
        Object* mine =
            piece("Mine", root, meshes::sphere(), m.buoy, at + Vec3(0.f, h + 0.8f, 0.f), Vec3(1.6f));
        for (int k = 0; k < 6; ++k) {
            const Vec3 e[6] = {{0, 0, 0}, {180, 0, 0}, {90, 0, 0}, {-90, 0, 0}, {0, 0, 90}, {0, 0, -90}};
            Object* horn = piece("Horn", mine, meshes::cone(), m.rust, Vec3(0.f), {0.12f, 0.2f, 0.12f}, e[k]);
            // piece has already set the turn, so rotating an upward offset by it moves the horn
            // out along its own axis. The offset is in the mine's scaled space: 0.55 times 1.6 is
            // 0.88 from the centre.
            horn->transform().setLocalPosition(horn->transform().localRotation() * Vec3(0.f, 0.55f, 0.f));
        }
    }
}

}  // namespace

Object* piece(const char* name, Object* parent, const MeshPtr& mesh, const MaterialPtr& m, Vec3 pos,
              Vec3 scale, Vec3 euler) {
    Object* o = createObject(name, parent);
    o->transform().setLocalPosition(pos);
    o->transform().setLocalScale(scale);
    o->transform().setLocalEulerAngles(euler);
    o->add<MeshRenderer>(mesh, m);
    return o;
}

std::vector<Mine> readMines(const DataField& list) {
    std::vector<Mine> out;
    for (size_t i = 0; i < list.size(); ++i) {
        Mine m;
        // A new kind needs a branch here and in the error text, a builder, and its name and call
        // in buildMines.
        const std::string kind = list[i]["kind"].text();
        if (kind == "shaft")
            m.kind = Mine::Kind::Shaft;
        else if (kind == "rails")
            m.kind = Mine::Kind::Rails;
        else if (kind == "buoys")
            m.kind = Mine::Kind::Buoys;
        else
            list[i]["kind"].fail("must be \"shaft\", \"rails\" or \"buoys\", not \"" + kind + "\"");
        m.position = list[i]["position"].vec2();
        m.yaw = list[i]["yaw"].number(0.f, 360.f);
        out.push_back(m);
    }
    return out;
}

void buildMines(const std::vector<Mine>& mines, const Heightfield& field, Object* parent) {
    Object* root = createObject("Mines", parent);
    const Materials m;
    for (const Mine& mine : mines) {
        const char* name = mine.kind == Mine::Kind::Shaft   ? "Shaft"
                           : mine.kind == Mine::Kind::Rails ? "Rails"
                                                            : "Buoys";
        Object* o = createObject(name, root);
        // The record's second coordinate is world z. Height is sampled once, at the centre, and
        // only yaw is applied, so a prop stands upright even on a slope.
        o->transform().setPosition(
            {mine.position.x, field.heightAt(mine.position.x, mine.position.y), mine.position.y});
        o->transform().setEulerAngles({0.f, mine.yaw, 0.f});
        if (mine.kind == Mine::Kind::Shaft) shaft(o, m);
        if (mine.kind == Mine::Kind::Rails) rails(o, m);
        if (mine.kind == Mine::Kind::Buoys) buoys(o, m);
    }
}

}  // namespace content::water
