/*
 * Assembles the animals and divers of the water level, each from a tagged object, a trigger
 * sphere, a minimap marker, an animator, a model and an AI component. The animation controllers
 * are built first and shared, and the AI gets a pointer to the creature's own animator. Prey also
 * gets a route to follow, while sharks and crocodiles get the director, the blood effect and a
 * health bar from the context. The context's bar count carries over from one creature to the next,
 * so that the bars stack. The controller for the swimming crocodile rig is built here as well, for
 * use elsewhere.
 */
#include "content/scenes/water_creatures.h"

#include <string>

#include "content/models/creature_models.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/engine.h"
#include "engine/kits/minimap/minimap_marker.h"
#include "engine/kits/path_follower/path_follower.h"
#include "engine/kits/path_follower/waypoint_path.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/contracts/level_director.h"
#include "game/levels/water/water_predators.h"
#include "game/levels/water/water_prey.h"

namespace content::water {

using namespace engine;
using C = AnimatorCondition;

namespace {

// Starts a controller that is still open to changes. The callers add states and transitions, call
// finalize, and hand it out as const, so a shared controller is not altered afterwards.
std::shared_ptr<AnimatorController> controller(const char* name,
                                               std::initializer_list<const char*> triggers) {
    auto c = std::make_shared<AnimatorController>(name);
    for (const char* t : triggers)
        c->addTrigger(t);
    return c;
}

// Swim and flee: "Swim" is the default, "Run" the flight; "Death" ends it.
std::shared_ptr<const AnimatorController> swimmerController(const char* name, bool dies) {
    // "Death" is declared even when dies is false, so the trigger exists for every swimmer, but
    // without the state and transition below it moves nothing.
    auto c = controller(name, {"Run", "Swim", "Death"});
    c->addState("Swim", 1.f, true);
    c->addState("Run", 0.5f, true);
    c->addTransition("Swim", "Run", {C::trigger("Run")});
    c->addTransition("Run", "Swim", {C::trigger("Swim")});
    if (dies) {
        c->addState("Death", 2.f);
        c->addAnyStateTransition("Death", {C::trigger("Death")});
    }
    c->finalize(name);
    return c;
}

std::shared_ptr<const AnimatorController> frogController() {
    auto c = controller("Frog", {"Swim", "Idle"});
    c->addState("FrogSwim", 0.8f, true);
    c->addState("Idle", 1.5f, true);
    // Trigger and state names differ here: "Swim" leads to the state "FrogSwim". Each transition
    // starts from one state, so "Swim" has an effect only while the frog is idle.
    c->addTransition("Idle", "FrogSwim", {C::trigger("Swim")});
    c->addTransition("FrogSwim", "Idle", {C::trigger("Idle")});
    c->finalize("frog");
    return c;
}

std::shared_ptr<const AnimatorController> diverController() {
    auto c = controller("Diver", {"DiverSwimming", "DiverIdle"});
    c->addState("DiverIdle", 2.f, true);
    c->addState("DiverSwimming", 1.2f, true);
    // Both transitions start from any state, so the diver can be sent to either animation without
    // regard to the current one.
    c->addAnyStateTransition("DiverSwimming", {C::trigger("DiverSwimming")});
    c->addAnyStateTransition("DiverIdle", {C::trigger("DiverIdle")});
    c->finalize("diver");
    return c;
}

// A shark shows its anger before it bites; a hostile crocodile bites at once.
std::shared_ptr<const AnimatorController> hunterController(bool shark) {
    // The crocodile's state is "swim" in lower case, while the trigger is "Swim" for both animals.
    // The transitions below therefore use this variable instead of a fixed name.
    const char* swim = shark ? "Swim" : "swim";
    auto c = controller(shark ? "Shark" : "HostileCrocodile", {"Anger", "Attack", "Swim", "Death"});
    c->addState(swim, 1.f, true);
    if (shark) {
        c->addState("Anger", 0.8f);
        c->addTransition(swim, "Anger", {C::trigger("Anger")});
        // Anger passes into Hunt without a trigger. Hunt itself is added only on the next line, as
        // a target is given by name.
        c->addExitTransition("Anger", "Hunt", 1.f);
        c->addState("Hunt", 0.6f, true);
        // Hunt is the shark's chase loop: "Swim" calms it back to swimming, "Attack" starts a
        // bite, and the bite returns to Hunt. Anger is thus shown once per chase and not before
        // each bite.
        c->addTransition("Hunt", swim, {C::trigger("Swim")});
        c->addTransition("Hunt", "Attack", {C::trigger("Attack")});
    }
    c->addState("Attack", 0.5f);
    c->addTransition(swim, "Attack", {C::trigger("Attack")});
    // After a bite the shark goes on hunting, even when the bite began from plain swimming. The
    // crocodile has no Hunt state and goes back to swimming.
    c->addExitTransition("Attack", shark ? "Hunt" : swim, 1.f);
    c->addState("Death", 2.5f);
    c->addAnyStateTransition("Death", {C::trigger("Death")});
    c->finalize(shark ? "shark" : "crocodile");
    return c;
}

// One controller per kind of animation, shared by all creatures that use it. Of the swimmers only
// the whale's has a death, and the dolphin borrows that one.
struct Controllers {
    std::shared_ptr<const AnimatorController> fish = swimmerController("Fish", false);
    std::shared_ptr<const AnimatorController> turtle = swimmerController("Turtle", false);
    std::shared_ptr<const AnimatorController> jelly = swimmerController("JellyFish", false);
    std::shared_ptr<const AnimatorController> whale = swimmerController("Whale", true);
    std::shared_ptr<const AnimatorController> frog = frogController();
    std::shared_ptr<const AnimatorController> diver = diverController();
    std::shared_ptr<const AnimatorController> shark = hunterController(true);
    std::shared_ptr<const AnimatorController> crocodile = hunterController(false);
};
const Controllers& controllers() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const Controllers c;
    return c;
}

Vec4 markerColor(Kind k) {
    switch (k) {
        case Kind::Shark:
        case Kind::Crocodile:
            return {1.f, 0.2f, 0.15f, 1.f};
        case Kind::Whale:
        case Kind::Dolphin:
            return {0.3f, 0.6f, 1.f, 1.f};
        case Kind::Diver:
            return {1.f, 0.85f, 0.1f, 1.f};
        // The remaining kinds, fish, frog, turtle and jellyfish, share one green.
        default:
            return {0.3f, 1.f, 0.4f, 1.f};
    }
}

models::CreatureKind modelOf(Kind k) {
    switch (k) {
        case Kind::Fish:
            return models::CreatureKind::Fish;
        case Kind::Diver:
            return models::CreatureKind::Diver;
        case Kind::Frog:
            return models::CreatureKind::Frog;
        case Kind::Turtle:
            return models::CreatureKind::Turtle;
        case Kind::JellyFish:
            return models::CreatureKind::JellyFish;
        case Kind::Whale:
            return models::CreatureKind::Whale;
        case Kind::Dolphin:
            return models::CreatureKind::Dolphin;
        case Kind::Shark:
            return models::CreatureKind::Shark;
        case Kind::Crocodile:
            return models::CreatureKind::Crocodile3;
    }
    // Reached only by a value outside the enumeration. The switch has no default, which lets a
    // compiler warn when a new kind is left out.
    return models::CreatureKind::Fish;
}

// A hostile crocodile wears a dark, reddish skin, unlike any the player can buy.
MaterialPtr hostileSkin() {
    // Created once, so all hostile crocodiles share this material.
    static MaterialPtr skin = models::paletteMaterial({0.35f, 0.2f, 0.15f, 1.f});
    return skin;
}

Object& model(Object& parent, Kind k, int variant, float scale = 1.f) {
    models::ModelOptions look;
    look.variant = variant;
    look.blobShadow = false;
    look.scale = scale;
    // Only the crocodile overrides the skin; the other kinds keep what the model builder gives
    // them for their variant.
    if (k == Kind::Crocodile) look.skin = hostileSkin();
    // Needs a running engine, since the current engine is dereferenced without a check.
    return models::buildCreatureModel(Engine::current()->world(), modelOf(k), &parent, look);
}

// Sets speeds but no path. The reference is returned so that the caller can attach one, as
// buildCreature does.
PathFollower& follower(Object& o, float speed) {
    PathFollower& f = o.add<PathFollower>();
    f.moveSpeed = speed;
    f.turnSpeed = 180.f;
    return f;
}

// A health bar for a whale, shark or crocodile in the level's own canvas, stacked on the right.
Image* healthBar(Context& ctx, const char* caption) {
    // Without a canvas there is no bar: the result is null, the AI's health_ is then null too, and
    // no slot is used up.
    if (!ctx.healthBars) return nullptr;
    Object* bar = createObject(std::string(caption) + "Health", ctx.healthBars);
    // Each bar sits 44 units below the one before: the offsets are -200, -244, -288 and so on. At
    // a height of 34 this leaves a gap of 10.
    bar->add<UiRect>().pin({1.f, 1.f}, {-150.f, -200.f - 44.f * ctx.bars}, {240.f, 34.f});
    Image& back = bar->add<Image>();
    back.color = {0.f, 0.f, 0.f, 0.5f};
    back.cornerRadius = 8.f;
    back.raycastTarget = false;
    Object* fill = createObject("Fill", bar);
    fill->add<UiRect>().pin({0.5f, 0.5f}, {25.f, 0.f}, {180.f, 22.f});
    Image& health = fill->add<Image>();
    health.color = {0.9f, 0.2f, 0.15f, 1.f};
    // Only the fill image is handed back, so its filled share can follow the health while the
    // backing and the label stay as they are.
    health.fillMethod = Image::FillMethod::Horizontal;
    health.raycastTarget = false;
    Object* label = createObject("Label", bar);
    label->add<UiRect>().pin({0.f, 0.5f}, {30.f, 0.f}, {60.f, 30.f});
    Text& t = label->add<Text>();
    t.text = caption;
    t.fontSize = 18.f;
    // Counted only after a bar was really made. Nothing here lowers the count, so a slot is not
    // given out again when its creature is gone.
    ++ctx.bars;
    return &health;
}

// The text serves as the tag and the object name, and starts the name of the route object, so
// changing one changes all three.
const char* tagOf(Kind k) {
    switch (k) {
        case Kind::Fish:
            return "Fish";
        case Kind::Diver:
            return "Diver";
        case Kind::Frog:
            return "Frog";
        case Kind::Turtle:
            return "Turtle";
        case Kind::JellyFish:
            return "JellyFish";
        case Kind::Whale:
            return "Whale";
        case Kind::Dolphin:
            return "Dolphin";
        case Kind::Shark:
            return "Shark";
        case Kind::Crocodile:
            return "Crocodile";
    }
    return "";
}

}  // namespace

