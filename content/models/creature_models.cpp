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
        part(root, "Shadow", meshes::disc(), blob, {0.f, 0.03f, 0.f}, {width, 1.f, length});
    }
    void joint(Object& o, Role role, float order = 0.f) { pose.addJoint(o, role, order); }
};

// A four-legged land animal, from its proportions.
struct Quadruped {
    Vec4 body, legs, head;
    float length = 1.4f, height = 1.2f, girth = 0.6f, neck = 0.4f, legThickness = 0.14f;
};

Object& quadruped(Builder& b, const Quadruped& q) {
    float legLength = q.height * 0.5f;
    Object& body = b.part(b.root, "Body", meshes::sphere(), q.body, {0.f, legLength + q.girth * 0.45f, 0.f},
                          {q.girth, q.girth * 0.85f, q.length});
    b.joint(body, Role::Body);
    for (int i = 0; i < 4; ++i) {
        float x = (i % 2 ? 1.f : -1.f) * q.girth * 0.3f, z = (i < 2 ? 1.f : -1.f) * q.length * 0.33f;
        Object& hip = b.group(b.root, "Leg", {x, legLength + 0.05f, z});
        b.part(hip, "Shin", meshes::cylinder(), q.legs, {0.f, -legLength * 0.5f, 0.f},
               {q.legThickness, legLength, q.legThickness});
        b.detail(hip, "Hoof", meshes::box(), kBlack, {0.f, -legLength + 0.03f, 0.02f},
                 {q.legThickness * 1.1f, 0.07f, q.legThickness * 1.3f});
        Role roles[4] = {Role::LegFrontLeft, Role::LegFrontRight, Role::LegBackLeft, Role::LegBackRight};
        b.joint(hip, roles[i]);
    }
    Object& head =
        b.group(b.root, "Head", {0.f, legLength + q.girth * 0.6f + q.neck, q.length * 0.5f + 0.05f});
    b.part(head, "Neck", meshes::cylinder(), q.body, {0.f, -q.neck * 0.5f, -0.08f},
           {q.girth * 0.35f, q.neck + 0.2f, q.girth * 0.35f}, {-30.f, 0.f, 0.f});
    b.part(head, "Skull", meshes::box(), q.head, {0.f, 0.05f, 0.12f},
           {q.girth * 0.42f, q.girth * 0.42f, q.girth * 0.75f});
    b.eyes(head, {q.girth * 0.2f, 0.15f, 0.25f}, 0.06f);
    b.joint(head, Role::Head);
    Object& tail = b.group(b.root, "Tail", {0.f, legLength + q.girth * 0.6f, -q.length * 0.5f});
    b.part(tail, "TailTip", meshes::cylinder(), q.body, {0.f, -0.15f, -0.05f}, {0.06f, 0.35f, 0.06f},
           {20.f, 0.f, 0.f});
    b.joint(tail, Role::Tail, 1.f);
    b.shadow(q.girth * 1.3f, q.length * 1.2f);
    return head;
}

// A streamlined swimmer (fish, dolphin, shark, whale): body, tail fin, side fins, eyes.
struct Swimmer {
    Vec4 back, belly, fins;
    float length = 1.f, girth = 0.3f;
    bool dorsal = false, verticalTail = false;
};

