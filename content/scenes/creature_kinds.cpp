/*
 * Describes the creatures of both habitats as rows of one constant table, and answers lookups on
 * it by name or tag. Each row points to a Water or a Land build record, whose function pointers
 * choose the animator controller, the extra data fields, the behaviour and the species manager.
 * For a Water creature the read function fills a Creature from its data entry and the behave
 * function copies that into a component, while the manager function makes the counting object for
 * the species. The managers meet through RosterWiring, which carries the fish manager they link to
 * and the counter bars. Rows and controllers are built on first use and then shared, so they must
 * not be changed per creature.
 */
#include "content/scenes/creature_kinds.h"

#include <algorithm>

#include "content/scenes/data_file.h"
#include "content/scenes/water_creatures.h"
#include "content/scenes/water_roster.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/kits/minimap/minimap_marker.h"
#include "engine/ui/image.h"
#include "game/contracts/level_director.h"
#include "game/levels/land/crocodile_in_forest_ai.h"
#include "game/levels/land/snake_ai.h"
#include "game/levels/water/fish_manager.h"
#include "game/levels/water/species_managers.h"
#include "game/levels/water/water_predators.h"
#include "game/levels/water/water_prey.h"

namespace content::kinds {

using namespace engine;
using C = AnimatorCondition;
using water::Context;
using water::Creature;
using water::RosterWiring;

namespace {

// ---- Animator controllers of the Water creatures (state and trigger names as the behaviours use
// them).

std::shared_ptr<AnimatorController> controller(const char* name,
                                               std::initializer_list<const char*> triggers) {
    // Returned unfinished and still mutable: the caller adds states and transitions, then calls
    // finalize before handing it out as const. The triggers go in first so that the transitions
    // refer to declared names.
    auto c = std::make_shared<AnimatorController>(name);
    for (const char* t : triggers)
        c->addTrigger(t);
    return c;
}

// Swim and flee: "Swim" is the default, "Run" the flight; "Death" ends it.
std::shared_ptr<const AnimatorController> swimmerController(const char* name, bool dies) {
    // "Death" is declared even when `dies` is false, although only the dying kinds get a state for
    // it. Fish, turtles and jellyfish pass false, whales and dolphins true.
    auto c = controller(name, {"Run", "Swim", "Death"});
    c->addState("Swim", 1.f, true);
    c->addState("Run", 0.5f, true);
    c->addTransition("Swim", "Run", {C::trigger("Run")});
    c->addTransition("Run", "Swim", {C::trigger("Swim")});
    if (dies) {
        c->addState("Death", 2.f);
        // Entered from any state, so a creature can die while swimming as well as in flight.
        c->addAnyStateTransition("Death", {C::trigger("Death")});
    }
    c->finalize(name);
    return c;
}

// Each trigger works from one state only: "Swim" leaves "Idle", and "Idle" leaves "FrogSwim". Note
// that the state is called "FrogSwim" while its trigger is plain "Swim".
std::shared_ptr<const AnimatorController> frogController() {
    auto c = controller("Frog", {"Swim", "Idle"});
    c->addState("FrogSwim", 0.8f, true);
    c->addState("Idle", 1.5f, true);
    c->addTransition("Idle", "FrogSwim", {C::trigger("Swim")});
    c->addTransition("FrogSwim", "Idle", {C::trigger("Idle")});
    c->finalize("frog");
    return c;
}

// Unlike the frog's, both transitions start from any state, so the behaviour can ask for either
// motion without knowing which one is playing. States and triggers have the same names here.
std::shared_ptr<const AnimatorController> diverController() {
    auto c = controller("Diver", {"DiverSwimming", "DiverIdle"});
    c->addState("DiverIdle", 2.f, true);
    c->addState("DiverSwimming", 1.2f, true);
    c->addAnyStateTransition("DiverSwimming", {C::trigger("DiverSwimming")});
    c->addAnyStateTransition("DiverIdle", {C::trigger("DiverIdle")});
    c->finalize("diver");
    return c;
}

// A shark shows its anger before it bites; a hostile crocodile bites at once.
std::shared_ptr<const AnimatorController> hunterController(bool shark) {
    // The state name differs in case between the two kinds, while the trigger is "Swim" for both.
    // Use this variable in the transitions below; a literal would miss the state for one of them.
    const char* swim = shark ? "Swim" : "swim";
    // Both kinds declare the same four triggers, but the crocodile has no transition on "Anger" or
    // "Swim".
    auto c = controller(shark ? "Shark" : "HostileCrocodile", {"Anger", "Attack", "Swim", "Death"});
    c->addState(swim, 1.f, true);
    if (shark) {
        c->addState("Anger", 0.8f);
        // The shark's round: "Anger" leaves the swim state, plays to its end and passes into
        // "Hunt", from which "Attack" bites and "Swim" calms it down again.
        c->addTransition(swim, "Anger", {C::trigger("Anger")});
        // "Hunt" is added only on the next line, and "Attack" further down, so finalize has to
        // stay after the last state.
        c->addExitTransition("Anger", "Hunt", 1.f);
        c->addState("Hunt", 0.6f, true);
        c->addTransition("Hunt", swim, {C::trigger("Swim")});
        c->addTransition("Hunt", "Attack", {C::trigger("Attack")});
    }
    c->addState("Attack", 0.5f);
    // Added for both kinds, so an "Attack" trigger during the swim state makes a shark bite
    // without the anger first.
    c->addTransition(swim, "Attack", {C::trigger("Attack")});
    // After a bite the shark goes back to "Hunt" and stays roused until "Swim" is triggered; the
    // crocodile returns to its swim state, from which it can bite again.
    c->addExitTransition("Attack", shark ? "Hunt" : swim, 1.f);
    c->addState("Death", 2.5f);
    c->addAnyStateTransition("Death", {C::trigger("Death")});
    c->finalize(shark ? "shark" : "crocodile");
    return c;
}

// One controller per kind, shared by every creature of it.
template <auto make, auto... args>
std::shared_ptr<const AnimatorController> shared() {
    // There is one static per set of template arguments, made on the first call. Fish and turtle
    // differ in the name argument and so get separate controllers, while whale and dolphin pass
    // identical arguments and share one.
    static const std::shared_ptr<const AnimatorController> c = make(args...);
    return c;
}
// Named arrays because a string literal cannot be a template argument, and shared() takes the
// controller's name as one.
constexpr const char kFishName[] = "Fish";
constexpr const char kTurtleName[] = "Turtle";
constexpr const char kJellyName[] = "JellyFish";
constexpr const char kWhaleName[] = "Whale";

// ---- What the entries of a Water roster block set beyond the route or the position.

void readDiver(const DataField& f, Creature& c) {
    // Optional: without the key the creature keeps the default of `moving`. The fields of the
    // whale and predator readers are read without such a test.
    if (f.has("moving")) c.moving = f["moving"].boolean();
}

// Serves the dolphins too, whose entries therefore need the same two fields. The lower limits keep
// both values above zero.
void readWhale(const DataField& f, Creature& c) {
    c.attackDistance = f["attackDistance"].number(0.5f, 50.f);
    c.damage = f["damage"].number(0.01f, 1.f);
}

// The speeds may be 0, which allows a predator that stays in place; the delay between attacks may
// not drop below 0.1.
void readPredator(const DataField& f, Creature& c) {
    c.attackDistance = f["attackDistance"].number(0.5f, 50.f);
    c.attackDelay = f["attackDelay"].number(0.1f, 60.f);
    c.lookingSpeed = f["lookingSpeed"].number(0.f, 50.f);
    c.movingSpeed = f["movingSpeed"].number(0.f, 50.f);
    c.damage = f["damage"].number(0.01f, 1.f);
}

// ---- The Water behaviours, set up from a creature's entry.

template <class B>
void flee(Object& o, Animator& anim, const Creature& c, Context&) {
    // Works for a behaviour that has `anim_` and `RunningDistance_`: fish, frog, turtle and
    // jellyfish. The unused Context parameter is there so that the signature matches the other
    // behave functions.
    auto& ai = o.add<B>();
    ai.anim_ = &anim;
    ai.RunningDistance_ = c.runningDistance;
}

void diver(Object& o, Animator& anim, const Creature& c, Context&) {
    auto& ai = o.add<game::DiverAI>();
    ai.anim_ = &anim;
    ai.RunningDistance_ = c.runningDistance;
    // The optional "moving" field ends up here: true selects Moving, false NotMoving.
    ai.DiverKind = c.moving ? game::DiverAI::Moving : game::DiverAI::NotMoving;
}

// The caption comes from the creature's own build record, so one function labels a whale's bar
// "Whale" and a dolphin's "Dolphin". It follows `c.kind->water` without a test, so the creature
// must belong to a Water row.
void whale(Object& o, Animator& anim, const Creature& c, Context& ctx) {
    auto& ai = o.add<game::WhaleAI>();
    ai.anim_ = &anim;
    ai.RunningDistance_ = c.runningDistance;
    ai.AttackDistance_ = c.attackDistance;
    ai.damageAmount_ = c.damage;
    ai.health_ = water::healthBar(ctx, c.kind->water->healthCaption);
}

// Sharks and hostile crocodiles; their markers come on once their counter counts (their rule).
template <class B>
void hunter(Object& o, Animator& anim, const Creature& c, Context& ctx) {
    // Only the add call needs the concrete type. The settings are written through the
    // WaterPredator base, so sharks and crocodiles are set up by the same lines.
    game::WaterPredator& ai = o.add<B>();
    ai.anim_ = &anim;
    ai.AttackDistance_ = c.attackDistance;
    ai.AttackingDelayTime_ = c.attackDelay;
    ai.lookingSpeed_ = c.lookingSpeed;
    ai.MovingSpeed_ = c.movingSpeed;
    ai.damageAmount_ = c.damage;
    ai.Blood_ = ctx.blood;
    ai.manage_ = ctx.director;
    ai.health_ = water::healthBar(ctx, c.kind->water->healthCaption);
    // The marker must already be on the object when this runs, since the result of get is used
    // directly.
    o.get<MinimapMarker>()->setEnabled(false);
}

// The common hunter setup plus a sound source. playOnAwake is turned off so that the cry does not
// sound as soon as the shark appears; the crocodile's record uses hunter directly and gets no
// source here.
void shark(Object& o, Animator& anim, const Creature& c, Context& ctx) {
    hunter<game::SharkAI>(o, anim, c, ctx);
    auto& cry = o.add<AudioSource>();
    cry.playOnAwake = false;
    cry.setClip(ClipLibrary::find("shark"));
}

// ---- The species managers of the Water roster blocks.

Object& managerObject(Object& parent, const char* name) {
    return *createObject(name, &parent);
}

// Linked in both directions: the manager gets the fish manager, and the fish manager gets this one
// through `dm`. Divers have a remaining and a total display of their own.
Component& divers(Object& parent, int count, RosterWiring& w) {
    auto& m = managerObject(parent, "DiverManager").add<game::DiverManager>();
    m.NumberofDiversToEat = count;
    m.RemainingDivers_ = w.bars.diversLeft;
    m.TotalDivers_ = w.bars.diversTotal;
    m.fish_ = &w.fish;
    w.fish.dm = &m;
    return m;
}

// A species folded into the fish counter: its manager, its counter, and where the fish manager
// finds it for the win test (null: nowhere).
template <class M, int M::*counter, engine::Ref<M> game::FishManager::*link = nullptr>
Component& folded(Object& parent, int count, RosterWiring& w, const char* name) {
    // `counter` and `link` are pointers to members, fixed at compile time. For whales,
    // `m.*counter` is NumberofWhalesToEat and `w.fish.*link` is FishManager's `wm`.
    auto& m = managerObject(parent, name).add<M>();
    m.*counter = count;
    // Without a link the assignment is not compiled in at all; going through a null member pointer
    // would be undefined. Frogs and turtles leave the link out, jellyfish and whales give one.
    if constexpr (link != nullptr) w.fish.*link = &m;
    m.Fish_ = &w.fish;
    return m;
}

// Linked one way only: the fish manager can reach this one through `sm`, but no fish manager is
// set on it, unlike for divers and the folded species.
Component& sharks(Object& parent, int count, RosterWiring& w) {
    auto& m = managerObject(parent, "SharkManager").add<game::SharkManager>();
    m.NumberofSharksToKill = count;
    m.RemainingSharks_ = w.bars.sharksLeft;
    m.TotalSharks_ = w.bars.sharksTotal;
    w.fish.sm = &m;
    return m;
}

// Takes only its count. The wiring is unnamed because crocodiles have neither counter displays nor
// a link to the fish manager; the parameter keeps the signature the same as the others.
Component& crocodiles(Object& parent, int count, RosterWiring&) {
    auto& m = managerObject(parent, "CrocodileAIManager").add<game::CrocodileAIManager>();
    m.NumberofCrocodilesToKill_ = count;
    return m;
}

// ---- The rows.

constexpr Vec4 kPreyGreen{0.3f, 1.f, 0.4f, 1.f};
constexpr Vec4 kWhaleBlue{0.3f, 0.6f, 1.f, 1.f};
constexpr Vec4 kDiverYellow{1.f, 0.85f, 0.1f, 1.f};
constexpr Vec4 kHunterRed{1.f, 0.2f, 0.15f, 1.f};
constexpr Vec4 kVictimYellow{1.f, 0.85f, 0.3f, 1.f};
constexpr Vec4 kLandHunterRed{0.9f, 0.15f, 0.1f, 1.f};

// Sets no roster block, species or manager, unlike the other Water species. Members left out of
// these records keep the defaults of WaterBuild, and those given must follow the order in which
// the struct declares them.
const WaterBuild kFishBuild{
    .controller = shared<swimmerController, kFishName, false>,
    .animatorOnModel = true,
    .modelScale = 1.7f,
    .bodyRadius = 0.6f,
    .behave = flee<game::FishAI>,
};
// `species` is a pointer to a member of Roster, so generic code can reach this species' part of a
// roster without naming it.
const WaterBuild kDiverBuild{
    .roster = "divers",
    .species = &water::Roster::divers,
    .controller = shared<diverController>,
    .read = readDiver,
    .behave = diver,
    .manager = divers,
};
const WaterBuild kFrogBuild{
    .roster = "frogs",
    .species = &water::Roster::frogs,
    .controller = shared<frogController>,
    .modelScale = 1.6f,
    .behave = flee<game::FrogAI>,
    .manager = [](Object& p, int n, RosterWiring& w) -> Component& {
        // The lambda supplies the object's name, the fourth argument of folded, which the manager
        // signature has no place for. No link is passed, so FishManager gets no pointer to the
        // frogs.
        return folded<game::FrogManager, &game::FrogManager::NumberofFrogsToEat>(p, n, w, "FrogManager");
    },
};
const WaterBuild kTurtleBuild{
    .roster = "turtles",
    .species = &water::Roster::turtles,
    .controller = shared<swimmerController, kTurtleName, false>,
    .animatorOnModel = true,
    .modelScale = 1.5f,
    .behave = flee<game::TurtleAI>,
    .manager = [](Object& p, int n, RosterWiring& w) -> Component& {
        return folded<game::TurtleManager, &game::TurtleManager::NumberofTurtlesToEat>(p, n, w,
                                                                                       "TurtleManager");
    },
};
const WaterBuild kJellyBuild{
    .roster = "jellyfish",
    .species = &water::Roster::jellyfish,
    .controller = shared<swimmerController, kJellyName, false>,
    .modelScale = 1.4f,
    .behave = flee<game::JellyFishAI>,
    .manager = [](Object& p, int n, RosterWiring& w) -> Component& {
        // The third template argument stores the manager in `jm`, where the fish manager looks it
        // up for the win test.
        return folded<game::JellyManager, &game::JellyManager::NumberofJellyFishesToEat,
                      &game::FishManager::jm>(p, n, w, "JellyManager");
    },
};
// The `true` gives the controller its "Death" state. The dolphin record below repeats these
// controller arguments on purpose: the same arguments mean the same shared controller.
const WaterBuild kWhaleBuild{
    .roster = "whales",
    .species = &water::Roster::whales,
    .countsEveryDeath = true,
    .controller = shared<swimmerController, kWhaleName, true>,
    .bodyRadius = 2.f,
    .healthCaption = "Whale",
    .read = readWhale,
    .behave = whale,
    .manager = [](Object& p, int n, RosterWiring& w) -> Component& {
        return folded<game::WhaleManager, &game::WhaleManager::NumberofWhalesToEat, &game::FishManager::wm>(
            p, n, w, "WhaleManager");
    },
};
// Level 7's dolphins: whales in all but look, listed in the whale block.
const WaterBuild kDolphinBuild{
    .roster = "whales",
    .pickedBy = "dolphin",
    .controller = shared<swimmerController, kWhaleName, true>,
    .bodyRadius = 1.f,
    .healthCaption = "Dolphin",
    .read = readWhale,
    .behave = whale,
};
// The `true` picks the shark form of the controller, with "Anger" and "Hunt". Using readPredator
// makes all five hunting fields necessary in each shark entry.
const WaterBuild kSharkBuild{
    .roster = "sharks",
    .species = &water::Roster::sharks,
    .countsEveryDeath = true,
    .controller = shared<hunterController, true>,
    .bodyRadius = 1.2f,
    .healthCaption = "Shark",
    .read = readPredator,
    .behave = shark,
    .manager = sharks,
};
const WaterBuild kCrocodileBuild{
    .roster = "crocodiles",
    .species = &water::Roster::crocodiles,
    .countsEveryDeath = true,
    .controller = shared<hunterController, false>,
    .bodyRadius = 1.2f,
    .healthCaption = "Croc",
    .read = readPredator,
    .behave = hunter<game::CrocodileAI>,
    .manager = crocodiles,
};

// The Civilian body has an effect on tags as well: tagFor and byTag test for it to decide whether
// a look number belongs to the tag.
const LandBuild kCivilianBuild{
    .body = LandBuild::Body::Civilian, .controller = "civilian", .carcassScale = 0.55f};
// Shared by the seven land animals from chicken to zebra, so a change here alters all of them;
// what differs between them stands in their rows.
const LandBuild kAnimalBuild{.body = LandBuild::Body::Animal, .controller = "animal"};
// `hunter` adds the concrete behaviour but returns it as LandPredator, so the caller can set up a
// snake and a crocodile alike.
const LandBuild kSnakeBuild{
    .body = LandBuild::Body::Predator,
    .controller = "snake",
    .hunter = [](Object& o) -> game::LandPredator& { return o.add<game::SnakeAI>(); },
    .objectName = "Snake",
    .biteClip = "hiss",
    .barHeight = 1.1f,
};
const LandBuild kLandCrocodileBuild{
    .body = LandBuild::Body::Predator,
    .controller = "crocodile",
    .hunter = [](Object& o) -> game::LandPredator& { return o.add<game::CrocodileInForestAI>(); },
    .objectName = "Crocodile",
    .biteClip = "bite",
    .barHeight = 1.6f,
    .meetsWaterAndSand = true,
};

using M = models::CreatureKind;
using game::PreyHold;

// The rows, Water first, in the order the levels build them. A held prey's pose is relative to the
// hold point; the frog is held the mouth's width to the side, in our units.
const std::vector<Kind>& table() {
    // Made once and never changed, so pointers and spans into it stay valid for the run.
    // "crocodile" stands here twice with the same tag, once per habitat, which is why lookups need
    // the habitat too. The Water rows leave `habitat` out and rely on its default. A row without
    // `hold` yields no prey hold, whereas the fish's empty PreyHold{} still counts as one.
    static const std::vector<Kind> kinds = {
        {.name = "fish",
         .tag = "Fish",
         .model = M::Fish,
         .marker = {kPreyGreen, 1.f},
         .bar = "fish",
         .hold = PreyHold{},
         .water = &kFishBuild},
        {.name = "diver",
         .tag = "Diver",
         .model = M::Diver,
         .marker = {kDiverYellow, 1.5f},
         .bar = "diver",
         .hold = PreyHold{.diverSpot = true, .clip = 0},
         .water = &kDiverBuild},
        {.name = "frog",
         .tag = "Frog",
         .model = M::Frog,
         .marker = {kPreyGreen, 1.5f},
         .bar = "fish",
         .foldsIntoFish = true,
         .hold = PreyHold{.euler = {0.f, 0.f, 270.f}, .position = {-0.43f, 0.f, 0.f}, .clip = 1},
         .water = &kFrogBuild},
        {.name = "turtle",
         .tag = "Turtle",
         .model = M::Turtle,
         .marker = {kPreyGreen, 1.5f},
         .bar = "fish",
         .foldsIntoFish = true,
         .hold = PreyHold{.euler = {0.f, 0.f, 270.f}, .clip = 2},
         .water = &kTurtleBuild},
        {.name = "jellyfish",
         .tag = "JellyFish",
         .model = M::JellyFish,
         .marker = {kPreyGreen, 1.5f},
         .bar = "fish",
         .foldsIntoFish = true,
         .hold = PreyHold{.euler = {0.f, 270.f, 270.f}},
         .water = &kJellyBuild},
        {.name = "whale",
         .tag = "Whale",
         .model = M::Whale,
         .marker = {kWhaleBlue, 3.f},
         .bar = "fish",
         .foldsIntoFish = true,
         .water = &kWhaleBuild},
        {.name = "dolphin",
         .tag = "Dolphin",
         .model = M::Dolphin,
         .marker = {kWhaleBlue, 1.5f},
         .bar = "fish",
         .foldsIntoFish = true,
         .water = &kDolphinBuild},
        {.name = "shark",
         .tag = "Shark",
         .model = M::Shark,
         .predator = true,
         .marker = {kHunterRed, 1.5f},
         .bar = "shark",
         .water = &kSharkBuild},
        {.name = "crocodile",
         .tag = "Crocodile",
         .model = M::HostileCrocodile,
         .predator = true,
         .marker = {kHunterRed, 1.5f},
         .water = &kCrocodileBuild},

        {.name = "civilian",
         .habitat = Habitat::Land,
         .tag = "civil",
         .model = M::Civilian,
         .marker = {kVictimYellow, 1.f},
         .land = &kCivilianBuild},
        {.name = "chicken",
         .habitat = Habitat::Land,
         .tag = "chicken",
         .model = M::Chicken,
         .marker = {kVictimYellow, 1.f},
         .land = &kAnimalBuild},
        {.name = "horse",
         .habitat = Habitat::Land,
         .tag = "horse",
         .model = M::Horse,
         .marker = {kVictimYellow, 1.f},
         .land = &kAnimalBuild},
        {.name = "stag",
         .habitat = Habitat::Land,
         .tag = "stag",
         .model = M::Stag,
         .marker = {kVictimYellow, 1.f},
         .land = &kAnimalBuild},
        {.name = "cow",
         .habitat = Habitat::Land,
         .tag = "cow",
         .model = M::Cow,
         .marker = {kVictimYellow, 1.f},
         .land = &kAnimalBuild},
        {.name = "sheep",
         .habitat = Habitat::Land,
         .tag = "sheep",
         .model = M::Sheep,
         .marker = {kVictimYellow, 1.f},
         .land = &kAnimalBuild},
        {.name = "goat",
         .habitat = Habitat::Land,
         .tag = "goat",
         .model = M::Goat,
         .marker = {kVictimYellow, 1.f},
         .land = &kAnimalBuild},
        {.name = "zebra",
         .habitat = Habitat::Land,
         .tag = "zebra",
         .model = M::Zebra,
         .marker = {kVictimYellow, 1.f},
         .land = &kAnimalBuild},
        {.name = "crocodile",
         .habitat = Habitat::Land,
         .tag = "Crocodile",
         .model = M::HostileCrocodile,
         .predator = true,
         .marker = {kLandHunterRed, 1.4f},
         .land = &kLandCrocodileBuild},
        {.name = "snake",
         .habitat = Habitat::Land,
         .tag = "Snake",
         .model = M::Snake,
         .predator = true,
         .marker = {kLandHunterRed, 1.4f},
         .land = &kSnakeBuild},
    };
    return kinds;
}

}  // namespace

// Only civilians use the variant: "civil" with variant 3 gives "civil3", while a cow gives "cow"
// whatever is passed. `land` is tested first because it is null on Water rows.
std::string Kind::tagFor(int variant) const {
    std::string t(tag);
    if (land && land->body == LandBuild::Body::Civilian) t += std::to_string(variant);
    return t;
}

// A view of the static table, not a copy, so it may be kept.
std::span<const Kind> all() {
    return table();
}

// Returns null when no row fits both habitat and name. With Land, "crocodile" finds the forest
// one; with Water, the swimming one.
const Kind* find(Habitat habitat, std::string_view name) {
    for (const Kind& k : table())
        if (k.habitat == habitat && k.name == name) return &k;
    return nullptr;
}

// The reverse of tagFor, returning null for an unknown tag.
const Kind* byTag(Habitat habitat, std::string_view tag) {
    for (const Kind& k : table()) {
        if (k.habitat != habitat) continue;
        if (k.land && k.land->body == LandBuild::Body::Civilian) {
            // Compares with the numbered tags from 1 to kCivilianLooks, so "civil1" finds the row
            // but plain "civil" does not. Changing the way tagFor builds a tag needs no change
            // here.
            for (int v = 1; v <= kCivilianLooks; ++v)
                if (k.tagFor(v) == tag) return &k;
        } else if (k.tag == tag) {
            return &k;
        }
    }
    return nullptr;
}

// Names come in table order. Rows with `pickedBy` are left out, so "dolphin" is missing from the
// Water list: its entries stand in the whales' block.
const std::vector<std::string>& names(Habitat habitat) {
    auto collect = [](Habitat h) {
        std::vector<std::string> out;
        for (const Kind& k : table())
            if (k.habitat == h && !(k.water && k.water->pickedBy)) out.emplace_back(k.name);
        return out;
    };
    // Both lists are made on the first call, whichever habitat is asked for, so the returned
    // reference stays valid and later calls cost nothing.
    static const std::vector<std::string> water = collect(Habitat::Water);
    static const std::vector<std::string> land = collect(Habitat::Land);
    return habitat == Habitat::Water ? water : land;
}

// Returns the holds in table order, five with the present rows: fish, diver, frog, turtle and
// jellyfish.
std::vector<game::PreyHold> preyHolds() {
    std::vector<game::PreyHold> out;
    for (const Kind& k : table())
        if (k.hold) {
            // Copied because the table is constant; the tag is filled in from the row, so it is
            // written in one place only.
            game::PreyHold h = *k.hold;
            h.tag = std::string(k.tag);
            out.push_back(std::move(h));
        }
    return out;
}

}  // namespace content::kinds
