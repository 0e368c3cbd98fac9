// Creature models: the look of every creature of the game, built from low-poly primitives.
//
// buildCreatureModel makes an object tree (a root with named parts) and puts a CreaturePose on the
// root, which moves the parts each frame from the nearest animator's state and normalised time.
// Each kind has its own silhouette and colours so it is recognisable at a glance, even small on the
// map. The model faces +Z with its feet at y = 0.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/material.h"

namespace content::models {

enum class CreatureKind {
    Crocodile1,
    Crocodile2,
    Crocodile3,
    Fish,
    Diver,
    Frog,
    Turtle,
    JellyFish,
    Whale,
    Dolphin,
    Shark,
    Civilian,
    Chicken,
    Cow,
    Goat,
    Horse,
    Sheep,
    Stag,
    Zebra,
    Snake,
    HostileCrocodile,  // the crocodiles that fight the player: heavier than any in the store
};
inline constexpr int kCreatureKinds = static_cast<int>(CreatureKind::HostileCrocodile) + 1;

struct ModelOptions {
    // The skin of a crocodile: a shared material, so a colour scheme set on it shows on every
    // crocodile using it. Null uses the kind's default skin (shared per kind too).
    engine::MaterialPtr skin;
    // Civilians 1 to 6 dress differently; fish come in a few colours.
    int variant = 1;
    // A soft dark disc under land creatures.
    bool blobShadow = true;
    float scale = 1.f;
};

// The model root under `parent` (or a scene root).
engine::Object& buildCreatureModel(engine::World& world, CreatureKind kind, engine::Object* parent = nullptr,
                                   const ModelOptions& options = {});

// "crocodile1", "fish", "civil3" (a civilian of variant 3), "jellyfish" ...; case-insensitive.
std::optional<CreatureKind> creatureKindFromName(std::string_view name, int* variant = nullptr);
std::string_view creatureKindName(CreatureKind kind);

// The default (shared) skin material of a crocodile of the store, 1 to 3.
engine::MaterialPtr crocodileSkin(int crocodile);
// A shared flat-colour material from the palette (one material per colour, so parts batch).
engine::MaterialPtr paletteMaterial(engine::Vec4 color);

}  // namespace content::models
