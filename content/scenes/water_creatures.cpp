/*
 * Builds the sea creatures from their rows in the kinds table, which give the tag, marker,
 * collider radius, animator controller, model scale and a behave function. Both builders put the
 * parts on first and call behave last, with the finished object and its animator. The health bars
 * share a count in the Context, so one Context must serve a whole level for its bars to stack. The
 * state graph for the player's swimming rigs is also made here, apart from the table.
 */
#include "content/scenes/water_creatures.h"

#include <string>

#include "content/models/creature_models.h"
#include "content/scenes/creature_kinds.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/kits/minimap/minimap_marker.h"
#include "engine/kits/path_follower/path_follower.h"
#include "engine/kits/path_follower/waypoint_path.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace content::water {

using namespace engine;
namespace {

Object& model(Object& parent, const kinds::Kind& k, int variant, float scale) {
    models::ModelOptions look;
    look.variant = variant;
    look.blobShadow = false;
    look.scale = scale;
    // Without a skin in the row, the options keep their default one.
    if (k.skin) look.skin = models::paletteMaterial(*k.skin);
    return models::buildCreatureModel(Engine::current()->world(), k.model, &parent, look);
}

// Sets no route: buildCreature() links one afterwards, while a fish made from the prefab leaves
// here without one.
PathFollower& follower(Object& o, float speed) {
    PathFollower& f = o.add<PathFollower>();
    f.moveSpeed = speed;
    f.turnSpeed = 180.f;
    return f;
}

const kinds::Kind& fishKind() {
    // Looked up once and kept. The result is dereferenced at once, so the table must keep its
    // "fish" row under Water.
    static const kinds::Kind& fish = *kinds::find(kinds::Habitat::Water, "fish");
    return fish;
}

}  // namespace

Image* healthBar(Context& ctx, const char* caption) {
    // Callers must be ready for null; the count of bars is then left as it was.
    if (!ctx.healthBars) return nullptr;
    Object* bar = createObject(std::string(caption) + "Health", ctx.healthBars);
    // A column of their own left of the map (which takes the right 18% of the screen), under the
    // round buttons' row.
    bar->add<UiRect>().pin({0.82f, 1.f}, {-130.f, -229.f - 40.f * ctx.bars}, {240.f, 34.f});
    Image& back = bar->add<Image>();
    back.color = {0.f, 0.f, 0.f, 0.5f};
    back.cornerRadius = 8.f;
    back.raycastTarget = false;
    Object* fill = createObject("Fill", bar);
    // The fill spans 180 of the bar's 240 units, shifted 25 to the right: that leaves 55 on the
    // left for the caption and 5 on the right.
    fill->add<UiRect>().pin({0.5f, 0.5f}, {25.f, 0.f}, {180.f, 22.f});
    Image& health = fill->add<Image>();
    health.color = {0.9f, 0.2f, 0.15f, 1.f};
    health.fillMethod = Image::FillMethod::Horizontal;
    health.raycastTarget = false;
    Object* label = createObject("Label", bar);
    label->add<UiRect>().pin({0.f, 0.5f}, {30.f, 0.f}, {60.f, 30.f});
    Text& t = label->add<Text>();
    t.text = caption;
    t.fontSize = 15.f;  // "Dolphin" fits beside the bar
    // Moves the next bar 40 units down: the first is at -229, the second at -269. The bars are 34
    // high, so 6 remain between them.
    ++ctx.bars;
    return &health;
}

