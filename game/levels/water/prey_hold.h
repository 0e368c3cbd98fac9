// How the swimming crocodile takes one kind of prey in its jaws: the tag it eats on contact, the
// point it holds the prey at, the pose there and the clip it plays. The scene builder lists every
// kind the crocodile eats (from the creature kinds of the content); the crocodile itself names no
// kind.
#pragma once

#include <string>

#include "engine/math/math.h"

namespace game {

struct PreyHold {
    std::string tag{};
    // Held at the diver point instead of the mouth.
    bool diverSpot = false;
    engine::Vec3 euler{0.f};
    engine::Vec3 position{0.f};
    // The entry of the crocodile's clips played on eating; -1 plays none.
    int clip = -1;
};

}  // namespace game
