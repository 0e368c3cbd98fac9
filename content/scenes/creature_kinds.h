// Every creature kind of the game, one row each: the name the level files give it, the tag the game
// knows it by, its model, its animator controller, its behaviour and how a level builds it, which
// counter or target bar it adds to, how the swimming crocodile holds it, prey or predator, and its
// map marker. The scene builders, the level readers and the autoplay bot read these rows; nothing
// else lists the kinds.
//
//   const kinds::Kind* shark = kinds::find(kinds::Habitat::Water, "shark");
//   for (const kinds::Kind& k : kinds::all()) ...
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/models/creature_models.h"
#include "engine/animation/animator_controller.h"
#include "engine/math/math.h"
#include "game/levels/water/prey_hold.h"

namespace engine {
class Animator;
class Component;
class Object;
}  // namespace engine

namespace game {
class LandPredator;
}

namespace content {
class DataField;
namespace water {
struct Creature;
struct Context;
struct Roster;
struct RosterWiring;
struct Species;
}  // namespace water
}  // namespace content

namespace content::kinds {

enum class Habitat { Water, Land };

// Its dot on the map.
struct Marker {
    engine::Vec4 color{1.f};
    float size = 1.f;
};

// How a Water level reads, builds and counts one kind.
struct WaterBuild {
    // Its block in a level's "waterRoster" ("divers") and the roster member it is read into. The
    // fish have none: the FishManager spawns them from the level's templates.
    const char* roster = nullptr;
    water::Species water::Roster::*species = nullptr;
    // A flag of the block's entries that makes an entry this kind rather than the block's own
    // (the whale block's "dolphin").
    const char* pickedBy = nullptr;
    // Its counter goes down at every death, counted or not, so it must equal their number.
    bool countsEveryDeath = false;
    std::shared_ptr<const engine::AnimatorController> (*controller)() = nullptr;
    // The animator sits on the model (fish, turtles) rather than on the creature itself.
    bool animatorOnModel = false;
    float modelScale = 1.f;
    // The trigger volume that the crocodile's mouth (or bite) meets.
    float bodyRadius = 0.7f;
    // The caption of its health bar (whales and predators); null: none.
    const char* healthCaption = nullptr;
    // Reads what an entry of its block sets beyond the route (prey) or the position (predators).
    void (*read)(const DataField& entry, water::Creature& c) = nullptr;
    // Adds and sets up its behaviour component.
    void (*behave)(engine::Object& o, engine::Animator& anim, const water::Creature& c,
                   water::Context& ctx) = nullptr;
    // Makes the species manager of its block under `parent` with the block's counter, wired to
    // the level's fish manager and target bars; its creatures go below it.
    engine::Component& (*manager)(engine::Object& parent, int count, water::RosterWiring& w) = nullptr;
};

// How a land level builds one kind.
struct LandBuild {
    enum class Body { Civilian, Animal, Predator };
    Body body = Body::Animal;
    // Its entry of "land_play.json"'s controllers and, for animals and predators, its tuning block
    // (under "animals" or "predators", by the kind's name).
    const char* controller = nullptr;
    // Victims: the scale of its carcass in the jaws.
    float carcassScale = 0.6f;
    // Predators: its behaviour, the name of its object, its bite sound, the height of its health
    // bar and whether it meets the water and the sand (its trigger volume).
    game::LandPredator& (*hunter)(engine::Object& o) = nullptr;
    const char* objectName = nullptr;
    const char* biteClip = nullptr;
    float barHeight = 1.f;
    bool meetsWaterAndSand = false;
};

struct Kind {
    std::string_view name{};  // "fish", "civilian": target counts, rosters, intro texts
    Habitat habitat = Habitat::Water;
    std::string_view tag;  // "Fish"; a civilian wears "civil" and its look, 1 to 6
    models::CreatureKind model = models::CreatureKind::Fish;
    // A palette skin over its model's own; none: the model's (the hostile crocodiles wear their
    // model's dark skin, unlike any the player can buy).
    std::optional<engine::Vec4> skin{};
    bool predator = false;
    Marker marker{};
    // The target bar its counter shows on ("fish", "diver", "shark"); null: none.
    const char* bar = nullptr;
    // Its count joins the fish counter (its own manager adds it there).
    bool foldsIntoFish = false;
    // Eaten by the swimming crocodile on contact, held so (the tag is the kind's).
    std::optional<game::PreyHold> hold{};
    const WaterBuild* water = nullptr;
    const LandBuild* land = nullptr;

    // The tag of a creature of this kind; civilians by their look.
    std::string tagFor(int variant = 1) const;
};

// Every kind, Water first, in the order the levels build them.
std::span<const Kind> all();
// The kind of `habitat` the level files call `name`, or null.
const Kind* find(Habitat habitat, std::string_view name);
// The kind a creature's tag names (civilians by "civil1" to "civil6"), or null.
const Kind* byTag(Habitat habitat, std::string_view tag);
// The names a habitat's level files may count and list, in table order (a kind picked by a flag of
// another kind's block goes by that kind's name).
const std::vector<std::string>& names(Habitat habitat);
// How the swimming crocodile holds each kind it eats on contact.
std::vector<game::PreyHold> preyHolds();
// The civilians' looks: tags "civil1" to "civil6".
constexpr int kCivilianLooks = 6;

}  // namespace content::kinds