void swimmer(Builder& b, const Swimmer& s) {
    b.pose.swimmer = true;
    Object& body = b.group(b.root, "Body", {0.f, s.girth * 0.5f, 0.f});
    b.part(body, "Back", meshes::sphere(), s.back, {0.f, 0.f, 0.f}, {s.girth, s.girth, s.length});
    b.part(body, "Belly", meshes::sphere(), s.belly, {0.f, -s.girth * 0.12f, s.length * 0.04f},
           {s.girth * 0.85f, s.girth * 0.8f, s.length * 0.9f});
    b.joint(body, Role::Body);
    b.eyes(body, {s.girth * 0.32f, s.girth * 0.12f, s.length * 0.36f}, std::max(0.03f, s.girth * 0.12f));
    if (s.dorsal)
        b.part(body, "Dorsal", meshes::cone(), s.fins, {0.f, s.girth * 0.4f, 0.f},
               {s.girth * 0.1f, s.girth * 0.7f, s.length * 0.22f}, {-15.f, 0.f, 0.f});
    for (Role r : {Role::FinLeft, Role::FinRight}) {
        float side = r == Role::FinLeft ? -1.f : 1.f;
        Object& fin = b.group(body, "Fin", {side * s.girth * 0.45f, -s.girth * 0.15f, s.length * 0.12f});
        b.part(fin, "FinBlade", meshes::box(), s.fins, {side * s.girth * 0.2f, 0.f, -s.girth * 0.1f},
               {s.girth * 0.45f, s.girth * 0.05f, s.girth * 0.3f}, {0.f, side * 20.f, side * 15.f});
        b.joint(fin, r);
    }
    Object& tail = b.group(body, "Tail", {0.f, 0.f, -s.length * 0.45f});
    b.part(tail, "Stem", meshes::sphere(), s.back, {0.f, 0.f, -s.length * 0.1f},
           {s.girth * 0.35f, s.girth * 0.4f, s.length * 0.3f});
    Vec3 fluke = s.verticalTail ? Vec3(s.girth * 0.06f, s.girth * 1.1f, s.girth * 0.35f)
                                : Vec3(s.girth * 1.1f, s.girth * 0.06f, s.girth * 0.35f);
    b.part(tail, "Fluke", meshes::box(), s.fins, {0.f, 0.f, -s.length * 0.25f}, fluke, {0.f, 0.f, 0.f});
    b.joint(tail, Role::Tail, 1.f);
}

// A person: legs, torso, arms, head; clothes by colour.
struct Person {
    Vec4 shirt, trousers, skin = kSkinTone, hair{0.25f, 0.15f, 0.08f, 1.f};
};

Object& person(Builder& b, const Person& p) {
    for (Role r : {Role::LegFrontLeft, Role::LegFrontRight}) {
        float side = r == Role::LegFrontLeft ? -1.f : 1.f;
        Object& hip = b.group(b.root, "Leg", {side * 0.12f, 0.9f, 0.f});
        b.part(hip, "Thigh", meshes::cylinder(), p.trousers, {0.f, -0.43f, 0.f}, {0.16f, 0.86f, 0.16f});
        b.detail(hip, "Shoe", meshes::box(), kBlack, {0.f, -0.86f, 0.05f}, {0.15f, 0.08f, 0.26f});
        b.joint(hip, r == Role::LegFrontLeft ? Role::LegFrontLeft : Role::LegBackRight);
    }
    Object& torso = b.part(b.root, "Torso", meshes::box(), p.shirt, {0.f, 1.2f, 0.f}, {0.46f, 0.62f, 0.26f});
    b.joint(torso, Role::Body);
    for (Role r : {Role::ArmLeft, Role::ArmRight}) {
        float side = r == Role::ArmLeft ? -1.f : 1.f;
        Object& shoulder = b.group(b.root, "Arm", {side * 0.3f, 1.46f, 0.f});
        b.part(shoulder, "Sleeve", meshes::cylinder(), p.shirt, {0.f, -0.2f, 0.f}, {0.13f, 0.4f, 0.13f});
        b.part(shoulder, "Hand", meshes::sphere(), p.skin, {0.f, -0.48f, 0.f}, Vec3(0.12f));
        b.joint(shoulder, r);
    }
    Object& head = b.group(b.root, "Head", {0.f, 1.68f, 0.f});
    b.part(head, "Face", meshes::sphere(), p.skin, {0.f, 0.f, 0.f}, {0.3f, 0.34f, 0.3f});
    b.part(head, "Hair", meshes::sphere(), p.hair, {0.f, 0.08f, -0.03f}, {0.32f, 0.22f, 0.32f});
    b.eyes(head, {0.07f, 0.02f, 0.14f}, 0.045f);
    b.joint(head, Role::Head);
    b.shadow(0.6f, 0.5f);
    return head;
}

