/*
 * Turns a level's place record into the seabed, props, water look and moving light pattern of that
 * level. readPlace checks the record and fills a Place, and placeField samples its shape into a
 * height field, which must exist before buildPlace runs, since mesh, collider and prop heights all
 * come from it. placeLook and causticFrames need only values from the Place and can run at any
 * time. The seed sets both the phase of the seabed's waves and the scatter of the props, so the
 * same record gives the same place again.
 */
#include "content/scenes/water_place.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/models/creature_models.h"
#include "content/scenes/scenery.h"
#include "engine/core/engine.h"
#include "engine/physics/terrain_collider.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"

namespace content::water {

using namespace engine;

namespace {

// Maps the names used in the data to shapes. A new shape needs an entry here, a case in shapeAt
// and a mention in readPlace's error text.
constexpr struct {
    const char* name;
    Place::Shape shape;
} kShapes[] = {{"flat", Place::Shape::Flat},     {"dunes", Place::Shape::Dunes},
               {"ridges", Place::Shape::Ridges}, {"basin", Place::Shape::Basin},
               {"canyon", Place::Shape::Canyon}, {"terraces", Place::Shape::Terraces}};

Vec3 readColour(const DataField& field) {
    const Vec3 c = field.vec3();
    if (c.x < 0.f || c.y < 0.f || c.z < 0.f || c.x > 1.f || c.y > 1.f || c.z > 1.f)
        field.fail("every channel must lie within 0 to 1");
    return c;
}

// Eases from 0 at edge0 to 1 at edge1 with no kink at either end, and stays flat beyond them. The
// edges must differ, or the division is by zero. Halfway, as in smooth(60, 118, 89), t is 0.5 and
// so is the result.
float smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

// The shape's rise and fall at (x, z), about -1 to 1 (canyon walls and basin rims up to 3: they
// stand beyond the routes the creatures swim, which the level reader checks).
float shapeAt(const Place& p, float x, float z) {
    // The seed only shifts the waves: seed 100 leaves 3, so a is 1.11. Seeds that differ by a
    // multiple of 97 therefore give the same seabed shape.
    const float a = static_cast<float>(p.seed % 97) * 0.37f;
    const float ripple = 0.25f * std::sin(x * 0.21f + a) * std::cos(z * 0.17f - a);
    switch (p.shape) {
        case Place::Shape::Flat:
            return 0.4f * std::sin(x * 0.05f + a) * std::cos(z * 0.04f) + 0.3f * ripple;
        case Place::Shape::Dunes:
            return 0.6f * std::sin(x * 0.07f + a) * std::cos(z * 0.05f) + 0.4f * std::sin((x + z) * 0.13f);
        case Place::Shape::Ridges:
            // The crests lie where the inner sine crosses zero, which makes them sharp at 1 while
            // the troughs are rounded at -1. The term in z bends the crest lines so they don't run
            // straight.
            return 1.f - 2.f * std::abs(std::sin(x * 0.06f + 0.6f * std::sin(z * 0.04f + a))) + ripple;
        case Place::Shape::Basin: {
            const float r = std::sqrt(x * x + z * z);
            // The distance is taken from the world's origin, not from the middle of the sea. Up to
            // 60 m out the floor stays at -1, then it climbs to a rim of 3 at 118 m; with a relief
            // of 5 that is a rise of 20 m.
            return -1.f + 4.f * smooth(60.f, 118.f, r) + ripple;
        }
        case Place::Shape::Canyon: {
            // The centre line winds up to 12 m to either side as z changes. The floor is level
            // within 84 m of that line and the walls reach full height at 110 m.
            const float bend = 12.f * std::sin(z * 0.02f + a);
            return -1.f + 4.f * smooth(84.f, 110.f, std::abs(x - bend)) + ripple;
        }
        case Place::Shape::Terraces: {
            const float h = 1.5f * std::sin(x * 0.035f + a) * std::cos(z * 0.03f - a);
            // Rounding the doubled height gives steps of 0.5: 0.7 becomes 1.4, rounds to 1 and
            // ends as 0.5. With a relief of 6 each step is 3 m high.
            return std::round(h * 2.f) / 2.f + 0.3f * ripple;
        }
    }
    return 0.f;
}

std::vector<Wreck> readWrecks(const DataField& list) {
    std::vector<Wreck> out;
    for (size_t i = 0, n = list.size(scenery::kMaxHazards); i < n; ++i) {
        list[i].allowOnly({"position", "yaw", "size"});
        out.push_back({scenery::readPlaced2(list[i]["position"]), list[i]["yaw"].number(0.f, 360.f),
                       list[i]["size"].number(0.2f, 5.f)});
    }
    return out;
}

// A part that the map leaves out: the seabed's props are too small to read from above.
Object* piece(const char* name, Object* parent, const MeshPtr& mesh, const MaterialPtr& m, Vec3 pos,
              Vec3 scale, Vec3 euler = Vec3(0.f)) {
    // The qualifier picks the shared function; a plain piece here would find this one and call
    // itself without end.
    Object* o = water::piece(name, parent, mesh, m, pos, scale, euler);
    o->get<MeshRenderer>()->onMap = false;
    return o;
}

// A sunken boat lying on its side: hull, deck house and broken mast.
void wreck(Object* o, const Wreck& w) {
    const MaterialPtr hull = models::paletteMaterial({0.28f, 0.2f, 0.14f, 1.f});
    const MaterialPtr deck = models::paletteMaterial({0.45f, 0.36f, 0.24f, 1.f});
    const MaterialPtr rust = models::paletteMaterial({0.5f, 0.26f, 0.13f, 1.f});
    const float s = w.size;
    // Offsets and scales are both multiplied by s, so the boat keeps its proportions at any size.
    // Hull and deck house share the 24 degree roll so that they lean as one.
    Object* body = piece("Hull", o, meshes::capsule(), hull, {0.f, 1.2f * s, 0.f}, Vec3(3.2f, 2.4f, 12.f) * s,
                         {0.f, 0.f, 24.f});
    body->get<MeshRenderer>()->onMap = true;  // the hull is a landmark on the map
    piece("DeckHouse", o, meshes::box(), deck, Vec3(0.6f, 2.8f, -1.5f) * s, Vec3(2.2f, 1.8f, 3.f) * s,
          {0.f, 0.f, 24.f});
    piece("Mast", o, meshes::cylinder(), deck, Vec3(2.4f, 4.5f, 2.f) * s, Vec3(0.3f, 5.f, 0.3f) * s,
          {0.f, 0.f, -40.f});
    piece("Boiler", o, meshes::cylinder(), rust, Vec3(-3.5f, 0.6f, 6.f) * s, Vec3(1.4f, 1.2f, 1.4f) * s,
          {80.f, 0.f, 0.f});
}

// A stand of kelp: a few tall stalks with leaf blades, leaning a little.
void kelp(Object* o, scenery::Scatter& scatter, const MaterialPtr& stalk, const MaterialPtr& leaf) {
    for (int k = 0; k < 3; ++k) {
        const float height = scatter.range(4.f, 11.f), lean = scatter.range(-8.f, 8.f);
        const Vec3 at{scatter.range(-1.5f, 1.5f), 0.f, scatter.range(-1.5f, 1.5f)};
        piece("Stalk", o, meshes::cylinder(), stalk, at + Vec3(0.f, height * 0.5f, 0.f),
              {0.18f, height * 0.5f, 0.18f}, {lean, 0.f, lean * 0.5f});
        // The two blades sit at 0.45 and 0.75 of the stalk's height, so at 3.6 and 6 m on a stalk
        // of 8 m.
        for (int b = 0; b < 2; ++b)
            piece("Blade", o, meshes::sphere(), leaf, at + Vec3(0.f, height * (0.45f + 0.3f * b), 0.f),
                  {0.9f, 1.8f, 0.15f}, {0.f, 70.f * static_cast<float>(b + k), 20.f});
    }
}

// A coral head: a few branches and a round brain coral in the level's reef colours.
void coral(Object* o, float s, const MaterialPtr& a, const MaterialPtr& b) {
    piece("Brain", o, meshes::sphere(), b, {0.f, 0.4f * s, 0.f}, Vec3(1.6f, 1.f, 1.4f) * s);
    for (int k = 0; k < 4; ++k) {
        const float angle = 90.f * static_cast<float>(k) + 20.f;
        piece("Branch", o, meshes::cone(), a, Vec3(0.7f * std::cos(angle), 0.9f, 0.7f * std::sin(angle)) * s,
              Vec3(0.35f, 1.8f, 0.35f) * s, {15.f, angle, 18.f});
    }
}

}  // namespace

Place readPlace(const DataField& field, float surface) {
    field.allowOnly({"seabed", "water", "light", "rocks", "kelp", "coral", "wrecks", "mines"});
    Place p;
    const DataField bed = field["seabed"];
    bed.allowOnly({"shape", "depth", "relief", "seed", "sand", "rock"});
    const std::string shape = bed["shape"].text();
    bool known = false;
    for (const auto& s : kShapes)
        if (shape == s.name) p.shape = s.shape, known = true;
    if (!known)
        bed["shape"].fail("must be flat, dunes, ridges, basin, canyon or terraces, not \"" + shape + "\"");
    p.depth = bed["depth"].number(10.f, 200.f);
    // The limit depends on the surface as well as the depth: with the surface at 40, a depth of
    // 200 puts the base level at -160.
    if (surface - p.depth < -scenery::kWorldExtent) bed["depth"].fail("puts the seabed outside the world");
    p.relief = bed["relief"].number(0.f, 10.f);
    p.seed = static_cast<uint32_t>(bed["seed"].integer(0, 1 << 30));
    p.sand = readColour(bed["sand"]);
    p.rock = readColour(bed["rock"]);

    const DataField water = field["water"];
    water.allowOnly({"color", "clearness"});
    p.water = readColour(water["color"]);
    p.clearness = water["clearness"].number(20.f, 400.f);

    const DataField light = field["light"];
    light.allowOnly({"color", "strength", "caustics"});
    p.light = readColour(light["color"]);
    p.lightStrength = light["strength"].number(0.f, 3.f);
    p.caustics = light["caustics"].number(0.f, 1.f);

    // The caps bound the object count as well as the data: a kelp stand has 3 stalks and 6 blades,
    // so 400 stands already make 3600 meshes.
    p.rocks = field["rocks"].integer(0, 400);
    p.kelp = field["kelp"].integer(0, 400);
    p.coral = field["coral"].integer(0, 400);
    p.wrecks = readWrecks(field["wrecks"]);
    p.mines = readMines(field["mines"]);
    return p;
}

std::shared_ptr<Heightfield> placeField(const Place& place, float surface, Vec2 origin, Vec2 size,
                                        float cellSize) {
    // Relief scales the shape around this base level. With surface 40, depth 60 and relief 5 the
    // base is -20, so a basin's floor lies near -25 and its rim near -5, before the ripple.
    const float level = surface - place.depth;
    return scenery::sampledField(origin, size, cellSize, [&](float x, float z) {
        return level + place.relief * shapeAt(place, x, z);
    });
}

RenderSettings placeLook(const Place& place) {
    RenderSettings s = RenderSettings::underwater();
    s.skyTop = place.water * 0.35f;
    s.skyHorizon = place.water;  // the fog colour, so the far seabed melts into the water
    s.fogColor = place.water;
    s.fogEnd = place.clearness;
    // Fog begins at 6% of the clearness, so a clearness of 100 fades from 6 to 100 m. Both ends
    // scale together, which keeps the start below the end.
    s.fogStart = place.clearness * 0.06f;
    s.ambient = place.water * 0.5f + Vec3(0.18f) * place.lightStrength;
    s.tint = {place.water.x, place.water.y, place.water.z, 0.12f};
    return s;
}

// Strength blends between even and patterned light: at 0 each texel is 180, at 1 the floor is 90
// and a single line peaks at 255.
std::vector<TexturePtr> causticFrames(int count, int size, float strength) {
    std::vector<TexturePtr> frames;
    const float tau = 6.2831853f;
    // Without caustics the light is even; at full strength the lines stand out of a dim floor.
    const float base = 90.f + (1.f - strength) * 90.f, lines = 165.f * strength;
    for (int f = 0; f < count; ++f) {
        // The phase stops one step short of 1, where the pattern would repeat frame 0, so the
        // frames loop without a doubled image.
        float phase = static_cast<float>(f) / static_cast<float>(count);
        std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
                // The whole-number factors on u and v make the pattern meet itself at the
                // texture's edges, so it tiles without a seam. Raising to the sixth power below
                // keeps only thin lines around the zeros of a and b: at a = 0.5 just 1/64 is left.
                float a = std::sin(tau * (2.f * u + 0.35f * std::sin(tau * (v + phase))));
                float b = std::sin(tau * (2.f * v + 0.35f * std::sin(tau * (u - phase))));
                float line = std::pow(1.f - std::abs(a), 6.f) + std::pow(1.f - std::abs(b), 6.f);
                // Where two lines cross the sum can pass 255, and converting such a float to a
                // byte would be undefined, hence the clamp.
                uint8_t level = static_cast<uint8_t>(std::clamp(base + lines * line, 0.f, 255.f));
                size_t i = (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
                rgba[i] = level;
                rgba[i + 1] = level;
                rgba[i + 2] = level;
                rgba[i + 3] = 255;
            }
        auto frame = std::make_shared<Texture>(size, size, std::move(rgba));
        frame->redOnly = true;  // grey: one channel to read on every lit pixel
        frames.push_back(std::move(frame));
    }
    return frames;
}

void buildPlace(const Place& place, std::shared_ptr<Heightfield> field, Vec2 origin, Vec2 size,
                Object* parent, std::vector<ClearViewCamera::Trunk>* blockers) {
    Object* seabed = createObject("Seabed", parent);
    seabed->setTag("sand");
    meshes::TerrainColors colours;
    const Vec4 sand(place.sand, 1.f), rock(place.rock, 1.f);
    colours.sand = sand;
    colours.grass = sand * 0.86f + rock * 0.14f;  // higher ground: older, darker sand
    // Pins the fourth component to exactly 1 after the mix, whatever the rounding.
    colours.grass.w = 1.f;
    colours.forest = sand * 0.55f + rock * 0.45f;
    colours.forest.w = 1.f;
    colours.rock = rock;
    const float level = field->origin.y;
    // The height bands scale with the relief: at a relief of 5 the limits lie 1 m below and 4 m
    // above the field's origin height.
    colours.sandBelow = level + (0.f - 0.2f) * place.relief;
    colours.forestAbove = level + 0.8f * place.relief;
    colours.rockSlope = 0.3f;
    seabed->add<MeshRenderer>(meshes::makeTerrain(*field, colours, 1), makeMaterial("Seabed", Vec4(1.f)));
    seabed->add<TerrainCollider>(field);

    // One generator serves rocks, kelp and coral in turn, so an added draw or a changed count
    // shifts the props that come after it.
    scenery::Scatter scatter(place.seed);
    // Picks a point at least the margin inside the sea's edges and takes its height from the
    // field. The margin must stay below half of either side.
    auto spot = [&](float margin) {
        const float x = scatter.range(origin.x + margin, origin.x + size.x - margin);
        const float z = scatter.range(origin.y + margin, origin.y + size.y - margin);
        return Vec3(x, field->heightAt(x, z), z);
    };
    Object* rocks = createObject("Rocks", seabed);
    const MaterialPtr rockMaterial = models::paletteMaterial(rock);
    for (int i = 0; i < place.rocks; ++i) {
        const Vec3 at = spot(4.f);
        const float s = scatter.range(0.8f, 3.5f);
        Object* o = createObject("Rock", rocks);
        o->transform().setPosition(at + Vec3(0.f, s * 0.3f, 0.f));
        o->transform().setLocalScale({s, s * 0.7f, s * 1.2f});
        o->transform().setEulerAngles({0.f, scatter.range(0.f, 360.f), 0.f});
        o->add<MeshRenderer>(meshes::sphere(), rockMaterial);
    }
    Object* forest = createObject("Kelp", seabed);
    const MaterialPtr stalk = models::paletteMaterial({0.32f, 0.36f, 0.12f, 1.f});
    const MaterialPtr blade = models::paletteMaterial({0.38f, 0.5f, 0.14f, 1.f});
    for (int i = 0; i < place.kelp; ++i) {
        Object* o = createObject("KelpStand", forest);
        const Vec3 at = spot(4.f);
        o->transform().setPosition(at);
        o->transform().setEulerAngles({0.f, scatter.range(0.f, 360.f), 0.f});
        kelp(o, scatter, stalk, blade);
        // The 11 equals the tallest stalk kelp() can draw, so the two change together. The list
        // may be null, and then nothing is recorded.
        if (blockers) blockers->push_back({at, 2.f, 11.f});
    }
    Object* reef = createObject("Coral", seabed);
    const Vec4 reefColours[] = {{0.95f, 0.45f, 0.5f, 1.f},
                                {0.98f, 0.6f, 0.2f, 1.f},
                                {0.6f, 0.35f, 0.8f, 1.f},
                                {0.95f, 0.85f, 0.4f, 1.f}};
    for (int i = 0; i < place.coral; ++i) {
        Object* o = createObject("CoralHead", reef);
        o->transform().setPosition(spot(4.f));
        o->transform().setEulerAngles({0.f, scatter.range(0.f, 360.f), 0.f});
        // The remainder keeps the index in range even if the draw is exactly 1. The brain takes
        // the next colour along, wrapping from 3 to 0, so it differs from the branches.
        const int c = static_cast<int>(scatter.next01() * 4.f) % 4;
        coral(o, scatter.range(0.7f, 1.8f), models::paletteMaterial(reefColours[c]),
              models::paletteMaterial(reefColours[(c + 1) % 4]));
    }
    Object* wrecks = createObject("Wrecks", seabed);
    for (const Wreck& w : place.wrecks) {
        Object* o = createObject("Wreck", wrecks);
        o->transform().setPosition({w.position.x, field->heightAt(w.position.x, w.position.y), w.position.y});
        o->transform().setEulerAngles({0.f, w.yaw, 0.f});
        wreck(o, w);
        // The extent follows the wreck's scale: a size of 2 records 10 for both figures.
        if (blockers) blockers->push_back({o->transform().position(), 5.f * w.size, 5.f * w.size});
    }
    buildMines(place.mines, *field, seabed);
}

}  // namespace content::water