std::shared_ptr<const AnimatorController> swimRigController() {
    auto c =
        controller("SwimmingCrocodile", {"LeftSwim", "RightSwim", "Swim", "UpSwim", "DownSwim", "BackFromUp",
                                         "BackFromDown", "SwimBite", "TornBite", "SwimDeath", "Attack"});
    c->addFloat("Blend").addBool("swim").addBool("bite").addBool("death").addBool("wonkr");
    c->addState("swim", 1.2f, true);
    // Turns, climbs and dives: a short turn-in, then held until released.
    const char* holds[4][4] = {{"LeftTurn", "LeftStay", "LeftSwim", "Swim"},
                               {"RightTurn", "RightStay", "RightSwim", "Swim"},
                               {"Up", "UpStay", "UpSwim", "BackFromUp"},
                               {"Down", "DownStay", "DownSwim", "BackFromDown"}};
    for (auto& h : holds) {
        c->addState(h[0], 0.4f);
        c->addState(std::string(h[1]) + "", 1.2f, true);
        // A turn can start only from swim, so going from left to right passes through a release
        // first.
        c->addTransition("swim", h[0], {C::trigger(h[2])});
        c->addExitTransition(h[0], h[1], 1.f);
        // The release must also work during the short turn-in. Without this line a quick tap would
        // be ignored until the held state was reached.
        c->addTransition(h[0], "swim", {C::trigger(h[3])});
        c->addTransition(h[1], "swim", {C::trigger(h[3])});
    }
    c->addState("SwimAttack", 0.5f);
    c->addAnyStateTransition("SwimAttack", {C::trigger("SwimBite")});
    // A bite may interrupt a turn or a dive, but it ends in plain swimming, so the held pose does
    // not come back by itself.
    c->addExitTransition("SwimAttack", "swim", 1.f);
    // The meal: bites until the crocodile swims on.
    c->addState("TornBite", 0.6f, true);
    c->addAnyStateTransition("TornBite", {C::trigger("TornBite")});
    // The meal loops and has no timed exit, so the "Swim" trigger is its regular way out.
    c->addTransition("TornBite", "swim", {C::trigger("Swim")});
    // The state "swimDeath" and the trigger "SwimDeath" differ only in the case of the first
    // letter. The state gets no exit of its own, so the pose is not left by time.
    c->addState("swimDeath", 2.f);
    c->addAnyStateTransition("swimDeath", {C::trigger("SwimDeath")});
    c->addState("won", 1.2f, true);
    // Tests a bool where the other transitions here use triggers, so the condition holds for as
    // long as the flag is set.
    c->addAnyStateTransition("won", {C::isTrue("wonkr")});
    c->finalize("swimming crocodile");
    return c;
}

