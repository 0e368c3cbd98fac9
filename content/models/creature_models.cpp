#include "content/models/creature_models.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <string>

#include "content/models/creature_pose.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"

namespace content::models {

using engine::MaterialPtr;
using engine::MeshPtr;
using engine::Object;
using engine::Vec3;
using engine::Vec4;
using Role = CreaturePose::Role;
namespace meshes = engine::meshes;

namespace {

// Colours of the creatures; named so that a change here reads as a design decision.
constexpr Vec4 kBlack{0.06f, 0.06f, 0.07f, 1.f};
constexpr Vec4 kWhite{0.95f, 0.95f, 0.93f, 1.f};
constexpr Vec4 kEyeYellow{0.95f, 0.85f, 0.2f, 1.f};
constexpr Vec4 kMouthRed{0.7f, 0.15f, 0.15f, 1.f};
constexpr Vec4 kSkinTone{0.93f, 0.74f, 0.6f, 1.f};
constexpr Vec4 kBeakYellow{0.98f, 0.72f, 0.1f, 1.f};

// Packs a colour into 32 bits, red in the lowest byte, as the palette's cache key. Channels are
// clamped first, since a value above 1 would spill into the next byte, then rounded to 0..255:
// kBlack gives 15, 15, 18, 255, or 0xFF120F0F. Colours that round alike share a key.
uint32_t key(Vec4 c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return b(c.x) | (b(c.y) << 8) | (b(c.z) << 16) | (b(c.w) << 24);
}

// Details (eyes, teeth, ridges, hooves) are drawn while they cover at least this radius in pixels:
// smaller, they would be specks, and a far creature reads by its body, head and legs alone.
constexpr float kDetailPixels = 1.5f;

// Builds parts under a root, remembering which ones the pose moves.
struct Builder {
    engine::World& world;
    Object& root;
    CreaturePose& pose;

    Object& group(Object& parent, const char* name, Vec3 pos, Vec3 euler = Vec3(0.f)) {
        Object& o = world.create(name, &parent);
        o.transform().setLocalPosition(pos);
        o.transform().setLocalEulerAngles(euler);
        return o;
    }
    Object& part(Object& parent, const char* name, MeshPtr mesh, MaterialPtr material, Vec3 pos, Vec3 scale,
                 Vec3 euler = Vec3(0.f)) {
        Object& o = group(parent, name, pos, euler);
        o.transform().setLocalScale(scale);
        // The map shows a creature by its marker, so its parts stay off the map view.
        o.add<engine::MeshRenderer>(std::move(mesh), std::move(material)).onMap = false;
        return o;
    }
    Object& part(Object& parent, const char* name, MeshPtr mesh, Vec4 color, Vec3 pos, Vec3 scale,
                 Vec3 euler = Vec3(0.f)) {
        return part(parent, name, std::move(mesh), paletteMaterial(color), pos, scale, euler);
    }
    // A small part that only shows up close: left out while it would be under a few pixels.
    Object& detail(Object& parent, const char* name, MeshPtr mesh, MaterialPtr material, Vec3 pos, Vec3 scale,
                   Vec3 euler = Vec3(0.f)) {
        Object& o = part(parent, name, std::move(mesh), std::move(material), pos, scale, euler);
        o.get<engine::MeshRenderer>()->detailPixels = kDetailPixels;
        return o;
    }
    Object& detail(Object& parent, const char* name, MeshPtr mesh, Vec4 color, Vec3 pos, Vec3 scale,
                   Vec3 euler = Vec3(0.f)) {
        return detail(parent, name, std::move(mesh), paletteMaterial(color), pos, scale, euler);
    }
    void eyes(Object& head, Vec3 at, float size, Vec4 color = kBlack) {
        for (float side : {-1.f, 1.f})
            detail(head, "Eye", meshes::sphere(), color, {at.x * side, at.y, at.z}, Vec3(size));
    }
    void shadow(float width, float length) {
        static MaterialPtr blob = [] {
            auto m = std::make_shared<engine::Material>("BlobShadow", Vec4(0.f, 0.f, 0.f, 0.32f));
            m->transparent = true;
            m->shading = engine::Material::Shading::Unlit;
            m->receivesCookie = false;
            return m;
        }();
        pose.addJoint(part(root, "Shadow", meshes::disc(), blob, {0.f, 0.03f, 0.f}, {width, 1.f, length}),
                      Role::Shadow);
    }
    void joint(Object& o, Role role, float order = 0.f) { pose.addJoint(o, role, order); }
    // A land creature that falls on its side when it dies, its flank `lift` above the ground.
    void falls(float lift) {
        pose.addJoint(root, Role::Fall);
        pose.fallLift = lift;
    }
};

// A four-legged land animal, from its proportions. The neck leans forward by `neckAngle` from the
// upright; the muzzle gives the head its length; the tail hangs (a tuft at its end) or stands up.
// The animals below give it in the order of its fields, one animal a statement.
struct Quadruped {
    Vec4 body, legs, head;
    float length = 1.4f, height = 1.2f, girth = 0.6f, neck = 0.4f, legThickness = 0.14f;
    float neckAngle = 35.f;  // degrees from the upright
    float muzzle = 0.3f;     // m
    float ears = 0.1f;       // m
    float tailLength = 0.4f;
    bool tailUp = false;
    Vec4 tuft{0.f};  // the tail's end; alpha 0: the body's colour
    Vec4 hoof = kBlack;
};

Object& quadruped(Builder& b, const Quadruped& q) {
    const float legLength = q.height * 0.5f;
    const float bodyY = legLength + q.girth * 0.42f;
    Object& body = b.part(b.root, "Body", meshes::sphere(), q.body, {0.f, bodyY, 0.f},
                          {q.girth, q.girth * 0.85f, q.length});
    b.joint(body, Role::Body);
    const Role roles[4] = {Role::LegFrontLeft, Role::LegFrontRight, Role::LegBackLeft, Role::LegBackRight};
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 ? 1.f : -1.f) * q.girth * 0.28f, z = (i < 2 ? 1.f : -1.f) * q.length * 0.33f;
        Object& hip = b.group(b.root, "Leg", {x, legLength + 0.08f, z});
        b.part(hip, "Shin", meshes::cylinder(), q.legs, {0.f, -legLength * 0.5f, 0.f},
               {q.legThickness, legLength + 0.16f, q.legThickness});
        b.detail(hip, "Hoof", meshes::box(), q.hoof, {0.f, -legLength + 0.03f, 0.02f},
                 {q.legThickness * 1.15f, 0.08f, q.legThickness * 1.3f});
        b.joint(hip, roles[i]);
    }
    // The neck rises from the front of the body; the head sits at its top, level.
    const float lean = q.neckAngle * engine::kDeg2Rad;
    const Vec3 neckBase{0.f, bodyY + q.girth * 0.2f, q.length * 0.4f};
    const Vec3 up{0.f, std::cos(lean), std::sin(lean)};
    Object& head = b.group(b.root, "Head", neckBase + up * q.neck);
    b.part(head, "Neck", meshes::cylinder(), q.body, -up * (q.neck * 0.5f),
           {q.girth * 0.38f, q.neck + q.girth * 0.3f, q.girth * 0.42f}, {q.neckAngle, 0.f, 0.f});
    const float skull = q.girth * 0.42f;
    b.part(head, "Skull", meshes::box(), q.head, {0.f, 0.04f, skull * 0.3f},
           {skull * 0.95f, skull, skull * 1.1f});
    b.part(head, "Muzzle", meshes::box(), q.head, {0.f, -skull * 0.12f, skull * 0.75f + q.muzzle * 0.5f},
           {skull * 0.72f, skull * 0.7f, q.muzzle}, {12.f, 0.f, 0.f});
    b.eyes(head, {skull * 0.5f, skull * 0.25f, skull * 0.55f}, std::max(0.05f, skull * 0.16f));
    for (float side : {-1.f, 1.f})
        b.detail(head, "Ear", meshes::cone(), q.head, {side * skull * 0.55f, skull * 0.55f, 0.f},
                 {q.ears * 0.6f, q.ears * 1.6f, q.ears * 0.35f}, {0.f, 0.f, side * -50.f});
    b.joint(head, Role::Head);
    // The tail: hanging from the rump with a tuft at its end, or a short flag held up.
    Object& tail = b.group(b.root, "Tail", {0.f, bodyY + q.girth * 0.25f, -q.length * 0.48f});
    const Vec4 tuft = q.tuft.w > 0.f ? q.tuft : q.body;
    if (q.tailUp) {
        b.part(tail, "TailTip", meshes::cone(), tuft, {0.f, q.tailLength * 0.35f, -0.05f},
               {0.1f, q.tailLength, 0.07f}, {-35.f, 0.f, 0.f});
    } else {
        b.part(tail, "TailStem", meshes::cylinder(), q.body, {0.f, -q.tailLength * 0.45f, -0.08f},
               {0.05f, q.tailLength, 0.05f}, {20.f, 0.f, 0.f});
        b.part(tail, "TailTip", meshes::sphere(), tuft, {0.f, -q.tailLength * 0.95f, -0.2f},
               {0.11f, 0.25f, 0.11f}, {20.f, 0.f, 0.f});
    }
    b.joint(tail, Role::Tail, 1.f);
    b.shadow(q.girth * 1.3f, q.length * 1.25f);
    b.falls(q.girth * 0.45f);
    return head;
}

