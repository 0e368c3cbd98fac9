/*
 * Turns the menu and store documents into filled structs and paints a colour scheme into a
 * texture. Loading from a file and parsing from text both hand the document's root field to the
 * same private reader, so both routes go through the same checks. A reader starts from a default
 * struct, overwrites it field by field and returns it only when no check has failed. The number
 * ranges checked here are what the texture painter relies on, because it converts colours to bytes
 * without clamping.
 */
#include "content/scenes/menu_data.h"

#include <cmath>

#include "content/scenes/data_file.h"

namespace content::menu {

using engine::Vec4;

namespace {

// Takes exactly three channels, each from 0 to 1, and fixes alpha at 1, so a scheme or card cannot
// be made translucent from the data.
Vec4 colour(const DataField& f) {
    f.expectSize(3);
    return {f[size_t{0}].number(0.f, 1.f), f[size_t{1}].number(0.f, 1.f), f[size_t{2}].number(0.f, 1.f), 1.f};
}

// Names are matched exactly, including case. No return follows the failure because fail does not
// come back; a new pattern needs a line here, a name in the message and a case in schemeTexture.
Pattern pattern(const DataField& f) {
    const std::string name = f.text();
    if (name == "scales") return Pattern::Scales;
    if (name == "stripes") return Pattern::Stripes;
    if (name == "spots") return Pattern::Spots;
    if (name == "bands") return Pattern::Bands;
    f.fail("\"" + name + "\" is not one of scales, stripes, spots, bands");
}

MenuData readMenu(const DataField& root) {
    MenuData d;
    const DataField envs = root["environments"];
    envs.expectSize(4);
    // Indexed directly by the environment number, so slot 0 stays unused. Four cards, each
    // numbered 1 to 4 and none repeated, means every environment is present without a separate
    // check for a missing one.
    bool seen[5] = {};
    for (size_t i = 0; i < 4; ++i) {
        const DataField e = envs[i];
        EnvironmentCard& card = d.environments[i];
        // The range check has to come before the lookup below, since it keeps the index inside the
        // array.
        card.env = e["env"].integer(1, 4);
        if (seen[card.env]) e["env"].fail("environment " + std::to_string(card.env) + " appears twice");
        seen[card.env] = true;
        card.title = e["title"].text();
        card.caption = e["caption"].text();
        card.color = colour(e["color"]);
    }
    const DataField t = root["levelTiles"];
    // Both limits are 5, so the field must be present but has only one accepted value.
    d.tiles.perPage = t["perPage"].integer(5, 5);
    d.tiles.size = t["size"].vec2();
    d.tiles.spacing = t["spacing"].number(60.f, 240.f);
    d.tiles.rowY = t["rowY"].number(-200.f, 200.f);
    // A tile as wide as the spacing still passes. The default width of 150 in a spacing of 180
    // leaves 30 between neighbours; a width of 190 would be refused.
    if (d.tiles.size.x <= 0.f || d.tiles.size.y <= 0.f || d.tiles.size.x > d.tiles.spacing)
        t["size"].fail("expected a positive size no wider than the spacing");
    return d;
}

StoreData readStore(const DataField& root) {
    StoreData d;
    const DataField s = root["stage"];
    const DataField o = s["orbit"];
    // A new orbit setting has to be added to this list as well as read below.
    o.allowOnly({"focus", "distance", "yaw", "pitch", "xSpeed", "ySpeed", "minPitch", "maxPitch"});
    StoreOrbit& orbit = d.stage.orbit;
    orbit.focus = o["focus"].vec3();
    orbit.distance = o["distance"].number(1.f, 50.f);
    orbit.yaw = o["yaw"].number(-360.f, 360.f);
    orbit.minPitch = o["minPitch"].number(-89.f, 89.f);
    orbit.maxPitch = o["maxPitch"].number(-89.f, 89.f);
    // Equal limits pass and hold the pitch at one angle. The limits are read before the pitch
    // because they are its range: with 5 and 60, a pitch of 20 is accepted and 70 is refused.
    if (orbit.minPitch > orbit.maxPitch) o["minPitch"].fail("expected no more than maxPitch");
    orbit.pitch = o["pitch"].number(orbit.minPitch, orbit.maxPitch);
    orbit.xSpeed = o["xSpeed"].number(0.f, 250.f);
    orbit.ySpeed = o["ySpeed"].number(0.f, 250.f);
    d.stage.cameraPush = s["cameraPush"].vec3();
    d.stage.cameraMoveSeconds = s["cameraMoveSeconds"].number(0.1f, 3.f);
    d.stage.standRadius = s["standRadius"].number(0.5f, 10.f);
    d.stage.turnDegreesPerSecond = s["turnDegreesPerSecond"].number(0.f, 360.f);
    d.stage.standRestSeconds = s["standRestSeconds"].number(0.f, 30.f);
    d.stage.modelScale = s["modelScale"].number(0.1f, 10.f);
    const DataField crocs = root["crocodiles"];
    crocs.expectSize(3);
    for (size_t c = 0; c < 3; ++c) {
        d.crocodiles[c].name = crocs[c]["name"].text();
        const DataField traits = crocs[c]["traits"];
        traits.expectSize(3);
        for (size_t t = 0; t < 3; ++t) {
            std::string& trait = d.crocodiles[c].traits[t];
            trait = traits[t].text();
            if (trait.empty() || trait.size() > 18) traits[t].fail("expected a label of 1 to 18 characters");
        }
        const DataField schemes = crocs[c]["schemes"];
        schemes.expectSize(5);
        for (size_t k = 0; k < 5; ++k) {
            Scheme& scheme = d.crocodiles[c].schemes[k];
            scheme.name = schemes[k]["name"].text();
            scheme.pattern = pattern(schemes[k]["pattern"]);
            scheme.base = colour(schemes[k]["base"]);
            scheme.accent = colour(schemes[k]["accent"]);
        }
    }
    return d;
}

}  // namespace

MenuData readMenuData(const std::string& file) {
    // The temporary DataFile lives until the end of this statement, so the root field stays usable
    // for the whole read. The returned struct holds its own strings and numbers.
    return readMenu(DataFile::load(file).root());
}
StoreData readStoreData(const std::string& file) {
    return readStore(DataFile::load(file).root());
}
MenuData parseMenuData(const std::string& text, const std::string& name) {
    return readMenu(DataFile::parse(text, name).root());
}
StoreData parseStoreData(const std::string& text, const std::string& name) {
    return readStore(DataFile::parse(text, name).root());
}

engine::TexturePtr schemeTexture(const Scheme& scheme) {
    constexpr int kSize = 64;
    std::vector<uint8_t> px(static_cast<size_t>(kSize * kSize * 4));
    // Rounds a channel to the nearest byte, so 0.5 becomes 128. Channels must already lie within 0
    // to 1, as a larger value would not fit the byte.
    auto put = [&](int x, int y, Vec4 c) {
        uint8_t* p = &px[static_cast<size_t>((y * kSize + x) * 4)];
        p[0] = static_cast<uint8_t>(std::lround(c.x * 255.f));
        p[1] = static_cast<uint8_t>(std::lround(c.y * 255.f));
        p[2] = static_cast<uint8_t>(std::lround(c.z * 255.f));
        p[3] = 255;
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Samples at pixel centres, so u and v run from about 0.008 to 0.992 and never reach 0
            // or 1.
            const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
            // Every pattern keeps a faint plate grain so the skin still reads as a reptile's.
            const float gu = std::fmod(u * 8.f, 1.f) - 0.5f, gv = std::fmod(v * 8.f, 1.f) - 0.5f;
            // Distance from the middle of the current plate. The skin holds 8 by 8 plates of 8
            // pixels each, so this runs from about 0.09 at the middle pixels to 0.62 in the
            // corners.
            const float plate = std::sqrt(gu * gu + gv * gv);
            float mix = 0.f;
            switch (scheme.pattern) {
                case Pattern::Scales:
                    // The middle of a plate stays base colour, a thin ring from 0.34 to 0.42 is an
                    // even blend, and everything outside it is accent.
                    mix = plate > 0.42f ? 1.f : plate > 0.34f ? 0.5f : 0.f;
                    break;
                case Pattern::Stripes:
                    // The sine bends the stripes as v changes. At u = 0.2 and v = 0 the value is
                    // 1.2, whose fraction 0.2 gives accent; at v = 0.25 it is 1.45, and 0.45 gives
                    // base.
                    mix = std::fmod(u * 6.f + 0.25f * std::sin(v * 6.2832f), 1.f) < 0.32f ? 1.f : 0.f;
                    break;
                case Pattern::Spots: {
                    // Odd rows move half a cell sideways to stagger the spots: v = 0.3 falls in
                    // row 1 and is shifted. With four rows the alternation carries on across the
                    // top and bottom edges.
                    const float su = std::fmod(u * 4.f + (static_cast<int>(v * 4.f) % 2) * 0.5f, 1.f) - 0.5f;
                    const float sv = std::fmod(v * 4.f, 1.f) - 0.5f;
                    mix = std::sqrt(su * su + sv * sv) < 0.26f ? 1.f : 0.f;
                    break;
                }
                case Pattern::Bands:
                    // The second term falls from 1 at the sides to 0 in the middle, bending each
                    // band into a V. A full period at the sides makes the left and right edges
                    // meet.
                    mix = std::fmod(v * 4.f + std::fabs(u - 0.5f) * 2.f, 1.f) < 0.4f ? 1.f : 0.f;
                    break;
            }
            Vec4 c = scheme.base + (scheme.accent - scheme.base) * mix;
            // This also scales alpha, which has no effect because put writes 255 for every pixel.
            if (plate > 0.46f) c = c * 0.85f;
            put(x, y, c);
        }
    auto texture = std::make_shared<engine::Texture>(kSize, kSize, std::move(px));
    texture->name = "Scheme" + scheme.name;
    return texture;
}

}  // namespace content::menu