void crocodile(Builder& b, const MaterialPtr& skin, Vec4 belly) {
    Object& body = b.group(b.root, "Body", {0.f, 0.42f, 0.f});
    b.part(body, "Trunk", meshes::sphere(), skin, {0.f, 0.f, 0.f}, {0.95f, 0.45f, 2.2f});
    // The belly shows as a pale band under the trunk; a belly that only grazed the trunk's underside
    // drew as a hairline beside the body.
    b.part(body, "Belly", meshes::sphere(), belly, {0.f, -0.14f, 0.05f}, {0.8f, 0.36f, 1.9f});
    for (int i = 0; i < 5; ++i)
        b.detail(body, "Ridge", meshes::cone(), skin, {0.f, 0.18f, 0.8f - i * 0.4f}, {0.12f, 0.14f, 0.16f});
    b.joint(body, Role::Body);
    // Head: the upper jaw is the skull; the lower jaw hinges at its back and opens to bite.
    Object& head = b.group(body, "Head", {0.f, 0.05f, 1.05f});
    b.part(head, "Skull", meshes::box(), skin, {0.f, 0.06f, 0.2f}, {0.55f, 0.26f, 0.5f});
    b.part(head, "Snout", meshes::box(), skin, {0.f, 0.02f, 0.75f}, {0.4f, 0.16f, 0.75f});
    // Inside the snout's width, so they show in the open mouth and not as a white line along its side.
    b.detail(head, "UpperTeeth", meshes::box(), kWhite, {0.f, -0.08f, 0.72f}, {0.36f, 0.05f, 0.7f});
    b.detail(head, "Palate", meshes::box(), kMouthRed, {0.f, -0.06f, 0.6f}, {0.34f, 0.04f, 0.8f});
    for (float side : {-1.f, 1.f}) {
        b.detail(head, "Eye", meshes::sphere(), kEyeYellow, {side * 0.17f, 0.24f, 0.22f}, Vec3(0.13f));
        b.detail(head, "Pupil", meshes::box(), kBlack, {side * 0.17f, 0.26f, 0.28f}, {0.03f, 0.09f, 0.03f});
        b.detail(head, "Nostril", meshes::sphere(), skin, {side * 0.08f, 0.11f, 1.08f}, Vec3(0.07f));
    }
    Object& jaw = b.group(head, "Jaw", {0.f, -0.1f, 0.05f});
    b.part(jaw, "LowerJaw", meshes::box(), skin, {0.f, -0.04f, 0.55f}, {0.42f, 0.1f, 1.05f});
    b.detail(jaw, "LowerTeeth", meshes::box(), kWhite, {0.f, 0.03f, 0.62f}, {0.38f, 0.05f, 0.85f});
    b.detail(jaw, "Tongue", meshes::box(), kMouthRed, {0.f, 0.02f, 0.4f}, {0.26f, 0.04f, 0.6f});
    b.joint(head, Role::Head);
    b.joint(jaw, Role::Jaw);
    // Legs splay out to the sides.
    const Role legs[4] = {Role::LegFrontLeft, Role::LegFrontRight, Role::LegBackLeft, Role::LegBackRight};
    for (int i = 0; i < 4; ++i) {
        float side = i % 2 ? 1.f : -1.f, z = i < 2 ? 0.6f : -0.65f;
        Object& hip = b.group(b.root, "Leg", {side * 0.42f, 0.4f, z});
        b.part(hip, "Thigh", meshes::cylinder(), skin, {side * 0.12f, -0.15f, 0.f}, {0.17f, 0.36f, 0.17f},
               {0.f, 0.f, side * 35.f});
        b.part(hip, "Foot", meshes::box(), skin, {side * 0.22f, -0.36f, 0.08f}, {0.22f, 0.06f, 0.28f});
        b.joint(hip, legs[i]);
    }
    // The tail: a chain of tapering segments, each hinged on the one before.
    Object* parent = &body;
    Vec3 at{0.f, 0.f, -1.f};
    const Vec3 sizes[4] = {
        {0.6f, 0.34f, 0.85f}, {0.45f, 0.26f, 0.8f}, {0.3f, 0.18f, 0.75f}, {0.16f, 0.1f, 0.7f}};
    for (int i = 0; i < 4; ++i) {
        Object& seg = b.group(*parent, "Tail", at);
        b.part(seg, "TailSegment", meshes::sphere(), skin, {0.f, 0.f, -sizes[i].z * 0.4f}, sizes[i]);
        b.detail(seg, "TailRidge", meshes::cone(), skin, {0.f, sizes[i].y * 0.45f, -sizes[i].z * 0.4f},
                 {0.08f, 0.1f, 0.12f});
        b.joint(seg, Role::Tail, static_cast<float>(i));
        parent = &seg;
        at = {0.f, 0.f, -sizes[i].z * 0.75f};
    }
    b.shadow(1.4f, 4.2f);
}