// A streamlined swimmer (fish, dolphin, shark, whale): body with a paler belly, side fins, eyes,
// a dorsal fin and a tail of its kind: an upright fin (fish), a forked crescent (shark) or
// horizontal flukes (dolphin, whale).
struct Swimmer {
    enum class TailFin { Upright, Forked, Flukes };
    Vec4 back, belly, fins;
    float length = 1.f, girth = 0.3f;
    float dorsal = 0.f;  // height of the dorsal fin as a share of the girth; 0: none
    TailFin tail = TailFin::Upright;
    float finLength = 0.45f;  // the side fins' span as a share of the girth
};

Object& swimmer(Builder& b, const Swimmer& s) {
    b.pose.swimmer = true;
    const float g = s.girth, l = s.length;
    Object& body = b.group(b.root, "Body", {0.f, g * 0.5f, 0.f});
    b.part(body, "Back", meshes::sphere(), s.back, {0.f, g * 0.04f, 0.f}, {g * 0.92f, g, l * 0.85f});
    b.part(body, "Belly", meshes::sphere(), s.belly, {0.f, -g * 0.16f, l * 0.03f},
           {g * 0.82f, g * 0.72f, l * 0.78f});
    b.joint(body, Role::Body);
    b.eyes(body, {g * 0.34f, g * 0.1f, l * 0.3f}, std::max(0.03f, g * 0.1f));
    if (s.dorsal > 0.f)
        b.part(body, "Dorsal", meshes::cone(), s.fins, {0.f, g * (0.4f + s.dorsal * 0.35f), -l * 0.02f},
               {g * 0.09f, g * s.dorsal, l * 0.2f}, {-28.f, 0.f, 0.f});
    for (Role r : {Role::FinLeft, Role::FinRight}) {
        const float side = r == Role::FinLeft ? -1.f : 1.f;
        Object& fin = b.group(body, "Fin", {side * g * 0.4f, -g * 0.2f, l * 0.15f});
        b.part(fin, "FinBlade", meshes::box(), s.fins,
               {side * g * s.finLength * 0.45f, -g * 0.05f, -g * 0.12f},
               {g * s.finLength, g * 0.05f, g * 0.3f}, {0.f, side * 30.f, side * -22.f});
        b.joint(fin, r);
    }
    // The tail narrows behind the body and ends in its fin; the fin swings on a joint of its own,
    // so the stroke runs down the tail.
    Object& tail = b.group(body, "Tail", {0.f, 0.f, -l * 0.36f});
    b.part(tail, "Stem", meshes::sphere(), s.back, {0.f, 0.f, -l * 0.12f}, {g * 0.4f, g * 0.46f, l * 0.4f});
    b.joint(tail, Role::Tail, 1.f);
    Object& fin = b.group(tail, "TailFin", {0.f, 0.f, -l * 0.27f});
    switch (s.tail) {
        case Swimmer::TailFin::Upright:
            b.part(fin, "Fluke", meshes::box(), s.fins, {0.f, 0.f, -g * 0.12f},
                   {g * 0.06f, g * 1.1f, g * 0.35f});
            break;
        case Swimmer::TailFin::Forked:
            // The upper lobe longer than the lower, swept back: a crescent.
            b.part(fin, "UpperLobe", meshes::cone(), s.fins, {0.f, g * 0.36f, -g * 0.3f},
                   {g * 0.08f, g * 1.f, g * 0.32f}, {-52.f, 0.f, 0.f});
            b.part(fin, "LowerLobe", meshes::cone(), s.fins, {0.f, -g * 0.24f, -g * 0.2f},
                   {g * 0.08f, g * 0.62f, g * 0.26f}, {-128.f, 0.f, 0.f});
            break;
        case Swimmer::TailFin::Flukes:
            for (float side : {-1.f, 1.f})
                b.part(fin, "Fluke", meshes::cone(), s.fins, {side * g * 0.36f, 0.f, -g * 0.24f},
                       {g * 0.5f, g * 0.85f, g * 0.06f}, {-90.f, side * -58.f, 0.f});
            break;
    }
    b.joint(fin, Role::Tail, 2.f);
    return body;
}

// A person: legs, torso, arms, head; clothes, hair and skin vary.
struct Person {
    enum class Hair { Short, Long, Bun, Cap, SunHat, Bald };
    enum class Lower { Trousers, Shorts, Skirt };
    Vec4 shirt, trousers, skin = kSkinTone, hair{0.25f, 0.15f, 0.08f, 1.f};
    Hair hairStyle = Hair::Short;
    Lower lower = Lower::Trousers;
    bool shortSleeves = false;
};

Object& person(Builder& b, const Person& p) {
    for (Role r : {Role::LegFrontLeft, Role::LegFrontRight}) {
        const float side = r == Role::LegFrontLeft ? -1.f : 1.f;
        Object& hip = b.group(b.root, "Leg", {side * 0.12f, 0.9f, 0.f});
        if (p.lower == Person::Lower::Trousers) {
            b.part(hip, "Thigh", meshes::cylinder(), p.trousers, {0.f, -0.43f, 0.f}, {0.16f, 0.86f, 0.16f});
        } else {
            const Vec4 upper = p.lower == Person::Lower::Shorts ? p.trousers : p.skin;
            b.part(hip, "Thigh", meshes::cylinder(), upper, {0.f, -0.2f, 0.f}, {0.17f, 0.4f, 0.17f});
            b.part(hip, "Calf", meshes::cylinder(), p.skin, {0.f, -0.62f, 0.f}, {0.13f, 0.48f, 0.13f});
        }
        b.detail(hip, "Shoe", meshes::box(), kBlack, {0.f, -0.86f, 0.05f}, {0.15f, 0.08f, 0.26f});
        b.joint(hip, r);
    }
    if (p.lower == Person::Lower::Skirt)
        b.part(b.root, "Skirt", meshes::cone(), p.trousers, {0.f, 0.78f, 0.f}, {0.62f, 0.5f, 0.5f});
    Object& torso = b.part(b.root, "Torso", meshes::box(), p.shirt, {0.f, 1.2f, 0.f}, {0.46f, 0.62f, 0.26f});
    b.joint(torso, Role::Body);
    for (Role r : {Role::ArmLeft, Role::ArmRight}) {
        const float side = r == Role::ArmLeft ? -1.f : 1.f;
        Object& shoulder = b.group(b.root, "Arm", {side * 0.3f, 1.46f, 0.f});
        if (p.shortSleeves) {
            b.part(shoulder, "Sleeve", meshes::cylinder(), p.shirt, {0.f, -0.1f, 0.f}, {0.14f, 0.2f, 0.14f});
            b.part(shoulder, "Forearm", meshes::cylinder(), p.skin, {0.f, -0.3f, 0.f}, {0.11f, 0.3f, 0.11f});
        } else {
            b.part(shoulder, "Sleeve", meshes::cylinder(), p.shirt, {0.f, -0.2f, 0.f}, {0.13f, 0.4f, 0.13f});
        }
        b.part(shoulder, "Hand", meshes::sphere(), p.skin, {0.f, -0.48f, 0.f}, Vec3(0.12f));
        b.joint(shoulder, r);
    }
    Object& head = b.group(b.root, "Head", {0.f, 1.68f, 0.f});
    b.part(head, "Face", meshes::sphere(), p.skin, {0.f, 0.f, 0.f}, {0.3f, 0.34f, 0.3f});
    switch (p.hairStyle) {
        case Person::Hair::Short:
            b.part(head, "Hair", meshes::sphere(), p.hair, {0.f, 0.08f, -0.03f}, {0.32f, 0.22f, 0.32f});
            break;
        case Person::Hair::Long:
            b.part(head, "Hair", meshes::sphere(), p.hair, {0.f, 0.08f, -0.03f}, {0.33f, 0.24f, 0.33f});
            b.part(head, "Locks", meshes::box(), p.hair, {0.f, -0.14f, -0.1f}, {0.34f, 0.42f, 0.14f});
            break;
        case Person::Hair::Bun:
            b.part(head, "Hair", meshes::sphere(), p.hair, {0.f, 0.08f, -0.03f}, {0.32f, 0.22f, 0.32f});
            b.part(head, "Bun", meshes::sphere(), p.hair, {0.f, 0.2f, -0.12f}, Vec3(0.16f));
            break;
        case Person::Hair::Cap:
            b.part(head, "Cap", meshes::sphere(), p.hair, {0.f, 0.1f, 0.f}, {0.33f, 0.2f, 0.33f});
            b.part(head, "Peak", meshes::box(), p.hair, {0.f, 0.09f, 0.18f}, {0.26f, 0.03f, 0.16f});
            break;
        case Person::Hair::SunHat:
            b.part(head, "Crown", meshes::cylinder(), p.hair, {0.f, 0.16f, 0.f}, {0.3f, 0.14f, 0.3f});
            b.part(head, "Brim", meshes::cylinder(), p.hair, {0.f, 0.1f, 0.f}, {0.62f, 0.02f, 0.62f});
            break;
        case Person::Hair::Bald:
            b.part(head, "Fringe", meshes::box(), p.hair, {0.f, 0.f, -0.12f}, {0.32f, 0.1f, 0.08f});
            break;
    }
    b.eyes(head, {0.07f, 0.02f, 0.14f}, 0.045f);
    b.joint(head, Role::Head);
    b.shadow(0.6f, 0.5f);
    return head;
}

