// The creatures of the Water levels as the scene author builds them: each an object with its model,
// animator, collider, path follower, minimap marker and behaviour, as its kind's row says
// (content/scenes/creature_kinds.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/math/math.h"

namespace engine {
class Image;
}

namespace game::contracts {
class LevelDirector;
}

namespace content::kinds {
struct Kind;
}

namespace content::water {

// The controller of the player's swimming crocodile rigs: swim, turns, climbs and dives, the
// meal's "TornBite", the attack, the swimming death and the win.
std::shared_ptr<const engine::AnimatorController> swimRigController();

// How one creature moves: its route (world points; it starts at the first), path speed and flight
// distance; whales, sharks and hostile crocodiles add their fighting values.
struct Creature {
    const kinds::Kind* kind = nullptr;
    int variant = 1;
    std::vector<engine::Vec3> path;
    engine::Vec3 position{0.f};
    float speed = 3.f;
    float runningDistance = 8.f;
    bool moving = true;          // divers: swims its path, or waits until the crocodile comes near
    float attackDistance = 6.f;  // whales: reach of the crocodile's bite; predators: their own reach
    float damage = 0.1f;         // health lost per hit
    float attackDelay = 2.f;     // predators: seconds between bites
    float lookingSpeed = 2.f;
    float movingSpeed = 4.f;
};

// Level-wide things the creatures need: the blood effect, the director they hunt for, and where
// their health bars go.
struct Context {
    engine::Prefab blood;
    game::contracts::LevelDirector* director = nullptr;  // its level-live flag starts the hunt
    engine::Object* healthBars = nullptr;                // a UI object under the level's own canvas
    int bars = 0;
};

// A health bar for a whale, shark or crocodile in the level's own canvas, stacked on the right;
// null without a canvas.
engine::Image* healthBar(Context& context, const char* caption);

// A fish template's recipe (tag "Fish", the model and its animator in a child, the behaviour).
engine::Prefab fishPrefab(int variant, float speed, float runningDistance);

// Builds one prey or predator under `manager` (its species manager's object).
engine::Object* buildCreature(const Creature& c, engine::Object& manager, Context& context);

}  // namespace content::water