template <int n>
void crocodileModel(Builder& b, const ModelOptions& options) {
    const Vec4 bellies[3] = {{0.82f, 0.8f, 0.55f, 1.f}, {0.7f, 0.62f, 0.45f, 1.f}, {0.97f, 0.93f, 0.8f, 1.f}};
    crocodile(b, options.skin ? options.skin : crocodileSkin(n), bellies[n - 1]);
}

void fishModel(Builder& b, const ModelOptions& options) {
    const Vec4 backs[3] = {{1.f, 0.5f, 0.1f, 1.f}, {0.2f, 0.5f, 0.95f, 1.f}, {0.95f, 0.85f, 0.2f, 1.f}};
    Vec4 back = backs[(std::max(options.variant, 1) - 1) % 3];
    swimmer(b, {back, kWhite, back * 0.8f, 0.9f, 0.32f, true, true});
}

void dolphinModel(Builder& b, const ModelOptions& options) {
    Object& root = b.root;
    swimmer(b, {{0.45f, 0.52f, 0.6f, 1.f},
                {0.85f, 0.88f, 0.9f, 1.f},
                {0.4f, 0.46f, 0.54f, 1.f},
                2.4f,
                0.6f,
                true,
                false});
    b.part(*root.find("Body"), "Beak", meshes::cone(), Vec4(0.45f, 0.52f, 0.6f, 1.f), {0.f, -0.05f, 1.2f},
           {0.18f, 0.35f, 0.18f}, {90.f, 0.f, 0.f});
}

void sharkModel(Builder& b, const ModelOptions& options) {
    Object& root = b.root;
    CreaturePose& pose = b.pose;
    swimmer(b, {{0.42f, 0.47f, 0.53f, 1.f},
                {0.92f, 0.92f, 0.9f, 1.f},
                {0.36f, 0.4f, 0.46f, 1.f},
                3.f,
                0.8f,
                true,
                true});
    Object& body = *root.find("Body");
    Object& jaw = b.group(body, "Jaw", {0.f, -0.22f, 1.05f});
    b.part(jaw, "LowerJaw", meshes::box(), kWhite, {0.f, 0.f, 0.12f}, {0.4f, 0.08f, 0.35f});
    b.detail(jaw, "Teeth", meshes::box(), kWhite, {0.f, 0.07f, 0.15f}, {0.36f, 0.06f, 0.3f});
    b.detail(body, "Gums", meshes::box(), kMouthRed, {0.f, -0.2f, 1.12f}, {0.34f, 0.06f, 0.3f});
    b.joint(jaw, Role::Jaw);
    pose.amplitude = 0.7f;
}

void whaleModel(Builder& b, const ModelOptions& options) {
    CreaturePose& pose = b.pose;
    swimmer(b, {{0.16f, 0.22f, 0.36f, 1.f},
                {0.75f, 0.78f, 0.8f, 1.f},
                {0.14f, 0.19f, 0.3f, 1.f},
                7.f,
                2.2f,
                false,
                false});
    pose.amplitude = 0.45f;
}