// The proportions of a crocodile, as factors on the common one: the store's three crocodiles and
// the hostile ones differ in build, not only in skin.
struct CrocodileBuild {
    float length = 1.f;       // the trunk
    float girth = 1.f;        // the trunk's width (and a little of its height)
    float snoutLength = 1.f;  // the snout and both jaws
    float snoutWidth = 1.f;
    float ridges = 1.f;  // the height of the scutes along the back and tail
    bool doubleRow = false;
    float tail = 1.f;  // the tail's length
    float tailGirth = 1.f;
    float head = 1.f;  // the skull's size
};

void crocodile(Builder& b, const MaterialPtr& skin, Vec4 belly, const CrocodileBuild& c) {
    const float g = c.girth, l = c.length, sl = c.snoutLength, sw = c.snoutWidth;
    const float height = std::sqrt(g);
    Object& body = b.group(b.root, "Body", {0.f, 0.42f, 0.f});
    b.part(body, "Trunk", meshes::sphere(), skin, {0.f, 0.f, 0.f}, {0.95f * g, 0.45f * height, 2.2f * l});
    // The belly shows as a pale band under the trunk; a belly that only grazed the trunk's underside
    // drew as a hairline beside the body.
    b.part(body, "Belly", meshes::sphere(), belly, {0.f, -0.14f * height, 0.05f},
           {0.8f * g, 0.36f * height, 1.9f * l});
    // Scutes along the back: one row, or two (an armoured back).
    const float rows[2] = {c.doubleRow ? -0.16f * g : 0.f, 0.16f * g};
    for (int row = 0; row < (c.doubleRow ? 2 : 1); ++row)
        for (int i = 0; i < 5; ++i)
            b.detail(body, "Ridge", meshes::cone(), skin,
                     {rows[row], 0.16f * height + 0.04f * c.ridges, (0.8f - i * 0.4f) * l},
                     {0.12f, 0.14f * c.ridges, 0.16f});
    b.joint(body, Role::Body);
    // Head: the upper jaw is the skull; the lower jaw hinges at its back and opens to bite.
    Object& head = b.group(body, "Head", {0.f, 0.05f, 1.05f * l});
    const float h = c.head;
    b.part(head, "Skull", meshes::box(), skin, {0.f, 0.06f * h, 0.2f}, {0.55f * h * g, 0.26f * h, 0.5f * h});
    const float snoutStart = 0.375f, snout = 0.75f * sl;
    b.part(head, "Snout", meshes::box(), skin, {0.f, 0.02f, snoutStart + snout * 0.5f},
           {0.4f * sw, 0.16f, snout});
    // Inside the snout's width, so they show in the open mouth and not as a white line along its side.
    b.detail(head, "UpperTeeth", meshes::box(), kWhite, {0.f, -0.08f, snoutStart + snout * 0.46f},
             {0.36f * sw, 0.05f, snout * 0.93f});
    b.detail(head, "Palate", meshes::box(), kMouthRed, {0.f, -0.06f, snoutStart + snout * 0.3f},
             {0.34f * sw, 0.04f, snout * 1.05f});
    for (float side : {-1.f, 1.f}) {
        b.detail(head, "Eye", meshes::sphere(), kEyeYellow, {side * 0.17f * h * g, 0.24f * h, 0.22f},
                 Vec3(0.13f * h));
        b.detail(head, "Pupil", meshes::box(), kBlack, {side * 0.17f * h * g, 0.26f * h, 0.28f},
                 {0.03f, 0.09f * h, 0.03f});
        b.detail(head, "Nostril", meshes::sphere(), skin,
                 {side * 0.08f * sw, 0.11f, snoutStart + snout - 0.045f}, Vec3(0.07f));
    }
    Object& jaw = b.group(head, "Jaw", {0.f, -0.1f, 0.05f});
    const float jawLength = snoutStart + snout - 0.07f;
    b.part(jaw, "LowerJaw", meshes::box(), skin, {0.f, -0.04f, jawLength * 0.5f},
           {0.42f * std::max(sw, 0.85f * g), 0.1f, jawLength});
    b.detail(jaw, "LowerTeeth", meshes::box(), kWhite, {0.f, 0.03f, jawLength * 0.59f},
             {0.38f * sw, 0.05f, jawLength * 0.81f});
    b.detail(jaw, "Tongue", meshes::box(), kMouthRed, {0.f, 0.02f, jawLength * 0.38f},
             {0.26f * sw, 0.04f, jawLength * 0.57f});
    b.joint(head, Role::Head);
    b.joint(jaw, Role::Jaw);
    // Legs splay out to the sides.
    const Role legs[4] = {Role::LegFrontLeft, Role::LegFrontRight, Role::LegBackLeft, Role::LegBackRight};
    const float limb = std::sqrt(g);
    for (int i = 0; i < 4; ++i) {
        const float side = i % 2 ? 1.f : -1.f, z = (i < 2 ? 0.6f : -0.65f) * l;
        Object& hip = b.group(b.root, "Leg", {side * 0.42f * g, 0.4f, z});
        b.part(hip, "Thigh", meshes::cylinder(), skin, {side * 0.12f, -0.15f, 0.f},
               {0.17f * limb, 0.36f, 0.17f * limb}, {0.f, 0.f, side * 35.f});
        b.part(hip, "Foot", meshes::box(), skin, {side * 0.22f, -0.36f, 0.08f}, {0.22f * limb, 0.06f, 0.28f});
        b.joint(hip, legs[i]);
    }
    // The tail: a chain of tapering segments, each hinged on the one before.
    Object* parent = &body;
    Vec3 at{0.f, 0.f, -1.f * l};
    const Vec3 sizes[4] = {
        {0.6f, 0.34f, 0.85f}, {0.45f, 0.26f, 0.8f}, {0.3f, 0.18f, 0.75f}, {0.16f, 0.1f, 0.7f}};
    for (int i = 0; i < 4; ++i) {
        const Vec3 size{sizes[i].x * c.tailGirth, sizes[i].y * c.tailGirth, sizes[i].z * c.tail};
        Object& seg = b.group(*parent, "Tail", at);
        b.part(seg, "TailSegment", meshes::sphere(), skin, {0.f, 0.f, -size.z * 0.4f}, size);
        b.detail(seg, "TailRidge", meshes::cone(), skin, {0.f, size.y * 0.45f, -size.z * 0.4f},
                 {0.08f, 0.1f * c.ridges, 0.12f});
        b.joint(seg, Role::Tail, static_cast<float>(i));
        parent = &seg;
        at = {0.f, 0.f, -size.z * 0.75f};
    }
    b.shadow(1.4f * g, 4.2f * l);
}

