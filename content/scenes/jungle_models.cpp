#include "content/scenes/jungle_models.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <vector>

#include "engine/render/mesh_builder.h"

namespace content::jungle {

using namespace engine;

namespace {

// The shapes the props are made of, without the faces nobody sees: trunks and vines are open tubes
// (their ends are in the ground or under a crown), crowns are low lenses (a ring of facets above and
// below), which read as rounded foliage from below and from afar, and leaves are flat boards.
MeshPtr tube(int sides) {
    static const std::array<MeshPtr, 9> tubes = [] {
        std::array<MeshPtr, 9> t{};
        for (int s = 3; s < 9; ++s)
            t[static_cast<size_t>(s)] = meshes::makeCylinder(s, false);
        return t;
    }();
    return tubes[static_cast<size_t>(sides)];
}
MeshPtr lens(int sides, int rings) {
    static const std::array<std::array<MeshPtr, 4>, 9> lenses = [] {
        std::array<std::array<MeshPtr, 4>, 9> l{};
        for (int s = 3; s < 9; ++s)
            for (int r = 2; r < 4; ++r)
                l[static_cast<size_t>(s)][static_cast<size_t>(r)] = meshes::makeSphere(s, r);
        return l;
    }();
    return lenses[static_cast<size_t>(sides)][static_cast<size_t>(rings)];
}
MeshPtr spike(int sides) {
    static const std::array<MeshPtr, 9> cones = [] {
        std::array<MeshPtr, 9> c{};
        for (int s = 3; s < 9; ++s)
            c[static_cast<size_t>(s)] = meshes::makeCone(s);
        return c;
    }();
    return cones[static_cast<size_t>(sides)];
}

constexpr Vec4 kBark{0.4f, 0.33f, 0.24f, 1.f};
constexpr Vec4 kLiana{0.22f, 0.3f, 0.1f, 1.f};
constexpr std::array<Vec4, 3> kCanopyGreens{
    {{0.09f, 0.34f, 0.1f, 1.f}, {0.16f, 0.45f, 0.12f, 1.f}, {0.22f, 0.5f, 0.1f, 1.f}}};
constexpr std::array<Vec4, 3> kFernGreens{
    {{0.2f, 0.5f, 0.14f, 1.f}, {0.28f, 0.58f, 0.16f, 1.f}, {0.14f, 0.42f, 0.12f, 1.f}}};
constexpr std::array<Vec4, 3> kBushGreens{
    {{0.15f, 0.45f, 0.15f, 1.f}, {0.22f, 0.52f, 0.18f, 1.f}, {0.1f, 0.36f, 0.12f, 1.f}}};

Vec4 green(const std::array<Vec4, 3>& greens, int i) {
    return greens[static_cast<size_t>(i % 3)];
}

// One level of a tree: 0 is the nearest, 2 the farthest.
MeshPtr treeLevel(int variant, int level) {
    const float h = 8.f + static_cast<float>(variant) * 1.8f;
    std::vector<meshes::Piece> p;
    p.push_back({tube(level == 0   ? 6
                      : level == 1 ? 4
                                   : 3),
                 meshes::placed({0.f, h * 0.5f, 0.f}, {0.7f, h, 0.7f}), kBark});
    // The buttress roots, as a flare of four ridges round the foot of the trunk.
    if (level == 0)
        p.push_back(
            {spike(4), meshes::placed({0.f, -0.2f, 0.f}, {2.4f, 2.f, 2.4f}, {0.f, 45.f, 0.f}), kBark});
    // Three layers of crown, the widest lowest.
    const int sides = level == 0 ? 7 : level == 1 ? 5 : 4, rings = level == 0 ? 3 : 2;
    p.push_back({lens(sides, rings), meshes::placed({0.f, h + 0.6f, 0.f}, {8.f, 2.2f, 7.f}),
                 green(kCanopyGreens, variant)});
    p.push_back({lens(sides, rings), meshes::placed({1.6f, h + 1.6f, -1.f}, {5.f, 1.8f, 5.f}),
                 green(kCanopyGreens, variant + 1)});
    if (level < 2)
        p.push_back({lens(sides, rings), meshes::placed({-2.f, h - 0.4f, 1.4f}, {4.6f, 1.5f, 4.2f}),
                     green(kCanopyGreens, variant + 2)});
    // Broad leaves sticking out of the crown's rim.
    if (level == 0)
        for (int k = 0; k < 4; ++k)
            p.push_back({meshes::board(),
                         meshes::placed({std::cos(k * 1.57f) * 3.8f, h + 0.2f, std::sin(k * 1.57f) * 3.6f},
                                        {2.2f, 0.12f, 1.1f}, {-15.f, -90.f * k, 0.f}),
                         green(kCanopyGreens, variant + k)});
    // Lianas hanging from the crown, nearly to the ground.
    const int lianas = level == 0 ? 4 : level == 1 ? 2 : 0;
    for (int v = 0; v < lianas; ++v) {
        const float a = v * 1.6f + 0.9f * variant, len = h - 1.f - (v % 2) * 2.f;
        p.push_back({tube(3),
                     meshes::placed({std::cos(a) * 2.8f, h - 0.8f - len * 0.5f, std::sin(a) * 2.8f},
                                    {0.08f, len, 0.08f}, {6.f * (v % 3), 0.f, -5.f + 4.f * (v % 2)}),
                     kLiana});
    }
    return meshes::merge("JungleTree", p);
}

// Five fronds near by (level 0); farther off every other one.
MeshPtr fernLevel(int variant, int level) {
    const int every = level + 1;
    std::vector<meshes::Piece> p;
    for (int k = 0; k < 5; k += every) {
        const float a = k * 1.26f;
        p.push_back({meshes::board(),
                     meshes::placed({std::cos(a) * 0.7f, 0.4f, std::sin(a) * 0.7f}, {1.6f, 0.06f, 0.4f},
                                    {0.f, -72.f * k, 25.f}),
                     green(kFernGreens, variant + k)});
    }
    return meshes::merge("Fern", p);
}

MeshPtr bushLevel(int variant, int level) {
    std::vector<meshes::Piece> p;
    p.push_back({lens(level == 0 ? 6 : 5, level == 0 ? 3 : 2),
                 meshes::placed({0.f, 0.5f, 0.f}, {2.2f, 1.4f, 2.f}), green(kBushGreens, variant)});
    if (level == 0)
        p.push_back({spike(4), meshes::placed({0.6f, 0.5f, 0.3f}, {1.f, 1.8f, 1.f}),
                     green(kBushGreens, variant + 1)});
    return meshes::merge("Bush", p);
}

MeshPtr acaciaLevel(bool near) {
    std::vector<meshes::Piece> p;
    p.push_back(
        {tube(near ? 5 : 3), meshes::placed({0.f, 1.6f, 0.f}, {0.3f, 3.2f, 0.3f}), {0.4f, 0.3f, 0.18f, 1.f}});
    p.push_back({lens(near ? 8 : 5, 2),
                 meshes::placed({0.f, 3.4f, 0.f}, {5.f, 0.8f, 5.f}),
                 {0.35f, 0.5f, 0.18f, 1.f}});
    return meshes::merge("Acacia", p);
}

MeshPtr fenceLevel(float length, float height, int level) {
    constexpr Vec4 cane{0.62f, 0.66f, 0.3f, 1.f}, lashing{0.42f, 0.4f, 0.2f, 1.f};
    std::vector<meshes::Piece> p;
    if (level == 2) {
        // Far off, the row of canes is one panel.
        p.push_back(
            {meshes::box(), meshes::placed({0.f, height * 0.55f, 0.f}, {length, height * 1.1f, 0.1f}), cane});
        return meshes::merge("BambooFence", p);
    }
    // A cane every 0.2 m near by, every 0.4 m (and thicker) farther off; their tops uneven.
    const float spacing = level == 0 ? 0.2f : 0.4f, width = level == 0 ? 0.09f : 0.14f;
    const int canes = std::max(2, static_cast<int>(length / spacing));
    for (int i = 0; i < canes; ++i) {
        const float x = (static_cast<float>(i) / static_cast<float>(canes - 1) - 0.5f) * length;
        const float h = height * (1.f + 0.12f * static_cast<float>((i * 7) % 3));
        p.push_back({tube(3), meshes::placed({x, h * 0.5f, 0.f}, {width, h, width}), cane});
    }
    for (float y : level == 0 ? std::vector<float>{0.3f, 0.75f} : std::vector<float>{0.6f})
        p.push_back({tube(3),
                     meshes::placed({0.f, y * height, 0.06f}, {0.07f, length, 0.07f}, {0.f, 0.f, 90.f}),
                     lashing});
    return meshes::merge("BambooFence", p);
}

// A prop in each of the greens, near and (below `coarseBelow`) far.
std::array<MeshPtr, kGreenVariants> inGreens(MeshPtr (*level)(int variant, int level), float coarseBelow) {
    std::array<MeshPtr, kGreenVariants> out{};
    for (int v = 0; v < kGreenVariants; ++v)
        out[static_cast<size_t>(v)] = meshes::withCoarse({{level(v, 0), coarseBelow}, {level(v, 1), 0.f}});
    return out;
}

size_t pick(int variant, int variants) {
    return static_cast<size_t>(((variant % variants) + variants) % variants);
}

}  // namespace

// The sizes on screen (pixels of bounding radius at which the next coarser level takes over) were
// chosen by looking at the opening views: below them the dropped parts are a pixel or two wide.
MeshPtr treeMesh(int variant) {
    static const std::array<MeshPtr, kTreeVariants> trees = [] {
        std::array<MeshPtr, kTreeVariants> t{};
        for (int v = 0; v < kTreeVariants; ++v)
            t[static_cast<size_t>(v)] = meshes::withCoarse(
                {{treeLevel(v, 0), 220.f}, {treeLevel(v, 1), 70.f}, {treeLevel(v, 2), 0.f}});
        return t;
    }();
    return trees[pick(variant, kTreeVariants)];
}

MeshPtr fernMesh(int variant) {
    static const std::array<MeshPtr, kGreenVariants> ferns = inGreens(fernLevel, 100.f);
    return ferns[pick(variant, kGreenVariants)];
}

MeshPtr bushMesh(int variant) {
    static const std::array<MeshPtr, kGreenVariants> bushes = inGreens(bushLevel, 25.f);
    return bushes[pick(variant, kGreenVariants)];
}

MeshPtr acaciaMesh() {
    static const MeshPtr shared = meshes::withCoarse({{acaciaLevel(true), 60.f}, {acaciaLevel(false), 0.f}});
    return shared;
}

MeshPtr bambooFenceMesh(float length, float height) {
    // Every fence of a scene has the lane's one size; the last size asked for is kept. A scene may be
    // built on a loading thread while another is drawn.
    static std::mutex guard;
    static float lastLength = -1.f, lastHeight = -1.f;
    static MeshPtr last;
    std::lock_guard<std::mutex> lock(guard);
    if (!last || length != lastLength || height != lastHeight) {
        last = meshes::withCoarse({{fenceLevel(length, height, 0), 120.f},
                                   {fenceLevel(length, height, 1), 30.f},
                                   {fenceLevel(length, height, 2), 0.f}});
        lastLength = length;
        lastHeight = height;
    }
    return last;
}

}  // namespace content::jungle