void jellyFishModel(Builder& b, const ModelOptions& options) {
    Object& root = b.root;
    CreaturePose& pose = b.pose;
    pose.swimmer = true;
    Object& bell = b.part(root, "Bell", meshes::sphere(), Vec4(0.95f, 0.55f, 0.85f, 0.75f), {0.f, 0.6f, 0.f},
                          {0.7f, 0.45f, 0.7f});
    b.part(bell, "Core", meshes::sphere(), Vec4(1.f, 0.75f, 0.95f, 1.f), {0.f, -0.1f, 0.f},
           {0.5f, 0.5f, 0.5f});
    b.joint(bell, Role::Body);
    for (int i = 0; i < 6; ++i) {
        float a = i * engine::kPi / 3.f;
        Object& t = b.group(root, "Tentacle", {std::cos(a) * 0.22f, 0.45f, std::sin(a) * 0.22f});
        b.part(t, "Strand", meshes::cylinder(), Vec4(0.95f, 0.6f, 0.9f, 0.8f), {0.f, -0.35f, 0.f},
               {0.04f, 0.7f, 0.04f});
        b.joint(t, Role::Tentacle, static_cast<float>(i));
    }
}

void turtleModel(Builder& b, const ModelOptions& options) {
    Object& root = b.root;
    CreaturePose& pose = b.pose;
    pose.swimmer = true;
    Object& body = b.group(root, "Body", {0.f, 0.3f, 0.f});
    b.part(body, "Shell", meshes::sphere(), Vec4(0.35f, 0.45f, 0.2f, 1.f), {0.f, 0.05f, 0.f},
           {1.f, 0.45f, 1.2f});
    b.part(body, "Plastron", meshes::sphere(), Vec4(0.85f, 0.78f, 0.5f, 1.f), {0.f, -0.06f, 0.f},
           {0.9f, 0.2f, 1.1f});
    b.part(body, "Plate", meshes::box(), Vec4(0.28f, 0.36f, 0.15f, 1.f), {0.f, 0.26f, 0.f},
           {0.35f, 0.05f, 0.4f});
    b.joint(body, Role::Body);
    Object& head = b.group(body, "Head", {0.f, 0.03f, 0.65f});
    b.part(head, "Face", meshes::sphere(), Vec4(0.55f, 0.62f, 0.35f, 1.f), {0.f, 0.f, 0.12f},
           {0.26f, 0.22f, 0.32f});
    b.eyes(head, {0.08f, 0.06f, 0.22f}, 0.05f);
    b.joint(head, Role::Head);
    for (Role r : {Role::FinLeft, Role::FinRight}) {
        float side = r == Role::FinLeft ? -1.f : 1.f;
        Object& flipper = b.group(body, "Flipper", {side * 0.45f, -0.02f, 0.3f});
        b.part(flipper, "Blade", meshes::box(), Vec4(0.55f, 0.62f, 0.35f, 1.f), {side * 0.22f, 0.f, 0.f},
               {0.5f, 0.05f, 0.22f}, {0.f, side * -20.f, 0.f});
        b.joint(flipper, r);
    }
}

void frogModel(Builder& b, const ModelOptions& options) {
    Object& root = b.root;
    Vec4 green{0.35f, 0.7f, 0.2f, 1.f};
    Object& body = b.part(root, "Body", meshes::sphere(), green, {0.f, 0.25f, 0.f}, {0.5f, 0.35f, 0.55f},
                          {-15.f, 0.f, 0.f});
    b.part(root, "Belly", meshes::sphere(), Vec4(0.85f, 0.9f, 0.55f, 1.f), {0.f, 0.2f, 0.06f},
           {0.4f, 0.25f, 0.45f});
    b.joint(body, Role::Body);
    for (float side : {-1.f, 1.f}) {
        b.part(root, "EyeBall", meshes::sphere(), green, {side * 0.14f, 0.42f, 0.15f}, Vec3(0.16f));
        b.detail(root, "Pupil", meshes::sphere(), kBlack, {side * 0.15f, 0.45f, 0.21f}, Vec3(0.08f));
    }
    for (Role r : {Role::LegBackLeft, Role::LegBackRight}) {
        float side = r == Role::LegBackLeft ? -1.f : 1.f;
        Object& hip = b.group(root, "Leg", {side * 0.22f, 0.15f, -0.15f});
        b.part(hip, "Thigh", meshes::sphere(), green, {side * 0.08f, 0.f, 0.05f}, {0.16f, 0.14f, 0.35f});
        b.part(hip, "Foot", meshes::box(), green, {side * 0.1f, -0.12f, 0.15f}, {0.16f, 0.03f, 0.22f});
        b.joint(hip, r);
    }
    b.shadow(0.6f, 0.6f);
}