// The store's three crocodiles: an all-rounder, a broad armoured one with a short wide snout, and
// a slender one with a long narrow snout and a whip of a tail.
constexpr CrocodileBuild kCrocodileBuilds[3] = {
    {},
    {.length = 1.f,
     .girth = 1.22f,
     .snoutLength = 0.78f,
     .snoutWidth = 1.3f,
     .ridges = 1.6f,
     .doubleRow = true,
     .tail = 0.9f,
     .tailGirth = 1.25f,
     .head = 1.12f},
    {.length = 1.08f,
     .girth = 0.84f,
     .snoutLength = 1.5f,
     .snoutWidth = 0.68f,
     .ridges = 0.5f,
     .tail = 1.3f,
     .tailGirth = 0.85f,
     .head = 0.92f},
};
// The hostile crocodiles: heavier than any the player can buy, with a big head and tall scutes.
constexpr CrocodileBuild kHostileBuild{.length = 1.1f,
                                       .girth = 1.32f,
                                       .snoutLength = 1.05f,
                                       .snoutWidth = 1.3f,
                                       .ridges = 2.f,
                                       .doubleRow = true,
                                       .tail = 1.05f,
                                       .tailGirth = 1.35f,
                                       .head = 1.25f};

template <int n>
void crocodileModel(Builder& b, const ModelOptions& options) {
    const Vec4 bellies[3] = {{0.82f, 0.8f, 0.55f, 1.f}, {0.7f, 0.62f, 0.45f, 1.f}, {0.97f, 0.93f, 0.8f, 1.f}};
    crocodile(b, options.skin ? options.skin : crocodileSkin(n), bellies[n - 1], kCrocodileBuilds[n - 1]);
}

void hostileCrocodileModel(Builder& b, const ModelOptions& options) {
    static MaterialPtr skin = [] {
        auto m = engine::makeMaterial(
            "HostileCrocodileSkin", Vec4(1.f),
            engine::Texture::scales({0.2f, 0.22f, 0.14f, 1.f}, {0.1f, 0.11f, 0.07f, 1.f}));
        m->textureScale = {3.f, 3.f};
        return m;
    }();
    crocodile(b, options.skin ? options.skin : skin, {0.45f, 0.42f, 0.3f, 1.f}, kHostileBuild);
}

void fishModel(Builder& b, const ModelOptions& options) {
    const Vec4 backs[3] = {{1.f, 0.5f, 0.1f, 1.f}, {0.2f, 0.5f, 0.95f, 1.f}, {0.95f, 0.85f, 0.2f, 1.f}};
    Vec4 back = backs[(std::max(options.variant, 1) - 1) % 3];
    swimmer(b, {back, kWhite, back * 0.8f, 0.9f, 0.32f, 0.45f, Swimmer::TailFin::Upright});
}

// A dolphin: grey, a rounded melon with a short beak, a tall curved dorsal fin and flukes.
void dolphinModel(Builder& b, const ModelOptions& options) {
    const Vec4 grey{0.45f, 0.52f, 0.6f, 1.f};
    Object& body = swimmer(b, {grey,
                               {0.86f, 0.89f, 0.92f, 1.f},
                               {0.38f, 0.44f, 0.52f, 1.f},
                               2.4f,
                               0.6f,
                               1.15f,
                               Swimmer::TailFin::Flukes,
                               0.7f});
    b.part(body, "Melon", meshes::sphere(), grey, {0.f, 0.06f, 0.95f}, {0.48f, 0.46f, 0.5f});
    b.part(body, "Beak", meshes::cone(), grey, {0.f, -0.06f, 1.3f}, {0.16f, 0.42f, 0.13f}, {90.f, 0.f, 0.f});
    b.detail(body, "Smile", meshes::box(), kBlack, {0.f, -0.11f, 1.22f}, {0.15f, 0.015f, 0.3f});
}

// A shark: large, slate above and pale below, a pointed snout, a tall dorsal fin, a forked tail,
// gill slits, and teeth that show when the jaw drops.
void sharkModel(Builder& b, const ModelOptions& options) {
    const Vec4 slate{0.36f, 0.42f, 0.5f, 1.f};
    const Vec4 pale{0.93f, 0.93f, 0.9f, 1.f};
    const float g = 1.f, l = 4.4f;
    Object& body =
        swimmer(b, {slate, pale, {0.3f, 0.35f, 0.42f, 1.f}, l, g, 1.25f, Swimmer::TailFin::Forked, 1.f});
    b.part(body, "Snout", meshes::cone(), slate, {0.f, g * 0.08f, l * 0.43f}, {g * 0.7f, l * 0.24f, g * 0.6f},
           {90.f, 0.f, 0.f});
    b.part(body, "Chin", meshes::cone(), pale, {0.f, -g * 0.14f, l * 0.38f},
           {g * 0.62f, l * 0.18f, g * 0.34f}, {90.f, 0.f, 0.f});
    b.part(body, "SecondDorsal", meshes::cone(), slate, {0.f, g * 0.42f, -l * 0.3f},
           {g * 0.05f, g * 0.28f, g * 0.22f}, {-30.f, 0.f, 0.f});
    for (float side : {-1.f, 1.f})
        for (int i = 0; i < 3; ++i)
            b.detail(body, "Gill", meshes::box(), {0.2f, 0.24f, 0.3f, 1.f},
                     {side * g * 0.44f, 0.f, l * (0.2f - i * 0.035f)}, {0.02f, g * 0.32f, 0.03f});
    // The mouth under the snout: red inside, a row of teeth on each jaw.
    const float mouth = l * 0.36f;
    b.part(body, "Gums", meshes::box(), kMouthRed, {0.f, -g * 0.26f, mouth + 0.08f},
           {g * 0.5f, 0.06f, 0.45f});
    for (int i = 0; i < 5; ++i) {
        const float x = (i - 2) * g * 0.1f, z = mouth + 0.3f - std::abs(i - 2) * 0.08f;
        b.detail(body, "Tooth", meshes::cone(), kWhite, {x, -g * 0.31f, z}, {0.07f, 0.13f, 0.05f},
                 {180.f, 0.f, 0.f});
    }
    Object& jaw = b.group(body, "Jaw", {0.f, -g * 0.3f, mouth - 0.12f});
    b.part(jaw, "LowerJaw", meshes::box(), pale, {0.f, -0.02f, 0.28f}, {g * 0.52f, 0.08f, 0.55f});
    for (int i = 0; i < 4; ++i)
        b.detail(jaw, "Tooth", meshes::cone(), kWhite,
                 {(i - 1.5f) * g * 0.1f, 0.06f, 0.42f - std::abs(i - 1.5f) * 0.06f}, {0.06f, 0.1f, 0.05f});
    b.joint(jaw, Role::Jaw);
    b.pose.amplitude = 0.7f;
}

// A whale: very large, dark, a blunt head, pale throat, long pale flippers, a low hump for a
// dorsal fin and broad flukes.
void whaleModel(Builder& b, const ModelOptions& options) {
    const Vec4 dark{0.16f, 0.22f, 0.36f, 1.f};
    const Vec4 pale{0.78f, 0.8f, 0.84f, 1.f};
    const float g = 2.3f, l = 8.f;
    Object& body =
        swimmer(b, {dark, pale, {0.14f, 0.19f, 0.3f, 1.f}, l, g, 0.18f, Swimmer::TailFin::Flukes, 0.2f});
    b.part(body, "Head", meshes::sphere(), dark, {0.f, g * 0.02f, l * 0.3f},
           {g * 0.95f, g * 0.86f, l * 0.42f});
    b.part(body, "Throat", meshes::sphere(), pale, {0.f, -g * 0.24f, l * 0.28f},
           {g * 0.8f, g * 0.5f, l * 0.4f});
    b.detail(body, "Mouth", meshes::box(), kBlack, {0.f, -g * 0.1f, l * 0.4f}, {g * 0.82f, 0.05f, l * 0.12f});
    b.detail(body, "Blowhole", meshes::sphere(), {0.1f, 0.14f, 0.24f, 1.f}, {0.f, g * 0.44f, l * 0.22f},
             {0.3f, 0.1f, 0.4f});
    // Long pale flippers, one on each side, stroking with the side fins' joints.
    int i = 0;
    for (Object* fin : body.children()) {
        if (fin->name() != "Fin") continue;
        const float side = i++ == 0 ? -1.f : 1.f;
        b.part(*fin, "Flipper", meshes::box(), pale, {side * g * 0.6f, -g * 0.12f, -g * 0.1f},
               {g * 1.3f, g * 0.05f, g * 0.3f}, {0.f, side * 25.f, side * -28.f});
    }
    b.pose.amplitude = 0.45f;
}