std::shared_ptr<const AnimatorController> swimRigController() {
    using C = AnimatorCondition;
    auto c = std::make_shared<AnimatorController>("SwimmingCrocodile");
    // Names are matched exactly, capitals included: "SwimDeath" is the trigger and "swimDeath" the
    // state, while "swim" is a state and a bool and "Swim" a trigger.
    for (const char* t : {"LeftSwim", "RightSwim", "Swim", "UpSwim", "DownSwim", "BackFromUp", "BackFromDown",
                          "SwimBite", "TornBite", "SwimDeath", "Attack"})
        c->addTrigger(t);
    c->addFloat("Blend").addBool("swim").addBool("bite").addBool("death").addBool("wonkr");
    c->addState("swim", 1.2f, true);
    // Turns, climbs and dives: a short turn-in, then held until released.
    const char* holds[4][4] = {{"LeftTurn", "LeftStay", "LeftSwim", "Swim"},
                               {"RightTurn", "RightStay", "RightSwim", "Swim"},
                               {"Up", "UpStay", "UpSwim", "BackFromUp"},
                               {"Down", "DownStay", "DownSwim", "BackFromDown"}};
    // Each row holds the turn-in state, the held state, the trigger that starts them and the one
    // that releases them. "UpSwim" leads from swim to Up, which runs out into UpStay, and
    // "BackFromUp" leads back to swim. No row leads straight into another, so a change of
    // direction passes through swim.
    for (auto& h : holds) {
        c->addState(h[0], 0.4f);
        c->addState(std::string(h[1]) + "", 1.2f, true);
        c->addTransition("swim", h[0], {C::trigger(h[2])});
        c->addExitTransition(h[0], h[1], 1.f);
        // Released from the turn-in as well, so a press shorter than the turn-in still returns to
        // swim.
        c->addTransition(h[0], "swim", {C::trigger(h[3])});
        c->addTransition(h[1], "swim", {C::trigger(h[3])});
    }
    c->addState("SwimAttack", 0.5f);
    // From any state, so a bite can cut a turn short. It ends in swim, and a turn that was still
    // held needs its trigger again.
    c->addAnyStateTransition("SwimAttack", {C::trigger("SwimBite")});
    c->addExitTransition("SwimAttack", "swim", 1.f);
    // The meal: bites until the crocodile swims on.
    c->addState("TornBite", 0.6f, true);
    c->addAnyStateTransition("TornBite", {C::trigger("TornBite")});
    c->addTransition("TornBite", "swim", {C::trigger("Swim")});
    c->addState("swimDeath", 2.f);
    c->addAnyStateTransition("swimDeath", {C::trigger("SwimDeath")});
    // Like swimDeath, this state has no transition of its own back to swim.
    c->addState("won", 1.2f, true);
    c->addAnyStateTransition("won", {C::isTrue("wonkr")});
    c->finalize("swimming crocodile");
    return c;
}

Prefab fishPrefab(int variant, float speed, float runningDistance) {
    // The recipe runs when the prefab is placed, long after this call may have returned, so it
    // captures its values by copy.
    return {"Fish", [variant, speed, runningDistance](Object& root) {
                const kinds::Kind& k = fishKind();
                const kinds::WaterBuild& w = *k.water;
                root.setTag(std::string(k.tag));
                root.add<SphereCollider>(w.bodyRadius).isTrigger = true;
                follower(root, speed);
                root.add<MinimapMarker>(k.marker.color, "dot", k.marker.size);
                Object* body = createObject("Model", &root);
                Animator& anim = body->add<Animator>(w.controller());
                model(*body, k, variant, w.modelScale);
                Creature fish;
                fish.kind = &k;
                fish.variant = variant;
                fish.speed = speed;
                fish.runningDistance = runningDistance;
                // Without a UI object, healthBar() gives null for this context. It and the
                // creature above end with the recipe, so behave must copy whatever it keeps.
                Context none;
                w.behave(root, anim, fish, none);
            }};
}

Object* buildCreature(const Creature& c, Object& manager, Context& ctx) {
    const kinds::Kind& k = *c.kind;
    const kinds::WaterBuild& w = *k.water;
    const std::string tag(k.tag);
    Object* o = createObject(tag, &manager);
    o->setTag(tag);
    // Prey starts on its route's first point; predators, and prey with an empty route, start at
    // the given position.
    o->transform().setPosition(!k.predator && !c.path.empty() ? c.path.front() : c.position);
    o->add<MinimapMarker>(k.marker.color, "dot", k.marker.size);

    // Prey swims a route; predators hunt from where they start.
    if (!k.predator) {
        // The route hangs under the manager, beside the creature: as its child it would be carried
        // along with the swimmer.
        Object* route = createObject(tag + "Path", &manager);
        auto& path = route->add<WaypointPath>(c.path);
        follower(*o, c.speed).path = &path;
    }
    // The row decides whether the animator sits on the creature itself or on a child; the model
    // always goes under the object that has the animator.
    Object* animated = w.animatorOnModel ? createObject("Model", o) : o;
    Animator& anim = animated->add<Animator>(w.controller());
    model(*animated, k, c.variant, w.modelScale);
    // Whales and predators are fought, not swallowed: a larger body in reach of the bite.
    o->add<SphereCollider>(w.bodyRadius).isTrigger = true;
    w.behave(*o, anim, c, ctx);
    return o;
}

}  // namespace content::water