void diverModel(Builder& b, const ModelOptions& options) {
    Object& root = b.root;
    CreaturePose& pose = b.pose;
    Object& head = person(b, {Vec4(0.08f, 0.08f, 0.1f, 1.f), Vec4(0.08f, 0.08f, 0.1f, 1.f), kSkinTone,
                              Vec4(0.08f, 0.08f, 0.1f, 1.f)});
    b.part(head, "Mask", meshes::box(), Vec4(0.95f, 0.8f, 0.1f, 1.f), {0.f, 0.03f, 0.15f},
           {0.26f, 0.12f, 0.06f});
    b.part(root, "Tank", meshes::cylinder(), Vec4(0.95f, 0.8f, 0.1f, 1.f), {0.f, 1.25f, -0.22f},
           {0.2f, 0.5f, 0.2f});
    for (float side : {-1.f, 1.f})
        b.part(root, "Flipper", meshes::box(), Vec4(0.95f, 0.8f, 0.1f, 1.f), {side * 0.12f, 0.03f, 0.22f},
               {0.18f, 0.03f, 0.45f});
    // Divers swim lying forward, so they cast no shadow.
    root.transform().setLocalEulerAngles({80.f, 0.f, 0.f});
    if (Object* s = root.find("Shadow")) s->setActive(false);
    pose.swimmer = true;
}

void civilianModel(Builder& b, const ModelOptions& options) {
    const Vec4 shirts[6] = {{0.85f, 0.2f, 0.2f, 1.f}, {0.2f, 0.45f, 0.85f, 1.f},  {0.95f, 0.8f, 0.2f, 1.f},
                            {0.3f, 0.7f, 0.35f, 1.f}, {0.95f, 0.95f, 0.95f, 1.f}, {0.6f, 0.3f, 0.7f, 1.f}};
    const Vec4 trousers[3] = {
        {0.2f, 0.25f, 0.45f, 1.f}, {0.35f, 0.28f, 0.2f, 1.f}, {0.15f, 0.15f, 0.15f, 1.f}};
    int v = (std::clamp(options.variant, 1, 6) - 1);
    person(b, {shirts[v], trousers[v % 3]});
}

void chickenModel(Builder& b, const ModelOptions& options) {
    Object& root = b.root;
    Object& body = b.part(root, "Body", meshes::sphere(), kWhite, {0.f, 0.35f, 0.f}, {0.35f, 0.35f, 0.45f});
    b.joint(body, Role::Body);
    Object& head = b.group(root, "Head", {0.f, 0.6f, 0.17f});
    b.part(head, "Face", meshes::sphere(), kWhite, {0.f, 0.f, 0.f}, Vec3(0.2f));
    b.part(head, "Comb", meshes::box(), Vec4(0.9f, 0.1f, 0.1f, 1.f), {0.f, 0.12f, 0.f}, {0.04f, 0.1f, 0.14f});
    b.part(head, "Beak", meshes::cone(), kBeakYellow, {0.f, 0.f, 0.1f}, {0.07f, 0.12f, 0.07f},
           {90.f, 0.f, 0.f});
    b.eyes(head, {0.07f, 0.03f, 0.06f}, 0.035f);
    b.joint(head, Role::Head);
    for (Role r : {Role::LegFrontLeft, Role::LegBackRight}) {
        float side = r == Role::LegFrontLeft ? -1.f : 1.f;
        Object& hip = b.group(root, "Leg", {side * 0.08f, 0.2f, 0.f});
        b.part(hip, "Shank", meshes::cylinder(), kBeakYellow, {0.f, -0.1f, 0.f}, {0.04f, 0.2f, 0.04f});
        b.joint(hip, r);
    }
    Object& tail = b.part(root, "TailFeathers", meshes::cone(), kWhite, {0.f, 0.45f, -0.22f},
                          {0.2f, 0.25f, 0.08f}, {-30.f, 0.f, 0.f});
    b.joint(tail, Role::Tail, 0.f);
    b.shadow(0.4f, 0.5f);
}