// A jellyfish: a translucent bell that pulses, a pale core, frilled arms and long trailing
// tentacles that sway behind the stroke.
void jellyFishModel(Builder& b, const ModelOptions& options) {
    Object& root = b.root;
    CreaturePose& pose = b.pose;
    pose.swimmer = true;
    const Vec4 bellColour{0.95f, 0.6f, 0.9f, 0.42f};
    const Vec4 strand{0.98f, 0.7f, 0.92f, 0.6f};
    Object& bell = b.part(root, "Bell", meshes::sphere(), bellColour, {0.f, 0.95f, 0.f}, {0.9f, 0.55f, 0.9f});
    b.part(bell, "Core", meshes::sphere(), Vec4(1.f, 0.82f, 0.95f, 0.75f), {0.f, -0.15f, 0.f},
           {0.45f, 0.4f, 0.45f});
    b.joint(bell, Role::Pulse);
    for (int i = 0; i < 4; ++i) {
        const float a = (i + 0.5f) * engine::kPi / 2.f;
        Object& arm = b.group(root, "Tentacle", {std::cos(a) * 0.08f, 0.8f, std::sin(a) * 0.08f});
        b.part(arm, "Arm", meshes::box(), Vec4(1.f, 0.75f, 0.9f, 0.7f), {0.f, -0.35f, 0.f},
               {0.12f, 0.7f, 0.04f}, {0.f, glm::degrees(a), 0.f});
        b.joint(arm, Role::Tentacle, static_cast<float>(i) + 0.5f);
    }
    for (int i = 0; i < 8; ++i) {
        const float a = i * engine::kPi / 4.f;
        // Two links per tentacle, the second hinged on the first, so it trails.
        Object& upper = b.group(root, "Tentacle", {std::cos(a) * 0.36f, 0.78f, std::sin(a) * 0.36f});
        b.part(upper, "Strand", meshes::cylinder(), strand, {0.f, -0.35f, 0.f}, {0.035f, 0.7f, 0.035f});
        b.joint(upper, Role::Tentacle, static_cast<float>(i));
        Object& lower = b.group(upper, "Tentacle", {0.f, -0.7f, 0.f});
        b.detail(lower, "Strand", meshes::cylinder(), strand, {0.f, -0.35f, 0.f}, {0.025f, 0.7f, 0.025f});
        b.joint(lower, Role::Tentacle, static_cast<float>(i) + 2.f);
    }
}

// A sea turtle: a domed shell of plates over a pale underside, a beaked head, long front
// flippers that stroke and small rear ones.
void turtleModel(Builder& b, const ModelOptions& options) {
    static MaterialPtr shell = [] {
        auto m = engine::makeMaterial(
            "TurtleShell", Vec4(1.f),
            engine::Texture::scales({0.42f, 0.36f, 0.18f, 1.f}, {0.25f, 0.3f, 0.12f, 1.f}));
        m->textureScale = {2.f, 2.f};
        return m;
    }();
    Object& root = b.root;
    CreaturePose& pose = b.pose;
    pose.swimmer = true;
    const Vec4 skin{0.55f, 0.62f, 0.35f, 1.f};
    Object& body = b.group(root, "Body", {0.f, 0.3f, 0.f});
    b.part(body, "Shell", meshes::sphere(), shell, {0.f, 0.06f, 0.f}, {1.f, 0.42f, 1.2f});
    b.part(body, "Rim", meshes::sphere(), Vec4(0.3f, 0.27f, 0.14f, 1.f), {0.f, -0.02f, 0.f},
           {1.08f, 0.16f, 1.26f});
    b.part(body, "Plastron", meshes::sphere(), Vec4(0.88f, 0.8f, 0.55f, 1.f), {0.f, -0.08f, 0.f},
           {0.86f, 0.18f, 1.05f});
    b.joint(body, Role::Body);
    Object& head = b.group(body, "Head", {0.f, 0.02f, 0.62f});
    b.part(head, "Neck", meshes::cylinder(), skin, {0.f, 0.f, 0.02f}, {0.18f, 0.22f, 0.18f},
           {90.f, 0.f, 0.f});
    b.part(head, "Face", meshes::sphere(), skin, {0.f, 0.03f, 0.16f}, {0.26f, 0.22f, 0.32f});
    b.part(head, "Beak", meshes::cone(), Vec4(0.35f, 0.32f, 0.22f, 1.f), {0.f, 0.01f, 0.33f},
           {0.12f, 0.09f, 0.08f}, {90.f, 0.f, 0.f});
    b.eyes(head, {0.1f, 0.08f, 0.22f}, 0.05f);
    b.joint(head, Role::Head);
    for (Role r : {Role::FinLeft, Role::FinRight}) {
        const float side = r == Role::FinLeft ? -1.f : 1.f;
        Object& flipper = b.group(body, "Flipper", {side * 0.45f, -0.02f, 0.32f});
        b.part(flipper, "Blade", meshes::sphere(), skin, {side * 0.36f, 0.f, -0.12f}, {0.85f, 0.06f, 0.26f},
               {0.f, side * 28.f, 0.f});
        b.joint(flipper, r);
        b.part(body, "RearFlipper", meshes::sphere(), skin, {side * 0.38f, -0.04f, -0.5f},
               {0.34f, 0.05f, 0.2f}, {0.f, side * -35.f, 0.f});
    }
    b.part(body, "TailTip", meshes::cone(), skin, {0.f, -0.02f, -0.66f}, {0.08f, 0.16f, 0.06f},
           {-90.f, 0.f, 0.f});
}

// A frog: a squat body, big eyes on top, short front legs and long folded back legs with webbed
// feet that kick together as it swims.
void frogModel(Builder& b, const ModelOptions& options) {
    Object& root = b.root;
    b.pose.swimLegs = CreaturePose::SwimLegs::Kick;
    const Vec4 green{0.35f, 0.7f, 0.2f, 1.f};
    const Vec4 dark{0.2f, 0.45f, 0.12f, 1.f};
    Object& body = b.part(root, "Body", meshes::sphere(), green, {0.f, 0.25f, 0.f}, {0.5f, 0.32f, 0.6f},
                          {-12.f, 0.f, 0.f});
    b.part(root, "Belly", meshes::sphere(), Vec4(0.85f, 0.9f, 0.55f, 1.f), {0.f, 0.19f, 0.06f},
           {0.42f, 0.22f, 0.48f});
    b.detail(root, "Spot", meshes::sphere(), dark, {0.1f, 0.38f, -0.05f}, {0.14f, 0.05f, 0.14f});
    b.detail(root, "Spot", meshes::sphere(), dark, {-0.08f, 0.37f, -0.16f}, {0.12f, 0.05f, 0.12f});
    b.joint(body, Role::Body);
    for (float side : {-1.f, 1.f}) {
        b.part(root, "EyeBall", meshes::sphere(), green, {side * 0.14f, 0.4f, 0.18f}, Vec3(0.17f));
        b.detail(root, "Pupil", meshes::sphere(), kBlack, {side * 0.16f, 0.43f, 0.24f}, Vec3(0.09f));
    }
    b.detail(root, "Mouth", meshes::box(), dark, {0.f, 0.23f, 0.3f}, {0.34f, 0.02f, 0.04f});
    for (Role r : {Role::LegFrontLeft, Role::LegFrontRight}) {
        const float side = r == Role::LegFrontLeft ? -1.f : 1.f;
        Object& shoulder = b.group(root, "FrontLeg", {side * 0.16f, 0.2f, 0.18f});
        b.part(shoulder, "Arm", meshes::cylinder(), green, {side * 0.03f, -0.08f, 0.03f},
               {0.06f, 0.18f, 0.06f}, {20.f, 0.f, side * 15.f});
        b.part(shoulder, "Hand", meshes::box(), green, {side * 0.05f, -0.17f, 0.08f}, {0.1f, 0.02f, 0.1f});
        b.joint(shoulder, r);
    }
    for (Role r : {Role::LegBackLeft, Role::LegBackRight}) {
        const float side = r == Role::LegBackLeft ? -1.f : 1.f;
        Object& hip = b.group(root, "Leg", {side * 0.2f, 0.2f, -0.18f});
        // Folded: the thigh forward along the flank, the shin back under it, the webbed foot flat.
        b.part(hip, "Thigh", meshes::sphere(), green, {side * 0.06f, -0.02f, 0.08f}, {0.17f, 0.16f, 0.38f},
               {-10.f, side * 12.f, 0.f});
        b.part(hip, "Shin", meshes::sphere(), green, {side * 0.12f, -0.1f, 0.02f}, {0.1f, 0.09f, 0.34f},
               {8.f, side * -10.f, 0.f});
        b.part(hip, "Foot", meshes::sphere(), dark, {side * 0.16f, -0.17f, 0.14f}, {0.2f, 0.03f, 0.26f},
               {0.f, side * 20.f, 0.f});
        b.joint(hip, r);
    }
    b.shadow(0.6f, 0.7f);
}

