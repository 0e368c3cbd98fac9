// The data of the main menu ("menu.json") and the crocodile store ("store.json"), read and checked
// before the menu is built: a problem names the file, the field and what is wrong.
#pragma once

#include <array>
#include <string>

#include "engine/math/math.h"
#include "engine/render/texture.h"

namespace content::menu {

struct EnvironmentCard {
    int env = 0;  // the "env" value, 1 to 4
    std::string title;
    std::string caption;
    engine::Vec4 color{1.f};
};

struct LevelTiles {
    int perPage = 5;
    engine::Vec2 size{150.f, 150.f};
    float spacing = 180.f;
    float rowY = 0.f;
};

struct MenuData {
    // Each environment exactly once, in the order the cards are shown.
    std::array<EnvironmentCard, 4> environments;
    LevelTiles tiles;
};

enum class Pattern { Scales, Stripes, Spots, Bands };

struct Scheme {
    std::string name;
    Pattern pattern = Pattern::Scales;
    engine::Vec4 base{1.f};
    engine::Vec4 accent{1.f};
};

struct StoreCrocodile {
    std::string name;
    // Short labels of what sets this crocodile apart (its build), shown under its name.
    std::array<std::string, 3> traits;
    std::array<Scheme, 5> schemes;
};

// The store camera circles the crocodile on the stand: it looks at `focus` from `distance` away, at
// `yaw` and `pitch` (degrees) until a drag turns it, by `xSpeed` / `ySpeed` times 0.02 degrees a pixel,
// its pitch kept within [minPitch, maxPitch].
struct StoreOrbit {
    engine::Vec3 focus{0.f};
    float distance = 8.f;
    float yaw = 0.f;
    float pitch = 20.f;
    float xSpeed = 12.f;
    float ySpeed = 8.f;
    float minPitch = 5.f;
    float maxPitch = 60.f;
};

struct StoreStage {
    StoreOrbit orbit;
    // How far the camera leans in (in its own frame) while the crocodiles change.
    engine::Vec3 cameraPush{0.f};
    float cameraMoveSeconds = 0.5f;
    float standRadius = 2.5f;
    float turnDegreesPerSecond = 20.f;
    float standRestSeconds = 0.f;  // the stand stays still this long after a drag turned the camera
    float modelScale = 1.f;
};

struct StoreData {
    StoreStage stage;
    std::array<StoreCrocodile, 3> crocodiles;
};

MenuData readMenuData(const std::string& file = "menu.json");
StoreData readStoreData(const std::string& file = "store.json");
MenuData parseMenuData(const std::string& text, const std::string& name);
StoreData parseStoreData(const std::string& text, const std::string& name);

// The skin of a colour scheme: a 64 x 64 tiling texture of its pattern in its two colours.
engine::TexturePtr schemeTexture(const Scheme& scheme);

}  // namespace content::menu