void cowModel(Builder& b, const ModelOptions& options) {
    Object& root = b.root;
    quadruped(b, {kWhite, kWhite, kWhite, 1.8f, 1.3f, 0.85f, 0.3f, 0.16f});
    Object& body = *root.find("Body");
    b.part(body, "Patch", meshes::sphere(), kBlack, {0.3f, 0.2f, 0.15f}, {0.5f, 0.6f, 0.3f});
    b.part(body, "Patch", meshes::sphere(), kBlack, {-0.3f, 0.1f, -0.2f}, {0.5f, 0.5f, 0.25f});
    Object& head = *root.find("Head");
    for (float side : {-1.f, 1.f})
        b.part(head, "Horn", meshes::cone(), kWhite, {side * 0.18f, 0.25f, 0.05f}, {0.06f, 0.16f, 0.06f},
               {0.f, 0.f, side * -40.f});
    b.part(head, "Muzzle", meshes::box(), Vec4(0.95f, 0.7f, 0.7f, 1.f), {0.f, -0.04f, 0.42f},
           {0.3f, 0.2f, 0.12f});
}

void goatModel(Builder& b, const ModelOptions& options) {
    Object& root = b.root;
    Vec4 coat{0.72f, 0.66f, 0.58f, 1.f};
    quadruped(b, {coat, coat, coat, 1.0f, 0.9f, 0.5f, 0.3f, 0.1f});
    Object& head = *root.find("Head");
    for (float side : {-1.f, 1.f})
        b.part(head, "Horn", meshes::cone(), Vec4(0.4f, 0.35f, 0.3f, 1.f), {side * 0.08f, 0.2f, -0.05f},
               {0.05f, 0.25f, 0.05f}, {-40.f, 0.f, 0.f});
    b.part(head, "Beard", meshes::cone(), Vec4(0.5f, 0.45f, 0.4f, 1.f), {0.f, -0.15f, 0.25f},
           {0.08f, 0.15f, 0.08f}, {180.f, 0.f, 0.f});
}

void horseModel(Builder& b, const ModelOptions& options) {
    Object& root = b.root;
    Vec4 coat{0.52f, 0.32f, 0.18f, 1.f};
    quadruped(b, {coat, coat, coat, 2.0f, 1.8f, 0.75f, 0.7f, 0.14f});
    Object& head = *root.find("Head");
    b.part(head, "Mane", meshes::box(), Vec4(0.15f, 0.1f, 0.06f, 1.f), {0.f, 0.05f, -0.25f},
           {0.08f, 0.5f, 0.35f}, {-30.f, 0.f, 0.f});
    b.part(head, "Nose", meshes::box(), coat * 0.9f, {0.f, -0.05f, 0.45f}, {0.26f, 0.24f, 0.35f});
}

void sheepModel(Builder& b, const ModelOptions& options) {
    Object& root = b.root;
    quadruped(b, {Vec4(0.96f, 0.95f, 0.9f, 1.f), kBlack, kBlack, 1.1f, 0.85f, 0.75f, 0.15f, 0.1f});
    Object& body = *root.find("Body");
    for (int i = 0; i < 4; ++i)
        b.part(body, "Wool", meshes::sphere(), Vec4(0.96f, 0.95f, 0.9f, 1.f),
               {(i % 2 ? 0.25f : -0.25f), 0.25f, (i < 2 ? 0.2f : -0.2f)}, Vec3(0.45f));
}