// A diver: a dark wetsuit, a mask over the eyes, a tank on the back and long fins on the feet
// that flutter as the diver swims.
void diverModel(Builder& b, const ModelOptions& options) {
    Object& root = b.root;
    CreaturePose& pose = b.pose;
    const Vec4 suit{0.08f, 0.08f, 0.1f, 1.f};
    const Vec4 yellow{0.95f, 0.8f, 0.1f, 1.f};
    Object& head = person(b, {suit, suit, kSkinTone, suit, Person::Hair::Cap});
    b.part(head, "Mask", meshes::box(), yellow, {0.f, 0.03f, 0.14f}, {0.28f, 0.14f, 0.06f});
    b.part(head, "Glass", meshes::box(), Vec4(0.35f, 0.7f, 0.9f, 1.f), {0.f, 0.03f, 0.17f},
           {0.22f, 0.09f, 0.02f});
    b.detail(head, "Regulator", meshes::cylinder(), kBlack, {0.f, -0.09f, 0.16f}, {0.07f, 0.08f, 0.07f},
             {90.f, 0.f, 0.f});
    b.part(root, "Tank", meshes::cylinder(), yellow, {0.f, 1.22f, -0.24f}, {0.22f, 0.56f, 0.22f});
    b.detail(root, "Valve", meshes::cylinder(), kBlack, {0.f, 1.55f, -0.24f}, {0.08f, 0.1f, 0.08f});
    b.part(root, "Belt", meshes::box(), Vec4(0.3f, 0.3f, 0.32f, 1.f), {0.f, 0.92f, 0.f},
           {0.48f, 0.08f, 0.28f});
    // The fins go on the feet, so they kick with the legs; they reach past the toes.
    for (Object* leg : root.children()) {
        if (leg->name() != "Leg") continue;
        b.part(*leg, "Flipper", meshes::box(), yellow, {0.f, -1.08f, 0.06f}, {0.22f, 0.5f, 0.03f});
    }
    // Divers swim lying forward, so they cast no shadow.
    root.transform().setLocalEulerAngles({80.f, 0.f, 0.f});
    if (Object* s = root.find("Shadow")) s->setActive(false);
    pose.swimmer = true;
    pose.swimLegs = CreaturePose::SwimLegs::Flutter;
}

void civilianModel(Builder& b, const ModelOptions& options) {
    using H = Person::Hair;
    using L = Person::Lower;
    // Six looks: a different outfit, hair and skin each.
    const Vec4 red{0.85f, 0.2f, 0.2f, 1.f}, blue{0.2f, 0.45f, 0.85f, 1.f}, yellow{0.95f, 0.8f, 0.2f, 1.f};
    const Vec4 green{0.3f, 0.62f, 0.35f, 1.f}, white{0.95f, 0.95f, 0.95f, 1.f}, purple{0.6f, 0.3f, 0.7f, 1.f};
    const Vec4 denim{0.2f, 0.25f, 0.45f, 1.f}, khaki{0.72f, 0.62f, 0.42f, 1.f},
        orange{0.95f, 0.55f, 0.2f, 1.f};
    const Vec4 black{0.15f, 0.15f, 0.15f, 1.f}, brown{0.35f, 0.28f, 0.2f, 1.f}, jean{0.25f, 0.35f, 0.6f, 1.f};
    const Vec4 tan{0.78f, 0.56f, 0.4f, 1.f}, dark{0.45f, 0.3f, 0.2f, 1.f}, olive{0.62f, 0.44f, 0.32f, 1.f};
    const Vec4 chestnut{0.3f, 0.18f, 0.08f, 1.f}, blond{0.92f, 0.78f, 0.4f, 1.f},
        straw{0.85f, 0.75f, 0.45f, 1.f};
    const Vec4 grey{0.7f, 0.7f, 0.72f, 1.f}, raven{0.1f, 0.07f, 0.05f, 1.f};
    const Person looks[6] = {
        {red, denim, kSkinTone, chestnut, H::Short, L::Trousers, true},
        {blue, khaki, tan, white, H::Cap, L::Shorts, true},
        {yellow, orange, kSkinTone, blond, H::Long, L::Skirt, true},
        {green, black, dark, straw, H::SunHat, L::Shorts, false},
        {white, brown, kSkinTone, grey, H::Bald, L::Trousers, false},
        {purple, jean, olive, raven, H::Bun, L::Skirt, true},
    };
    person(b, looks[std::clamp(options.variant, 1, 6) - 1]);
    b.falls(0.2f);
}

void chickenModel(Builder& b, const ModelOptions& options) {
    Object& root = b.root;
    const Vec4 red{0.9f, 0.1f, 0.1f, 1.f};
    const Vec4 orange{0.95f, 0.6f, 0.15f, 1.f};
    Object& body = b.part(root, "Body", meshes::sphere(), kWhite, {0.f, 0.36f, 0.f}, {0.36f, 0.34f, 0.48f});
    b.part(body, "Breast", meshes::sphere(), kWhite, {0.f, 0.06f, 0.14f}, {0.8f, 0.9f, 0.55f});
    b.joint(body, Role::Body);
    for (Role r : {Role::FinLeft, Role::FinRight}) {
        const float side = r == Role::FinLeft ? -1.f : 1.f;
        Object& wing = b.group(root, "Wing", {side * 0.16f, 0.42f, 0.04f});
        b.part(wing, "Feathers", meshes::sphere(), {0.9f, 0.9f, 0.86f, 1.f}, {side * 0.02f, -0.03f, -0.06f},
               {0.06f, 0.2f, 0.32f}, {-10.f, 0.f, 0.f});
        b.joint(wing, r);
    }
    Object& head = b.group(root, "Head", {0.f, 0.64f, 0.2f});
    b.part(head, "Neck", meshes::cylinder(), kWhite, {0.f, -0.08f, -0.02f}, {0.13f, 0.2f, 0.13f},
           {-15.f, 0.f, 0.f});
    b.part(head, "Face", meshes::sphere(), kWhite, {0.f, 0.f, 0.f}, Vec3(0.18f));
    b.part(head, "Comb", meshes::box(), red, {0.f, 0.12f, 0.f}, {0.04f, 0.1f, 0.16f});
    b.detail(head, "Wattle", meshes::sphere(), red, {0.f, -0.08f, 0.08f}, {0.05f, 0.1f, 0.05f});
    b.part(head, "Beak", meshes::cone(), orange, {0.f, 0.f, 0.11f}, {0.07f, 0.12f, 0.06f}, {90.f, 0.f, 0.f});
    b.eyes(head, {0.07f, 0.03f, 0.05f}, 0.035f);
    b.joint(head, Role::Head);
    for (Role r : {Role::LegFrontLeft, Role::LegFrontRight}) {
        const float side = r == Role::LegFrontLeft ? -1.f : 1.f;
        Object& hip = b.group(root, "Leg", {side * 0.08f, 0.22f, 0.f});
        b.part(hip, "Shank", meshes::cylinder(), orange, {0.f, -0.1f, 0.f}, {0.04f, 0.22f, 0.04f});
        b.detail(hip, "Toes", meshes::box(), orange, {0.f, -0.2f, 0.04f}, {0.1f, 0.02f, 0.12f});
        b.joint(hip, r);
    }
    // The tail: a fan of feathers held up.
    Object& tail = b.group(root, "Tail", {0.f, 0.44f, -0.2f});
    b.part(tail, "TailFeathers", meshes::cone(), kWhite, {0.f, 0.1f, -0.04f}, {0.22f, 0.3f, 0.08f},
           {-35.f, 0.f, 0.f});
    b.part(tail, "TailFeathers", meshes::cone(), {0.3f, 0.3f, 0.3f, 1.f}, {0.f, 0.14f, -0.1f},
           {0.16f, 0.26f, 0.05f}, {-55.f, 0.f, 0.f});
    b.joint(tail, Role::Tail, 0.f);
    b.shadow(0.4f, 0.5f);
    b.falls(0.15f);
}

