// Building the land levels in play: the player's crocodile (controller, body, jaws, carcasses,
// sounds, stamina), the played level's victims and predators, and the environment's scenery.
#include "content/scenes/land_play.h"
#include "content/scenes/scene_paths.h"

#include <algorithm>
#include <cmath>

#include "content/scenes/creature_kinds.h"
#include "content/scenes/health_bar_view.h"
#include "content/scenes/jungle_models.h"
#include "content/scenes/scenery.h"
#include "content/sounds/land_sounds.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/kits/character/third_person_controller.h"
#include "engine/kits/minimap/minimap_marker.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_button.h"
#include "engine/ui/ui_rect.h"
#include "game/levels/land/agent_script.h"
#include "game/levels/land/animalmov.h"
#include "game/levels/land/crocanicontrol.h"
#include "game/levels/land/crocodile_in_forest_ai.h"
#include "game/levels/land/hiphop.h"
#include "game/levels/land/snake_ai.h"
#include "game/levels/land/thirdpe.h"
#include "game/state/environments.h"

namespace content::land {

using namespace engine;

namespace {

// Physics layers of the land creatures. Only the pairs listed meet: the jaws take victims by their
// volumes, the crocodile's presence wakes civilians, and civilians touch the markers of their loop.
// Everything else (ground, water, sand, obstacles, bodies) stays on the default layer.
constexpr int kJaws = 20, kPrey = 21, kPresence = 22, kSense = 23, kMarker = 24;

// For each creature layer this writes all 32 entries of its collision row, so a pair that is not
// in the table is switched off, the default layer included. A new creature layer has to be added
// to the outer list as well as to the table, otherwise its other pairs keep their old setting.
void setUpLayers() {
    PhysicsWorld* physics = PhysicsWorld::instance();
    if (!physics) return;
    const std::pair<int, int> meet[] = {{kJaws, kPrey}, {kPresence, kSense}, {kSense, kMarker}};
    for (int a : {kJaws, kPrey, kPresence, kSense, kMarker})
        for (int b = 0; b < 32; ++b) {
            bool allowed = false;
            // Two creature layers come up twice, once from each side: jaws and prey as (20, 21)
            // and again as (21, 20). The test accepts both orders, so the second visit repeats the
            // first answer instead of undoing it.
            for (auto [x, y] : meet)
                allowed = allowed || (x == a && y == b) || (x == b && y == a);
            physics->setLayerCollision(a, b, allowed);
        }
}

// What each of the crocodile's twelve carcasses shows: the first victim kind (a civilian by its
// look) that the crocodile's victim table puts at that index.
constexpr int kCarcasses = 12;
// A null kind marks an index for which no victim was found. Its carcass object is still built, but
// without a model.
struct Carcass {
    const kinds::Kind* kind = nullptr;
    int variant = 1;
};
// Goes through the victim kinds in table order and asks thirdpe which carcass index each tag
// belongs to. A civilian kind is asked once per look, numbered from 1, and any other kind once.
// The first to reach an index keeps it, so the order of the kinds decides what is shown when
// several tags share one.
std::array<Carcass, kCarcasses> carcassLooks() {
    std::array<Carcass, kCarcasses> out{};
    for (const kinds::Kind& k : kinds::all()) {
        if (!k.land || k.predator) continue;
        const int looks = k.land->body == kinds::LandBuild::Body::Civilian ? kinds::kCivilianLooks : 1;
        for (int v = 1; v <= looks; ++v) {
            const int i = game::thirdpe::carcassIndex(k.tagFor(v));
            // The range is tested before the index is used, so a tag that thirdpe gives no index
            // within 0 to 11 is passed over.
            if (i >= 0 && i < kCarcasses && !out[static_cast<size_t>(i)].kind)
                out[static_cast<size_t>(i)] = {&k, v};
        }
    }
    return out;
}

MaterialPtr colour(Vec4 c) {
    return models::paletteMaterial(c);
}

// Position, size and angles are all relative to the parent, so a scaled parent also scales the
// piece and its offset.
Object* piece(Object* parent, const char* name, MeshPtr mesh, Vec4 c, Vec3 pos, Vec3 size,
              Vec3 euler = Vec3(0.f)) {
    Object* p = createObject(name, parent);
    p->transform().setLocalPosition(pos);
    p->transform().setLocalScale(size);
    p->transform().setLocalEulerAngles(euler);
    p->add<MeshRenderer>(std::move(mesh), colour(c));
    return p;
}

// A piece the map view leaves out: too small to read from above, or under a roof, deck or crown.
Object* offMap(Object* p) {
    // Works only on an object that already has a MeshRenderer, such as one that piece returns; the
    // pointer is used without a check.
    p->get<MeshRenderer>()->onMap = false;
    return p;
}

// Keeps x and z and replaces y with the field's height, so the height written in a path or spawn
// point has no effect.
Vec3 onGround(const Heightfield& field, Vec3 p) {
    return {p.x, field.heightAt(p.x, p.z), p.z};
}

// Yaw 0 looks along +z and 90 along +x, hence x before z in the atan2. From (0, 0, 0) to (3, 0, 3)
// it gives 45. The height difference is ignored, and two equal points give 0.
float yawTowards(Vec3 from, Vec3 to) {
    Vec3 d = to - from;
    return glm::degrees(std::atan2(d.x, d.z));
}

// Adds a further source on each call, so one object can carry several. With playOnAwake off the
// clip stays silent until a script plays it, and callers keep the address of the result for that
// script.
AudioSource& source(Object& o, const char* clip, bool loop, float volume) {
    AudioSource& s = o.add<AudioSource>();
    s.playOnAwake = false;
    s.loop = loop;
    s.volume = volume;
    s.setClip(ClipLibrary::find(clip));
    return s;
}

// Looks at direct children only and returns the first with the name. A null parent gives null,
// which lets callers nest two lookups and check just the final result.
Object* findChild(Object* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (Object* c : parent->children())
        if (c->name() == name) return c;
    return nullptr;
}

// ---- The player's crocodile.

void buildPlayer(const LandPlay& play, const LandScene& scene) {
    const level::Rig& rig = *scene.rig;
    Object* player = rig.player;
    // The rig must have put thirdpe on the player already: the sounds, carcasses, texts and slider
    // below are written into it without a check.
    auto* th = player->get<game::thirdpe>();

    auto& move = player->add<ThirdPersonController>();
    move.useSprintInput = false;  // sprint goes through the Run button (and its key), for stamina
    move.freeSprintSpeed = play.freeSprintSpeed;
    // The speed comes from thirdpe's own constant, so the controller and the script agree on what
    // walking is.
    move.walkingSpeed = game::thirdpe::kWalkingSpeed;
    move.terrain = play.swimField;
    Rigidbody& body = player->add<Rigidbody>();
    // Contacts cannot tip or spin the body; turning is left to the code that steers it.
    body.constraints = Rigidbody::kFreezeRotation;
    body.mass = 2.f;
    // The capsule lies along z, the way the crocodile faces. Its centre is raised by its own
    // radius, so its underside is level with the player's origin.
    player->add<CapsuleCollider>(play.playerBody, 2.4f, CapsuleCollider::Z).center = {0.f, play.playerBody,
                                                                                      0.2f};

    // Tag and layer belong to a whole object, so the presence needs a child of its own. On the
    // player itself, kPresence would stop the body from meeting the ground, because that layer
    // meets kSense alone.
    Object* presence = createObject("Presence", player);
    presence->setTag("Player");
    presence->setLayer(kPresence);
    presence->add<SphereCollider>(play.presenceRadius).isTrigger = true;

    // Steering is relative to the play camera's view (the scene's camera set-up follows and turns it).
    if (Object* cam = rig.playCamera) move.camera = cam;

    // Sounds: two walking layers, the swim.
    th->walk1 = &source(*player, "footsteps", true, 0.7f);
    // The same clip as walk1 at about a third of its volume, on a separate source so that the two
    // can be started and stopped independently.
    th->walk2 = &source(*player, "footsteps", true, 0.25f);
    th->swim1 = &source(*player, "swim", true, 0.8f);

    // Each rig: the jaws, the water stream, twelve carcasses held in the jaws.
    std::vector<ObjectRef>* bodies[] = {&th->DeadBodies1, &th->DeadBodies2, &th->DeadBodies3};
    // Worked out once and used for all three rigs, so a given index shows the same victim
    // whichever crocodile is being played.
    const std::array<Carcass, kCarcasses> carcasses = carcassLooks();
    // The index r ties three lists together: the rig's crocodile, its entry in Streams_ and its
    // DeadBodies list. They have to stay in the same order.
    for (size_t r = 0; r < 3; ++r) {
        Object* croc = rig.crocodiles[r];
        croc->setLayer(kJaws);
        auto& jaws = croc->add<SphereCollider>(play.jawsRadius);
        jaws.isTrigger = true;
        // The trigger's centre is also the base for the carcass position below, so moving the jaws
        // in the data moves the held victim with them.
        jaws.center = play.jaws;
        Object* stream = createObject("Stream", croc);
        piece(stream, "Wake", meshes::sphere(), {0.85f, 0.93f, 1.f, 1.f}, {0.f, 0.3f, -1.8f},
              {1.3f, 0.06f, 2.8f});
        piece(stream, "Foam", meshes::sphere(), {1.f, 1.f, 1.f, 1.f}, {0.f, 0.32f, 1.9f}, {1.f, 0.05f, 0.6f});
        stream->setActive(false);
        th->Streams_[r] = stream;
        // All twelve objects are made, even for an index without a victim, because the position in
        // the list is the carcass index. Leaving one out would shift every later one.
        for (int k = 0; k < kCarcasses; ++k) {
            Object* carcass = createObject("Carcass" + std::to_string(k + 1), croc);
            carcass->transform().setLocalPosition(play.jaws + Vec3(0.f, -0.05f, 0.1f));
            carcass->transform().setLocalEulerAngles({0.f, 90.f, 0.f});
            carcass->add<Animator>(play.carcass);
            if (const Carcass& c = carcasses[static_cast<size_t>(k)]; c.kind) {
                models::ModelOptions look;
                look.variant = c.variant;
                look.blobShadow = false;
                look.scale = c.kind->land->carcassScale;
                models::buildCreatureModel(Engine::current()->world(), c.kind->model, carcass, look);
            }
            carcass->setActive(false);
            bodies[r]->push_back(carcass);
        }
    }

    // What the first rig carries, for a store that names no crocodile yet (thirdpe picks by "MyPlayer").
    th->swim3 = th->Streams_[0];
    // Has to follow the loop above, which fills Streams_ and DeadBodies1; before it, this list
    // would still be empty.
    th->civls = th->DeadBodies1;

    // The HUD: remaining count and target, the stamina bar under the health bar.
    const level::Hud& hud = *scene.hud;
    // The counter and its texts are optional. Where one is not found, the matching field of
    // thirdpe is left as it was.
    if (Object* counter = hud.killCounter) {
        if (Object* t = findChild(findChild(counter, paths::kHudKillRemaining.name()),
                                  paths::kHudKillRemainingText.name()))
            th->valus = t->get<Text>();
        if (Object* t =
                findChild(findChild(counter, paths::kHudKillTarget.name()), paths::kHudKillTargetText.name()))
            th->Value2_ = t->get<Text>();
    }
    th->mainSlider = &level::buildStaminaBar(hud);
    th->mobile = scene.controls;

    // The buttons: Bite attacks with the shown rig, Run sprints while stamina lasts.
    Object* controls = &scene.controls->object();
    if (Object* attack = findChild(controls, "Attack"))
        if (auto* b = attack->get<TouchButton>()) {
            b->altKey = Key::GamepadA;  // the south button
            // The press goes to all three rigs because the shown one is not settled while the
            // scene is being built. Handlers are named by a string, so renaming the script or its
            // method means changing the text here too; the compiler will not notice a mismatch.
            for (Object* croc : rig.crocodiles)
                b->addPress(*croc, "crocanicontrol.AttackCroco");
        }
    if (Object* sprint = findChild(controls, "Sprint"))
        if (auto* b = sprint->get<TouchButton>()) {
            b->altKey = Key::GamepadB;  // the east button
            // Press and release are a pair: without the release handler, lifting the finger would
            // not end the sprint that the press began.
            b->addPress(*player, "ThirdPersonController.startSprint");
            b->addRelease(*player, "ThirdPersonController.stopSprint");
            th->kj = b;
        }
}

// ---- Victims and predators.

void addBody(Object& victim, const std::string& tag, float radius, float height) {
    // The volume is a child, so the victim keeps its own layer: kSense for a civilian, the default
    // for an animal that must stand on the ground. The tag comes from the kind's tagFor, the same
    // text carcassLooks turns into a carcass index, and this is what links a victim to the body
    // shown in the jaws.
    Object* volume = createObject("Body", &victim);
    volume->setTag(tag);
    volume->setLayer(kPrey);
    auto& c = volume->add<SphereCollider>(radius);
    c.isTrigger = true;
    c.center = {0.f, height, 0.f};
}

void civilian(const LandPlay& play, const kinds::Kind& kind, const level::RosterEntry& e, Vec3 spawn,
              int variant, Object* parent, const Heightfield& field) {
    // The markers hang under the group and not under the civilian, since as its children they
    // would move along with it and never be reached. The entry's path must hold at least four
    // points.
    Object* markers = createObject("Loop", parent);
    std::array<Object*, 4> points{};
    for (size_t k = 0; k < 4; ++k) {
        Object* m = createObject("Marker" + std::to_string(k + 1), markers);
        m->transform().setPosition(onGround(field, e.path[k]));
        m->setLayer(kMarker);
        m->add<SphereCollider>(play.markerRadius).isTrigger = true;
        points[k] = m;
    }
    Object* c = createObject("Civilian" + std::to_string(variant), parent);
    c->transform().setPosition(onGround(field, spawn));
    c->transform().setEulerAngles({0.f, yawTowards(spawn, e.path[0]), 0.f});
    // The sense sphere below sits on this layer, so it notices two things only: the crocodile's
    // presence and the loop's markers.
    c->setLayer(kSense);
    c->add<Animator>(play.controllers.at(kind.land->controller));
    NavAgent& agent = c->add<NavAgent>();
    agent.speed = e.speed;
    agent.radius = play.civilianAgentRadius;
    agent.acceleration = 12.f;
    // The agent and the route both start disabled, so the civilian stays at its spawn point until
    // the crocodile comes near.
    agent.setEnabled(false);
    auto& route = c->add<game::agent_script>();
    route.setEnabled(false);
    // The route script holds the same four markers under two numberings, one from 0 and one from
    // 1: target_2 and target3 are both the third marker. Change the two sets together.
    route.target_0 = points[0];
    route.target_1 = points[1];
    route.target_2 = points[2];
    route.target_3 = points[3];
    route.target1 = points[0];
    route.target2 = points[1];
    route.target3 = points[2];
    route.target4 = points[3];
    route.scream = &source(*c, "scream", false, 0.8f);
    c->add<game::hiphop>();
    c->add<SphereCollider>(play.civilianSense).isTrigger = true;
    c->add<MinimapMarker>(kind.marker.color, "dot", kind.marker.size);
    models::ModelOptions look;
    look.variant = variant;
    models::buildCreatureModel(Engine::current()->world(), kind.model, c, look);
    addBody(*c, kind.tagFor(variant), play.civilianBody, 0.9f);
}

// The length runs along the fence's own x, so the yaw passed in is the direction across it. The
// collider is the same for both looks, and is raised by half its height to stand on the ground
// point.
void fence(Object* parent, Vec3 at, float yaw, const LandPlay& play) {
    Object* f = createObject("Fence", parent);
    f->transform().setPosition(at);
    f->transform().setEulerAngles({0.f, yaw, 0.f});
    auto& box = f->add<BoxCollider>(Vec3(play.fenceLength, play.fenceHeight, 0.2f));
    box.center = {0.f, play.fenceHeight * 0.5f, 0.f};
    // The bamboo mesh is made to the fence's measurements, so it is placed at scale 1, unlike the
    // unit boxes below, which are stretched to size.
    if (play.env == game::state::kEnvJungle) {
        // In the Jungle the same fence is a row of bamboo canes lashed to two cross poles.
        offMap(piece(f, "Bamboo", jungle::bambooFenceMesh(play.fenceLength, play.fenceHeight), Vec4(1.f),
                     Vec3(0.f), Vec3(1.f)));
        return;
    }
    const Vec4 wood{0.55f, 0.38f, 0.2f, 1.f};
    // Posts stand at both ends and in the middle: for a length of 4 they are at x -2, 0 and 2. The
    // rails, at 35% and 80% of the height, stay on the map and show the fence there.
    for (float x : {-0.5f, 0.f, 0.5f})
        offMap(piece(f, "Post", meshes::box(), wood, {x * play.fenceLength, play.fenceHeight * 0.5f, 0.f},
                     {0.12f, play.fenceHeight, 0.12f}));
    for (float y : {0.35f, 0.8f})
        piece(f, "Rail", meshes::box(), wood, {0.f, y * play.fenceHeight, 0.f},
              {play.fenceLength, 0.09f, 0.06f});
}

void animal(const LandPlay& play, const kinds::Kind& kind, const level::RosterEntry& e, Vec3 spawn,
            Object* parent, const Heightfield& field) {
    const AnimalLook& look = play.animals.at(e.kind);
    // The lane: a fence just beyond each end, across the way the animal walks.
    const float yaw = yawTowards(e.path[0], e.path[1]);
    // The height is dropped to keep the direction level. The two path points must differ in x or
    // z, because a zero vector has no direction.
    const Vec3 dir = glm::normalize(Vec3(e.path[1].x - e.path[0].x, 0.f, e.path[1].z - e.path[0].z));
    // Half the animal's length plus a small gap. For a box 2 long the fence stands 1.3 past the
    // path's end. Its near face is then at 1.2 and the animal's nose at 1.0, so the animal can
    // reach the end of its lane with 0.2 to spare.
    const float reach = look.box.z * 0.5f + 0.3f;
    fence(parent, onGround(field, e.path[0] - dir * reach), yaw, play);
    fence(parent, onGround(field, e.path[1] + dir * reach), yaw, play);

    Object* a = createObject(e.kind, parent);
    // Starts slightly above the ground so the box does not begin inside it. Vertical movement is
    // not frozen, so the animal settles by itself.
    a->transform().setPosition(onGround(field, spawn) + Vec3(0.f, 0.05f, 0.f));
    a->transform().setEulerAngles({0.f, yaw, 0.f});
    // The animal walks by its own rule only: bumping into it turns it round but never pushes it off
    // its lane (the ground still carries it).
    Rigidbody& body = a->add<Rigidbody>();
    body.constraints = Rigidbody::kFreezeRotation | Rigidbody::kFreezePositionX | Rigidbody::kFreezePositionZ;
    body.mass = 3.f;
    auto& box = a->add<BoxCollider>(look.box);
    box.center = {0.f, look.box.y * 0.5f, 0.f};
    a->add<game::animalmov>().Y = a;
    a->add<Animator>(play.controllers.at(kind.land->controller));
    a->add<MinimapMarker>(kind.marker.color, "dot", kind.marker.size);
    models::buildCreatureModel(Engine::current()->world(), look.model, a);
    addBody(*a, kind.tagFor(), look.bodyRadius, look.box.y * 0.5f);
}

// Sets up the agent, the hunter script, the health bar and the model. Values that belong to the
// kind come from its look, while damage to the player and chase speed come from the roster entry,
// so each level can set its own. Unlike civilian and animal, it adds no kPrey volume for the jaws
// to find.
void predator(const LandPlay& play, const kinds::Kind& kind, const level::RosterEntry& e, Vec3 spawn,
              int levelNumber, Object* parent, const Heightfield& field) {
    const kinds::LandBuild& build = *kind.land;
    const PredatorLook& look = play.predators.at(e.kind);
    Object* p = createObject(build.objectName, parent);
    p->transform().setPosition(onGround(field, spawn));
    p->add<Animator>(play.controllers.at(build.controller));
    NavAgent& agent = p->add<NavAgent>();
    agent.speed = 0.f;
    agent.radius = look.agentRadius;
    agent.acceleration = 10.f;
    // The kind supplies its own hunter script. The rest is set through the shared LandPredator
    // base, so the lines below serve every kind.
    game::LandPredator* hunter = &build.hunter(*p);
    if (build.meetsWaterAndSand) p->add<SphereCollider>(0.5f).isTrigger = true;
    // Counts levels from zero, so x in a distance or delay is the value on level 1 and y the
    // change per level. A moving distance of (20, 1.5) gives 20 + 1.5 * 4 = 26 on level 5.
    const float l = static_cast<float>(levelNumber - 1);
    hunter->AttackingDistance_ = look.attackingDistance;
    hunter->MovingDistance_ = look.movingDistance.x + look.movingDistance.y * l;
    // The delay may shrink with the level but stops at 0.6. With (2, -0.2), level 10 would come to
    // 0.2 and gets 0.6 instead.
    hunter->DelayinAttack_ = std::max(0.6f, look.delayinAttack.x + look.delayinAttack.y * l);
    hunter->DamageAmount_ = look.damageAmount;
    hunter->DamageToPlayer_ = e.damage;
    hunter->chaseSpeed_ = e.speed;
    hunter->lookingSpeed_ = look.lookingSpeed;
    hunter->sourc_ = &source(*p, build.biteClip, false, 0.9f);
    // The order matters to whoever reads the list by index: the bite is first, the hit second.
    hunter->clips_ = {ClipLibrary::find(build.biteClip), ClipLibrary::find("hit")};
    Object* healthObject = createObject("Health", p);
    // The hunter and the HealthBarView share this one Image, and the view also holds the box that
    // stands for it in the world. It belongs to the predator, not to the HUD.
    hunter->health_ = &healthObject->add<Image>();
    Object* bar = piece(p, "HealthBar", meshes::box(), {0.9f, 0.12f, 0.1f, 1.f}, {0.f, build.barHeight, 0.f},
                        {1.2f, 0.12f, 0.12f});
    auto& view = p->add<HealthBarView>();
    view.health = hunter->health_;
    view.bar = bar;
    p->add<MinimapMarker>(kind.marker.color, "dot", kind.marker.size);
    models::ModelOptions options;
    if (kind.skin) options.skin = colour(*kind.skin);
    models::buildCreatureModel(Engine::current()->world(), look.model, p, options);
}

void buildRoster(const LandPlay& play, const LandScene& scene) {
    Object* root = scene.levelRoot;
    if (play.env != game::state::kEnvBeach) {
        // Levels count from 1 and the roots from 0. A level of 0 becomes -1, which turns into a
        // huge unsigned index, fails the size test and leaves the root null, so nothing is built.
        const size_t i = static_cast<size_t>(play.level - 1);
        root = i < scene.mineLevels.size() ? scene.mineLevels[i].get() : nullptr;
    }
    if (!root) return;
    Object* victims = createObject("Victims", root);
    Object* predators = createObject("Predators", root);
    // Counts civilians over the whole level and not per entry, so the looks keep rotating from one
    // entry to the next. With three looks, the first four civilians get 1, 2, 3, 1.
    int civilians = 0;
    for (const level::RosterEntry& e : play.roster) {
        const kinds::Kind* found = kinds::find(kinds::Habitat::Land, e.kind);
        if (!found || !found->land) continue;  // the level reader lets no other name through
        const kinds::Kind& kind = *found;
        for (int n = 0; n < e.count; ++n) {
            // Spawn points are reused in turn when the count exceeds them: five creatures on two
            // points use 0, 1, 0, 1, 0. An entry with a count above zero needs at least one point,
            // or the remainder would divide by zero.
            const Vec3 spawn = e.spawnPoints[static_cast<size_t>(n) % e.spawnPoints.size()];
            switch (kind.land->body) {
                case kinds::LandBuild::Body::Civilian:
                    civilian(play, kind, e, spawn, civilians++ % kinds::kCivilianLooks + 1, victims,
                             *play.swimField);
                    break;
                case kinds::LandBuild::Body::Predator:
                    predator(play, kind, e, spawn, play.level, predators, *play.swimField);
                    break;
                case kinds::LandBuild::Body::Animal:
                    animal(play, kind, e, spawn, victims, *play.swimField);
                    break;
            }
        }
    }
}

// ---- Scenery.

// Undergrowth smaller on screen than this (pixels of radius) is left out: far off it is a speck in
// the haze, and the Jungle has hundreds of ferns and bushes.
constexpr float kUndergrowthPixels = 16.f;

// The collider is 0.2 wider than the walls on every side. The door's centre is at z 2.01, just
// past the wall's face at 2, so the two surfaces do not flicker against each other.
void hut(Object* parent, const PlacedItem& item) {
    Object* h = createObject("Hut", parent);
    h->transform().setPosition(item.ground);
    h->transform().setEulerAngles({0.f, item.yaw, 0.f});
    h->add<BoxCollider>(Vec3(4.4f, 3.f, 4.4f)).center = {0.f, 1.5f, 0.f};
    piece(h, "Walls", meshes::box(), {0.85f, 0.7f, 0.45f, 1.f}, {0.f, 1.2f, 0.f}, {4.f, 2.4f, 4.f});
    piece(h, "Roof", meshes::cone(), {0.62f, 0.5f, 0.25f, 1.f}, {0.f, 2.4f, 0.f}, {6.f, 2.2f, 6.f});
    offMap(
        piece(h, "Door", meshes::box(), {0.35f, 0.22f, 0.12f, 1.f}, {0.f, 0.9f, 2.01f}, {1.f, 1.8f, 0.05f}));
}

void pier(Object* parent, const PlacedItem& item) {
    Object* p = createObject("Pier", parent);
    // The deck's height is fixed and ignores the ground, which falls away under the water. The
    // seven pairs of posts run from z -12 to 12 in steps of 4 and reach from the top of the deck
    // down to 2.5 below its centre.
    p->transform().setPosition({item.ground.x, 5.0f, item.ground.z});
    p->transform().setEulerAngles({0.f, item.yaw, 0.f});
    const Vec4 plank{0.6f, 0.45f, 0.28f, 1.f};
    piece(p, "Deck", meshes::box(), plank, {0.f, 0.f, 0.f}, {3.f, 0.2f, 26.f});
    for (int i = 0; i < 7; ++i)
        for (float x : {-1.4f, 1.4f})
            offMap(piece(p, "Post", meshes::cylinder(), {0.4f, 0.3f, 0.2f, 1.f}, {x, -1.2f, -12.f + i * 4.f},
                         {0.25f, 2.6f, 0.25f}));
    piece(p, "Hut", meshes::box(), {0.9f, 0.9f, 0.85f, 1.f}, {0.f, 1.f, -11.f}, {2.4f, 1.8f, 2.4f});
}

// The number i is the item's place in the whole scenery list, not among the umbrellas, so adding
// an item of another kind earlier in the list changes the colours that follow.
void umbrella(Object* parent, const PlacedItem& item, int i) {
    const Vec4 colours[] = {
        {0.95f, 0.2f, 0.2f, 1.f}, {0.2f, 0.5f, 0.95f, 1.f}, {1.f, 0.85f, 0.2f, 1.f}, {0.3f, 0.8f, 0.4f, 1.f}};
    Object* u = createObject("Umbrella", parent);
    u->transform().setPosition(item.ground);
    offMap(piece(u, "Pole", meshes::cylinder(), {0.95f, 0.95f, 0.95f, 1.f}, {0.f, 1.1f, 0.f},
                 {0.06f, 2.2f, 0.06f}));
    piece(u, "Canopy", meshes::cone(), colours[i % 4], {0.f, 2.1f, 0.f}, {2.4f, 0.6f, 2.4f});
}

void towel(Object* parent, const PlacedItem& item, int i) {
    const Vec4 colours[] = {{0.95f, 0.4f, 0.6f, 1.f}, {0.3f, 0.7f, 0.95f, 1.f}, {1.f, 0.95f, 0.4f, 1.f}};
    // The item's world position is used as a local one, which holds as long as the scenery group
    // and its root stay unmoved, unturned and unscaled.
    offMap(piece(parent, "Towel", meshes::box(), colours[i % 3], item.ground + Vec3(0.f, 0.03f, 0.f),
                 {0.9f, 0.03f, 1.8f}, {0.f, item.yaw, 0.f}));
}

void rock(Object* parent, const PlacedItem& item) {
    Object* r = createObject("Rock", parent);
    r->transform().setPosition(item.ground);
    r->transform().setEulerAngles({0.f, item.yaw, 0.f});
    // The radius is half the stone's widest side, 2.2, times the scale. The scale goes into the
    // sizes and not onto the object, so the small height offsets stay the same for a rock of any
    // size.
    r->add<SphereCollider>(1.1f * item.scale).center = {0.f, 0.4f, 0.f};
    piece(r, "Stone", meshes::sphere(), {0.5f, 0.5f, 0.48f, 1.f}, {0.f, 0.3f, 0.f},
          Vec3(2.2f, 1.3f, 1.8f) * item.scale);
}

void barn(Object* parent, const PlacedItem& item) {
    Object* b = createObject("Barn", parent);
    b->transform().setPosition(item.ground);
    b->transform().setEulerAngles({0.f, item.yaw, 0.f});
    b->add<BoxCollider>(Vec3(10.f, 5.f, 7.f)).center = {0.f, 2.5f, 0.f};
    piece(b, "Walls", meshes::box(), {0.7f, 0.16f, 0.12f, 1.f}, {0.f, 2.f, 0.f}, {10.f, 4.f, 7.f});
    piece(b, "Roof", meshes::box(), {0.3f, 0.28f, 0.28f, 1.f}, {0.f, 4.4f, 0.f}, {10.6f, 0.8f, 7.6f});
    offMap(
        piece(b, "Door", meshes::box(), {0.95f, 0.95f, 0.9f, 1.f}, {0.f, 1.4f, 3.52f}, {3.f, 2.8f, 0.05f}));
}

void haystack(Object* parent, const PlacedItem& item) {
    Object* h = createObject("Haystack", parent);
    h->transform().setPosition(item.ground);
    h->add<SphereCollider>(1.f * item.scale).center = {0.f, 0.8f, 0.f};
    piece(h, "Hay", meshes::sphere(), {0.92f, 0.8f, 0.35f, 1.f}, {0.f, 0.7f, 0.f},
          Vec3(2.f, 1.6f, 2.f) * item.scale);
}

// Here the scale is on the object, so the offsets between trunk, crown and top grow together. At
// scale 1 the trunk ends at 3.2 and the crown begins at 2.7, which hides the joint.
void broadleaf(Object* parent, const PlacedItem& item) {
    Object* t = createObject("Broadleaf", parent);
    t->transform().setPosition(item.ground);
    t->transform().setLocalScale(Vec3(item.scale));
    t->add<CapsuleCollider>(0.4f, 4.f).center = {0.f, 2.f, 0.f};
    offMap(piece(t, "Trunk", meshes::cylinder(), {0.45f, 0.32f, 0.2f, 1.f}, {0.f, 1.6f, 0.f},
                 {0.5f, 3.2f, 0.5f}));
    piece(t, "Crown", meshes::sphere(), {0.28f, 0.55f, 0.2f, 1.f}, {0.f, 4.4f, 0.f}, {4.2f, 3.4f, 4.2f});
    piece(t, "Top", meshes::sphere(), {0.34f, 0.62f, 0.24f, 1.f}, {0.5f, 5.6f, 0.3f}, {2.6f, 2.2f, 2.6f});
}

// A rainforest giant under its layered canopy and lianas, and ferns close to the ground (see
// jungle_models.h): one merged mesh each.
void jungleTree(Object* parent, const PlacedItem& item, int i) {
    Object* t = createObject("JungleTree", parent);
    t->transform().setPosition(item.ground);
    t->transform().setEulerAngles({0.f, item.yaw, 0.f});
    t->transform().setLocalScale(Vec3(item.scale));
    t->add<CapsuleCollider>(0.5f, 8.f).center = {0.f, 4.f, 0.f};
    // The colours are in the mesh's vertices, so the material is plain white.
    t->add<MeshRenderer>(jungle::treeMesh(i), colour(Vec4(1.f)));
}

void fern(Object* parent, const PlacedItem& item, int i) {
    Object* f = createObject("Fern", parent);
    f->transform().setPosition(item.ground);
    f->transform().setEulerAngles({0.f, item.yaw, 0.f});
    f->transform().setLocalScale(Vec3(item.scale));
    // No collider: ferns, like the bushes below, can be walked through.
    auto& look = f->add<MeshRenderer>(jungle::fernMesh(i), colour(Vec4(1.f)));
    look.onMap = false;
    look.detailPixels = kUndergrowthPixels;
}

// A mud pool: dark wet earth with a glossy brown puddle in it.
void mudPool(Object* parent, const PlacedItem& item) {
    Object* m = createObject("MudPool", parent);
    // Lifted so that the flat disc is not lost in the terrain. The puddle sits another 0.02 higher
    // for the same reason, over the mud.
    m->transform().setPosition(item.ground + Vec3(0.f, 0.16f, 0.f));
    m->transform().setEulerAngles({0.f, item.yaw, 0.f});
    const float s = item.scale;
    piece(m, "Mud", meshes::disc(), {0.28f, 0.2f, 0.12f, 1.f}, Vec3(0.f), Vec3(7.f * s, 1.f, 4.5f * s));
    piece(m, "Puddle", meshes::disc(), {0.36f, 0.27f, 0.15f, 1.f}, {0.4f, 0.02f, 0.2f},
          Vec3(4.4f * s, 1.f, 2.6f * s));
}

void bush(Object* parent, const PlacedItem& item, int i) {
    Object* b = createObject("Bush", parent);
    b->transform().setPosition(item.ground);
    b->transform().setEulerAngles({0.f, item.yaw, 0.f});
    b->transform().setLocalScale(Vec3(item.scale));
    b->add<MeshRenderer>(jungle::bushMesh(i), colour(Vec4(1.f))).detailPixels = kUndergrowthPixels;
}

void savanna(Object* parent, const PlacedItem& item, const Heightfield& field) {
    Object* s = createObject("Savanna", parent);
    s->transform().setPosition(item.ground + Vec3(0.f, 0.18f, 0.f));
    piece(s, "Grass", meshes::quad(), {0.3f, 0.31f, 0.14f, 1.f}, Vec3(0.f), {item.size.x, 1.f, item.size.y});
    // A few flat-topped acacias in the clearing.
    for (int i = 0; i < 4; ++i) {
        // Spreads the four trees evenly along x and alternates them in z. For a clearing of 40 by
        // 20 they stand at x -15, -5, 5 and 15 and at z -6, 6, -6 and 6 from its centre.
        Vec3 at{(i - 1.5f) * item.size.x * 0.25f, 0.f, (i % 2 ? 0.3f : -0.3f) * item.size.y};
        Vec3 world = item.ground + at;
        Object* a = createObject("Acacia", s);
        // Each tree takes the height of the field under it and not that of the grass, which is one
        // flat sheet, so its trunk meets the real ground.
        a->transform().setPosition({world.x, field.heightAt(world.x, world.z), world.z});
        a->add<MeshRenderer>(jungle::acaciaMesh(), colour(Vec4(1.f)));
    }
}

// A flat ground cover over an area (the Beach's dry and wet sand), just above the terrain, in one
// colour: a texture on it (ripples were tried) costs a software rasteriser about 3 ms a frame on the
// Beach, where the sand fills most of the screen.
void groundCover(Object* parent, const PlacedItem& item, Vec4 c, float lift) {
    // The lift sets the order where covers overlap: dry sand uses 0.14 and wet sand 0.16, so the
    // wet strip shows on top.
    piece(parent, "Ground", meshes::quad(), c, item.ground + Vec3(0.f, lift, 0.f),
          {item.size.x, 1.f, item.size.y}, {0.f, item.yaw, 0.f});
}

// Surf: a band of foam on the water along the shore (the item's width across it).
void surf(Object* parent, const PlacedItem& item, float waterLevel) {
    // The foam gets a material of its own and not one from colour(), so the transparent flag set
    // below stays with the surf.
    MaterialPtr foam = makeMaterial("Foam", {0.96f, 0.98f, 1.f, 0.7f});
    foam->transparent = true;
    Object* s = createObject("Surf", parent);
    // The height follows the water level and not the item's ground, which may lie well below the
    // surface here.
    s->transform().setPosition({item.ground.x, waterLevel + 0.04f, item.ground.z});
    s->transform().setEulerAngles({0.f, item.yaw, 0.f});
    s->transform().setLocalScale({item.size.x, 1.f, item.size.y});
    s->add<MeshRenderer>(meshes::quad(), foam).onMap = false;
}

// Forest and Jungle items share the forest root. The group becomes a child of it, so the scenery
// is shown and hidden together with its environment.
void buildScenery(const LandPlay& play, const LandScene& scene) {
    Object* root = play.env == game::state::kEnvBeach ? scene.beach : scene.forest;
    if (!root) return;
    Object* group = createObject("LandScenery", root);
    int i = 0;
    for (const PlacedItem& item : play.scenery) {
        // Raised before use, so the first item is number 1. The same count picks colours and mesh
        // variants, and it runs on past the number of variants.
        ++i;
        // A kind that matches no branch builds nothing and reports nothing, so a new kind needs a
        // branch here. Palms are sunk by 0.1 to hide the foot of the trunk on a slope, and drawn
        // at 1.3 times the item's scale.
        if (item.kind == "hut")
            hut(group, item);
        else if (item.kind == "pier")
            pier(group, item);
        else if (item.kind == "umbrellas")
            umbrella(group, item, i);
        else if (item.kind == "towels")
            towel(group, item, i);
        else if (item.kind == "rocks")
            rock(group, item);
        else if (item.kind == "barn")
            barn(group, item);
        else if (item.kind == "haystacks")
            haystack(group, item);
        else if (item.kind == "broadleaf")
            broadleaf(group, item);
        else if (item.kind == "jungleTree")
            jungleTree(group, item, i);
        else if (item.kind == "bushes")
            bush(group, item, i);
        else if (item.kind == "savanna")
            savanna(group, item, *play.swimField);
        else if (item.kind == "sandGround")
            groundCover(group, item, {0.84f, 0.74f, 0.54f, 1.f}, 0.14f);
        else if (item.kind == "wetSand")
            groundCover(group, item, {0.62f, 0.52f, 0.38f, 1.f}, 0.16f);
        else if (item.kind == "surf")
            surf(group, item, play.waterLevel);
        else if (item.kind == "ferns")
            fern(group, item, i);
        else if (item.kind == "mudPools")
            mudPool(group, item);
        else if (item.kind == "palms")
            scenery::tree("palm", item.ground - Vec3(0.f, 0.1f, 0.f), item.scale * 1.3f, group);
    }
}

}  // namespace

// The sounds come first because the player and the creatures look up their clips by name while
// they are built. The player is always built, even when no environment is being played.
void buildLandPlay(const LandPlay& play, const LandScene& scene) {
    addLandSounds();
    setUpLayers();
    if (scene.terrain && play.swimField) {
        // The floor hangs under the terrain, so it is switched on and off with it. The tag's
        // spelling matches the name land_level_scene.cpp gives for the terrain; keep the two the
        // same.
        Object* floor = createObject("SwimFloor", scene.terrain);
        floor->setTag("terrian1");
        floor->add<TerrainCollider>(play.swimField);
    }
    buildPlayer(play, scene);
    // An environment of 0 means that none is being played, so there is no scenery or roster to
    // build.
    if (play.env == 0) return;
    buildScenery(play, scene);
    buildRoster(play, scene);
}

}  // namespace content::land