void stagModel(Builder& b, const ModelOptions& options) {
    Object& root = b.root;
    Vec4 coat{0.6f, 0.4f, 0.22f, 1.f};
    quadruped(b, {coat, coat, coat, 1.5f, 1.6f, 0.6f, 0.6f, 0.1f});
    Object& head = *root.find("Head");
    Vec4 antler{0.85f, 0.78f, 0.62f, 1.f};
    for (float side : {-1.f, 1.f}) {
        b.part(head, "Antler", meshes::cylinder(), antler, {side * 0.15f, 0.4f, 0.f}, {0.04f, 0.5f, 0.04f},
               {0.f, 0.f, side * -25.f});
        b.part(head, "Tine", meshes::cylinder(), antler, {side * 0.25f, 0.55f, 0.1f}, {0.03f, 0.25f, 0.03f},
               {30.f, 0.f, side * -50.f});
        b.part(head, "Tine", meshes::cylinder(), antler, {side * 0.3f, 0.7f, -0.02f}, {0.03f, 0.2f, 0.03f},
               {-20.f, 0.f, side * -10.f});
    }
}

void zebraModel(Builder& b, const ModelOptions& options) {
    Object& root = b.root;
    static MaterialPtr stripes = [] {
        auto m = engine::makeMaterial("ZebraStripes", Vec4(1.f), engine::Texture::stripes(kWhite, kBlack, 6));
        return m;
    }();
    quadruped(b, {kWhite, kWhite, kWhite, 1.7f, 1.5f, 0.7f, 0.6f, 0.12f});
    // Stripes on the coat: the body and neck wear the striped material.
    for (const char* name : {"Body", "Head/Neck", "Head/Skull"})
        if (Object* o = root.find(name))
            if (auto* r = o->get<engine::MeshRenderer>()) r->material = stripes;
    b.part(*root.find("Head"), "Mane", meshes::box(), kBlack, {0.f, 0.05f, -0.2f}, {0.06f, 0.45f, 0.3f},
           {-30.f, 0.f, 0.f});
}

void snakeModel(Builder& b, const ModelOptions& options) {
    Object& root = b.root;
    CreaturePose& pose = b.pose;
    Vec4 scales{0.3f, 0.55f, 0.15f, 1.f}, band{0.85f, 0.75f, 0.2f, 1.f};
    Object* parent = &root;
    Vec3 at{0.f, 0.12f, 0.9f};
    Object& head = b.group(root, "Head", at);
    b.part(head, "Skull", meshes::sphere(), scales, {0.f, 0.f, 0.08f}, {0.24f, 0.14f, 0.32f});
    b.eyes(head, {0.08f, 0.06f, 0.16f}, 0.05f, kEyeYellow);
    b.detail(head, "Tongue", meshes::box(), kMouthRed, {0.f, -0.03f, 0.3f}, {0.03f, 0.01f, 0.16f});
    b.joint(head, Role::Head);
    for (int i = 0; i < 10; ++i) {
        float s = 0.22f * (1.f - i * 0.07f);
        Object& seg =
            b.group(*parent, "Tail", parent == &root ? Vec3(0.f, 0.12f, 0.75f) : Vec3(0.f, 0.f, -0.2f));
        b.part(seg, "Segment", meshes::sphere(), i % 3 == 1 ? band : scales, {0.f, 0.f, -0.1f},
               {s, s * 0.7f, 0.28f});
        b.joint(seg, Role::Tail, static_cast<float>(i) * 0.7f);
        parent = &seg;
    }
    pose.swimmer = true;  // snakes slither: the body waves as a swimmer's does
    b.shadow(0.5f, 2.2f);
    root.transform().setLocalScale(Vec3(options.scale * 1.5f));
}

// Each model's name and the function that builds its parts, in the order of CreatureKind.
struct Recipe {
    std::string_view name;
    void (*build)(Builder& b, const ModelOptions& options);
};
const std::array<Recipe, 20> kRecipes = {{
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
}};

}  // namespace

MaterialPtr paletteMaterial(Vec4 color) {
    static std::map<uint32_t, MaterialPtr> palette;
    auto [it, added] = palette.try_emplace(key(color));
    if (added) {
        it->second = engine::makeMaterial("Palette", color);
        it->second->transparent = color.w < 0.999f;
    }
    return it->second;
}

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