void cowModel(Builder& b, const ModelOptions& options) {
    Object& root = b.root;
    const Vec4 pink{0.95f, 0.7f, 0.7f, 1.f};
    quadruped(
        b, {kWhite, kWhite, kWhite, 1.9f, 1.3f, 0.9f, 0.28f, 0.17f, 70.f, 0.28f, 0.12f, 0.7f, false, kBlack});
    Object& body = *root.find("Body");
    b.part(body, "Patch", meshes::sphere(), kBlack, {0.3f, 0.2f, 0.15f}, {0.5f, 0.6f, 0.3f});
    b.part(body, "Patch", meshes::sphere(), kBlack, {-0.3f, 0.1f, -0.2f}, {0.5f, 0.5f, 0.25f});
    b.part(root, "Udder", meshes::sphere(), pink, {0.f, 0.62f, -0.45f}, {0.34f, 0.2f, 0.3f});
    Object& head = *root.find("Head");
    b.part(head, "Patch", meshes::box(), kBlack, {0.f, 0.1f, 0.06f}, {0.39f, 0.2f, 0.3f});
    for (float side : {-1.f, 1.f})
        b.part(head, "Horn", meshes::cone(), {0.92f, 0.88f, 0.75f, 1.f}, {side * 0.24f, 0.22f, 0.05f},
               {0.07f, 0.22f, 0.07f}, {0.f, 0.f, side * -65.f});
    b.part(head, "Nose", meshes::box(), pink, {0.f, -0.1f, 0.58f}, {0.3f, 0.2f, 0.1f});
}

void goatModel(Builder& b, const ModelOptions& options) {
    Object& root = b.root;
    const Vec4 coat{0.78f, 0.72f, 0.62f, 1.f};
    const Vec4 horn{0.4f, 0.35f, 0.3f, 1.f};
    quadruped(b, {coat,
                  {0.55f, 0.45f, 0.35f, 1.f},
                  coat,
                  1.0f,
                  0.95f,
                  0.48f,
                  0.38f,
                  0.09f,
                  25.f,
                  0.24f,
                  0.1f,
                  0.22f,
                  true});
    Object& head = *root.find("Head");
    // Horns sweep up and back in two pieces.
    for (float side : {-1.f, 1.f}) {
        b.part(head, "Horn", meshes::cone(), horn, {side * 0.07f, 0.22f, -0.02f}, {0.06f, 0.22f, 0.06f},
               {-30.f, 0.f, side * -8.f});
        b.part(head, "HornTip", meshes::cone(), horn, {side * 0.09f, 0.3f, -0.16f}, {0.04f, 0.18f, 0.04f},
               {-95.f, 0.f, side * -10.f});
    }
    b.part(head, "Beard", meshes::cone(), Vec4(0.5f, 0.45f, 0.4f, 1.f), {0.f, -0.2f, 0.3f},
           {0.08f, 0.2f, 0.08f}, {180.f, 0.f, 0.f});
}

void horseModel(Builder& b, const ModelOptions& options) {
    Object& root = b.root;
    const Vec4 coat{0.52f, 0.32f, 0.18f, 1.f};
    const Vec4 mane{0.15f, 0.1f, 0.06f, 1.f};
    quadruped(b, {coat, coat, coat, 2.0f, 1.8f, 0.72f, 0.75f, 0.15f, 40.f, 0.5f, 0.1f, 0.8f, false, mane});
    Object& head = *root.find("Head");
    // The mane runs down the back of the neck, from the ears to the withers.
    b.part(head, "Mane", meshes::box(), mane, {0.f, -0.19f, -0.36f}, {0.08f, 0.85f, 0.16f}, {40.f, 0.f, 0.f});
    b.part(head, "Forelock", meshes::box(), mane, {0.f, 0.2f, 0.15f}, {0.1f, 0.1f, 0.14f});
    b.part(*root.find("Tail"), "Hair", meshes::cone(), mane, {0.f, -0.45f, -0.15f}, {0.2f, 0.8f, 0.14f},
           {200.f, 0.f, 0.f});
}

void sheepModel(Builder& b, const ModelOptions& options) {
    Object& root = b.root;
    const Vec4 wool{0.96f, 0.95f, 0.9f, 1.f};
    quadruped(b, {wool, kBlack, kBlack, 1.1f, 0.8f, 0.8f, 0.14f, 0.1f, 60.f, 0.16f, 0.12f, 0.2f, true, wool});
    Object& body = *root.find("Body");
    for (int i = 0; i < 5; ++i)
        b.part(body, "Wool", meshes::sphere(), wool, {(i % 2 ? 0.25f : -0.25f), 0.25f, 0.3f - 0.15f * i},
               Vec3(0.45f));
    b.part(*root.find("Head"), "Topknot", meshes::sphere(), wool, {0.f, 0.17f, 0.05f}, {0.28f, 0.16f, 0.26f});
}

void stagModel(Builder& b, const ModelOptions& options) {
    Object& root = b.root;
    const Vec4 coat{0.6f, 0.4f, 0.22f, 1.f};
    quadruped(b, {coat, coat, coat, 1.5f, 1.7f, 0.58f, 0.62f, 0.09f, 22.f, 0.3f, 0.15f, 0.2f, true, kWhite});
    b.part(*root.find("Body"), "Rump", meshes::sphere(), {0.92f, 0.88f, 0.8f, 1.f}, {0.f, 0.05f, -0.46f},
           {0.4f, 0.42f, 0.14f});
    Object& head = *root.find("Head");
    // Antlers: a beam on each side, swept back, with tines.
    const Vec4 antler{0.85f, 0.78f, 0.62f, 1.f};
    for (float side : {-1.f, 1.f}) {
        b.part(head, "Antler", meshes::cylinder(), antler, {side * 0.18f, 0.45f, -0.05f},
               {0.05f, 0.6f, 0.05f}, {-15.f, 0.f, side * -30.f});
        b.part(head, "Tine", meshes::cylinder(), antler, {side * 0.2f, 0.48f, 0.1f}, {0.035f, 0.3f, 0.035f},
               {45.f, 0.f, side * -20.f});
        b.part(head, "Tine", meshes::cylinder(), antler, {side * 0.33f, 0.66f, 0.f}, {0.035f, 0.28f, 0.035f},
               {20.f, 0.f, side * -5.f});
        b.part(head, "Tine", meshes::cylinder(), antler, {side * 0.38f, 0.78f, -0.14f}, {0.03f, 0.24f, 0.03f},
               {-25.f, 0.f, side * -45.f});
    }
}