// A recipe for fish made later, one at a time. The values are captured by copy, so the prefab can
// outlive this call and be used repeatedly. It sets neither a position nor a path, and its model
// scale of 1.7, collider radius of 0.6 and marker size of 1 are separate from those in
// buildCreature.
Prefab fishPrefab(int variant, float speed, float runningDistance) {
    return {"Fish", [variant, speed, runningDistance](Object& root) {
                root.setTag("Fish");
                root.add<SphereCollider>(0.6f).isTrigger = true;
                follower(root, speed);
                root.add<MinimapMarker>(markerColor(Kind::Fish), "dot", 1.f);
                Object* body = createObject("Model", &root);
                Animator& anim = body->add<Animator>(controllers().fish);
                model(*body, Kind::Fish, variant, 1.7f);
                auto& ai = root.add<game::FishAI>();
                // The AI sits on the root while the animator is on the child, so it has to be
                // given the pointer.
                ai.anim_ = &anim;
                ai.RunningDistance_ = runningDistance;
            }};
}

// Builds one creature under the manager. Order matters in places: the animator must exist before
// the AI can point to it, and the marker before a predator's is switched off.
Object* buildCreature(const Creature& c, Object& manager, Context& ctx) {
    Object* o = createObject(tagOf(c.kind), &manager);
    o->setTag(tagOf(c.kind));
    const bool prey = c.kind != Kind::Shark && c.kind != Kind::Crocodile;
    // Prey starts on its first waypoint, so it does not have to swim to its route first.
    // Predators, and prey with an empty path, start at the given position.
    o->transform().setPosition(prey && !c.path.empty() ? c.path.front() : c.position);
    o->add<MinimapMarker>(markerColor(c.kind), "dot", c.kind == Kind::Whale ? 3.f : 1.5f);

    if (prey) {
        // The route hangs under the manager, beside the creature and not below it; as a child it
        // would move along with the animal that follows it.
        Object* route = createObject(std::string(tagOf(c.kind)) + "Path", &manager);
        auto& path = route->add<WaypointPath>(c.path);
        follower(*o, c.speed).path = &path;
    }
    // The fish and the turtle carry their animator on their model, the others on themselves.
    const bool animatorInChild = c.kind == Kind::Fish || c.kind == Kind::Turtle;
    // From here on the animator and the model go on this object, while the collider, the marker
    // and the AI stay on the outer one.
    Object* animated = animatorInChild ? createObject("Model", o) : o;
    const Controllers& k = controllers();
    std::shared_ptr<const AnimatorController> ctrl;
    switch (c.kind) {
        case Kind::Fish:
            ctrl = k.fish;
            break;
        case Kind::Diver:
            ctrl = k.diver;
            break;
        case Kind::Frog:
            ctrl = k.frog;
            break;
        case Kind::Turtle:
            ctrl = k.turtle;
            break;
        case Kind::JellyFish:
            ctrl = k.jelly;
            break;
        case Kind::Whale:
        case Kind::Dolphin:
            ctrl = k.whale;
            break;
        case Kind::Shark:
            ctrl = k.shark;
            break;
        case Kind::Crocodile:
            ctrl = k.crocodile;
            break;
    }
    Animator& anim = animated->add<Animator>(ctrl);
    const float scale = c.kind == Kind::Frog        ? 1.6f
                        : c.kind == Kind::Turtle    ? 1.5f
                        : c.kind == Kind::JellyFish ? 1.4f
                                                    : 1.f;
    // The scale applies to the model alone; the collider radius below is chosen separately and has
    // to be adjusted by hand if the scale changes.
    model(*animated, c.kind, c.variant, scale);

    // Whales and predators are fought, not swallowed: a solid body in reach of the bite.
    const float radius = c.kind == Kind::Whale       ? 2.f
                         : c.kind == Kind::Dolphin   ? 1.f
                         : c.kind == Kind::Shark     ? 1.2f
                         : c.kind == Kind::Crocodile ? 1.2f
                                                     : 0.7f;
    // A trigger for every kind, whales and predators included: it reports overlaps and does not
    // push other bodies away.
    o->add<SphereCollider>(radius).isTrigger = true;

    switch (c.kind) {
        case Kind::Fish: {
            auto& ai = o->add<game::FishAI>();
            ai.anim_ = &anim;
            ai.RunningDistance_ = c.runningDistance;
            break;
        }
        case Kind::Diver: {
            auto& ai = o->add<game::DiverAI>();
            ai.anim_ = &anim;
            ai.RunningDistance_ = c.runningDistance;
            // This choice affects only the AI. A diver that does not move still received a path
            // follower above, like the rest of the prey.
            ai.DiverKind = c.moving ? game::DiverAI::Moving : game::DiverAI::NotMoving;
            break;
        }
        case Kind::Frog: {
            auto& ai = o->add<game::FrogAI>();
            ai.anim_ = &anim;
            ai.RunningDistance_ = c.runningDistance;
            break;
        }
        case Kind::Turtle: {
            auto& ai = o->add<game::TurtleAI>();
            ai.anim_ = &anim;
            ai.RunningDistance_ = c.runningDistance;
            break;
        }
        case Kind::JellyFish: {
            auto& ai = o->add<game::JellyFishAI>();
            ai.anim_ = &anim;
            ai.RunningDistance_ = c.runningDistance;
            break;
        }
        case Kind::Whale:
        case Kind::Dolphin: {
            // Whale and dolphin share one AI and differ in collider size, marker size, model and
            // the caption of the health bar.
            auto& ai = o->add<game::WhaleAI>();
            ai.anim_ = &anim;
            ai.RunningDistance_ = c.runningDistance;
            ai.AttackDistance_ = c.attackDistance;
            ai.damageAmount_ = c.damage;
            ai.health_ = healthBar(ctx, c.kind == Kind::Whale ? "Whale" : "Dolphin");
            break;
        }
        case Kind::Shark:
        case Kind::Crocodile: {
            // The two pointers have different types, and the conditional operator needs a common
            // one. Casting the first to the base lets the second convert by itself, and the shared
            // fields are then set once for both.
            game::WaterPredator* ai = c.kind == Kind::Shark
                                          ? static_cast<game::WaterPredator*>(&o->add<game::SharkAI>())
                                          : &o->add<game::CrocodileAI>();
            ai->anim_ = &anim;
            ai->AttackDistance_ = c.attackDistance;
            ai->AttackingDelayTime_ = c.attackDelay;
            ai->lookingSpeed_ = c.lookingSpeed;
            // Predators get no path follower, so c.speed and c.path have no effect on them; their
            // pace comes from this field.
            ai->MovingSpeed_ = c.movingSpeed;
            ai->damageAmount_ = c.damage;
            ai->Blood_ = ctx.blood;
            ai->manage_ = ctx.director;
            ai->health_ = healthBar(ctx, c.kind == Kind::Shark ? "Shark" : "Croc");
            // Predators start hidden on the minimap. The lookup relies on the marker added near
            // the top of this function.
            o->get<MinimapMarker>()->setEnabled(false);
            if (c.kind == Kind::Shark) {
                auto& cry = o->add<AudioSource>();
                // Keeps the shark silent when the scene starts; the cry has to be played on
                // purpose.
                cry.playOnAwake = false;
                cry.setClip(ClipLibrary::find("shark"));
            }
            break;
        }
    }
    return o;
}

}  // namespace content::water