void zebraModel(Builder& b, const ModelOptions& options) {
    Object& root = b.root;
    static MaterialPtr stripes = [] {
        auto m = engine::makeMaterial("ZebraStripes", Vec4(1.f), engine::Texture::stripes(kWhite, kBlack, 6));
        return m;
    }();
    quadruped(
        b, {kWhite, kWhite, kWhite, 1.7f, 1.5f, 0.68f, 0.6f, 0.13f, 35.f, 0.42f, 0.13f, 0.6f, false, kBlack});
    // Stripes on the coat: the body, neck, head and legs wear the striped material.
    for (const char* name : {"Body", "Head/Neck", "Head/Skull"})
        if (Object* o = root.find(name))
            if (auto* r = o->get<engine::MeshRenderer>()) r->material = stripes;
    for (Object* leg : root.children())
        if (leg->name() == "Leg")
            if (Object* shin = leg->find("Shin")) shin->get<engine::MeshRenderer>()->material = stripes;
    Object& head = *root.find("Head");
    b.part(head, "Mane", meshes::box(), kBlack, {0.f, -0.18f, -0.27f}, {0.07f, 0.7f, 0.16f},
           {35.f, 0.f, 0.f});
    b.part(head, "Nose", meshes::box(), kBlack, {0.f, -0.14f, 0.64f}, {0.2f, 0.16f, 0.12f});
}

// A snake: coiled on the ground with its neck reared up, the head raised to strike; a blotched
// skin with bright bands.
void snakeModel(Builder& b, const ModelOptions& options) {
    static MaterialPtr skin = [] {
        auto m = engine::makeMaterial(
            "SnakeSkin", Vec4(1.f),
            engine::Texture::scales({0.35f, 0.55f, 0.16f, 1.f}, {0.14f, 0.24f, 0.08f, 1.f}));
        m->textureScale = {2.f, 2.f};
        return m;
    }();
    const Vec4 band{0.9f, 0.78f, 0.2f, 1.f};
    Object& root = b.root;
    CreaturePose& pose = b.pose;
    // The coil: one and a half turns spiralling inwards and upwards, thinning to the tail at the
    // outside end.
    constexpr float kCoilLift = 0.15f;  // the coil turns over about this height when it dies
    Object& coil = b.group(root, "Coil", {0.f, kCoilLift, -0.15f});
    constexpr int kCoilSegments = 12;
    for (int i = 0; i < kCoilSegments; ++i) {
        const float t = static_cast<float>(i) / (kCoilSegments - 1);
        const float angle = t * engine::kPi * 3.f;
        const float radius = 0.55f - 0.3f * t;
        const float thick = 0.1f + 0.12f * t;  // the tail end (t = 0) is the thinnest
        const Vec3 at{radius * std::cos(angle), thick * 0.4f + 0.1f * t - kCoilLift,
                      radius * std::sin(angle)};
        // Each segment lies along the spiral's tangent.
        const float yaw = -glm::degrees(angle);
        b.part(coil, "Segment", meshes::sphere(), i % 3 == 1 ? paletteMaterial(band) : skin, at,
               {thick, thick * 0.75f, radius * 1.2f}, {0.f, yaw, 0.f});
    }
    b.joint(coil, Role::Body);
    // The neck rears from the middle of the coil in an S, each link swaying on the one before.
    Object* parent = &coil;
    Vec3 at{0.f, 0.1f, 0.f};
    const float pitch[4] = {-75.f, -60.f, -25.f, 20.f};
    for (int i = 0; i < 4; ++i) {
        Object& seg = b.group(*parent, "Tail", at, {pitch[i] - (i ? pitch[i - 1] : 0.f), 0.f, 0.f});
        b.part(seg, "Segment", meshes::sphere(), i == 2 ? paletteMaterial(band) : skin, {0.f, 0.f, 0.1f},
               {0.22f - i * 0.012f, 0.18f, 0.3f});
        b.joint(seg, Role::Tail, (3.f - static_cast<float>(i)) * 0.4f);
        parent = &seg;
        at = {0.f, 0.f, 0.2f};
    }
    Object& head = b.group(*parent, "Head", {0.f, 0.f, 0.22f}, {-pitch[3], 0.f, 0.f});
    b.part(head, "Skull", meshes::sphere(), skin, {0.f, 0.f, 0.08f}, {0.26f, 0.14f, 0.34f});
    b.part(head, "Jowls", meshes::sphere(), skin, {0.f, -0.02f, 0.f}, {0.3f, 0.14f, 0.2f});
    b.eyes(head, {0.09f, 0.05f, 0.14f}, 0.06f, kEyeYellow);
    b.detail(head, "Tongue", meshes::box(), kMouthRed, {0.f, -0.03f, 0.3f}, {0.03f, 0.01f, 0.16f});
    b.joint(head, Role::Head);
    pose.strike = 16.f;
    b.shadow(1.2f, 1.2f);
    root.transform().setLocalScale(Vec3(options.scale * 1.5f));
}

// Each model's name and the function that builds its parts, in the order of CreatureKind.
struct Recipe {
    std::string_view name;
    void (*build)(Builder& b, const ModelOptions& options);
};
const std::array<Recipe, kCreatureKinds> kRecipes = {{
    {"crocodile1", crocodileModel<1>},
    {"crocodile2", crocodileModel<2>},
    {"crocodile3", crocodileModel<3>},
    {"fish", fishModel},
    {"diver", diverModel},
    {"frog", frogModel},
    {"turtle", turtleModel},
    {"jellyfish", jellyFishModel},
    {"whale", whaleModel},
    {"dolphin", dolphinModel},
    {"shark", sharkModel},
    {"civilian", civilianModel},
    {"chicken", chickenModel},
    {"cow", cowModel},
    {"goat", goatModel},
    {"horse", horseModel},
    {"sheep", sheepModel},
    {"stag", stagModel},
    {"zebra", zebraModel},
    {"snake", snakeModel},
    {"hostilecrocodile", hostileCrocodileModel},
}};

}  // namespace

// The first request for a colour creates its material; later ones get the same pointer. Editing a
// returned material would therefore change every part that uses it, across all models. The cache
// holds its own reference, so materials outlive the creatures.
MaterialPtr paletteMaterial(Vec4 color) {
    static std::map<uint32_t, MaterialPtr> palette;
    auto [it, added] = palette.try_emplace(key(color));
    if (added) {
        it->second = engine::makeMaterial("Palette", color);
        it->second->transparent = color.w < 0.999f;
    }
    return it->second;
}

// One textured skin per crocodile, made on first use and then shared. Out-of-range numbers are
// clamped, not refused: 0 gives the first skin and 7 the third.
MaterialPtr crocodileSkin(int crocodile) {
    static std::array<MaterialPtr, 3> skins;
    int i = std::clamp(crocodile, 1, 3) - 1;
    if (!skins[i]) {
        const Vec4 base[3] = {
            {0.36f, 0.52f, 0.22f, 1.f}, {0.38f, 0.33f, 0.2f, 1.f}, {0.86f, 0.78f, 0.5f, 1.f}};
        const Vec4 plates[3] = {
            {0.24f, 0.38f, 0.14f, 1.f}, {0.25f, 0.2f, 0.12f, 1.f}, {0.7f, 0.58f, 0.32f, 1.f}};
        skins[i] = engine::makeMaterial("CrocodileSkin" + std::to_string(i + 1), Vec4(1.f),
                                        engine::Texture::scales(base[i], plates[i]));
        skins[i]->textureScale = {3.f, 3.f};
    }
    return skins[i];
}

std::string_view creatureKindName(CreatureKind kind) {
    return kRecipes[static_cast<size_t>(kind)].name;
}

std::optional<CreatureKind> creatureKindFromName(std::string_view name, int* variant) {
    std::string s;
    for (char c : name)
        s.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (variant) *variant = 1;
    if (s.rfind("civil", 0) == 0) {
        if (variant && s.size() > 5 && std::isdigit(static_cast<unsigned char>(s[5]))) *variant = s[5] - '0';
        return CreatureKind::Civilian;
    }
    if (s == "hen") s = "chicken";
    for (size_t i = 0; i < kRecipes.size(); ++i)
        if (s == kRecipes[i].name) return static_cast<CreatureKind>(i);
    return std::nullopt;
}

Object& buildCreatureModel(engine::World& world, CreatureKind kind, Object* parent,
                           const ModelOptions& options) {
    Object& root = world.create(std::string("Model_") + std::string(creatureKindName(kind)), parent);
    root.transform().setLocalScale(Vec3(options.scale));
    CreaturePose& pose = root.add<CreaturePose>();
    Builder b{world, root, pose};
    kRecipes[static_cast<size_t>(kind)].build(b, options);
    if (!options.blobShadow)
        if (Object* s = root.find("Shadow")) s->setActive(false);
    return root;
}

}  // namespace content::models
