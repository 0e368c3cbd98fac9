// "Game4": the land map shared by Beach, Forest and Jungle. The Beach lies in the south of the map
// (x 25-160, z 75-160), Forest and Jungle share the north (x 40-155, z 366-494); the level director
// switches on the scenery and the level of the environment being played.
#include <cmath>

#include "content/scenes/end_views.h"
#include "content/scenes/level_parts.h"
#include "content/scenes/level_scenes.h"
#include "content/scenes/scenery.h"
#include "engine/animation/animation_asset_error.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/levels/water/instructionscript.h"
#include "game/levels/water/manage.h"
#include "game/outcome/game_point.h"
#include "game/state/scene_names.h"

namespace content {

using namespace engine;

namespace {

constexpr char kFile[] = "land_level.json";

struct TreeGroup {
    std::string scenery;
    std::string kind;
    int count = 0;
    uint32_t seed = 0;
    Vec2 min{0.f}, max{0.f};
};

struct LandLevelData {
    std::vector<level::Panel> panels;  // Beach 1-10, Forest 1-10, Jungle 1-10
    std::vector<std::string> introTexts;
    std::vector<game::manage::RigStart> beachStarts;
    std::vector<game::manage::RigStart> forestJungleStarts;
    Vec2 origin{0.f}, size{0.f};
    float cellSize = 4.f, ground = 5.3f, undulation = 0.f, seabedDepth = 3.f, shoreWidth = 8.f,
          waterLevel = 4.7f;
    std::vector<scenery::Area> water, sand;
    std::vector<TreeGroup> trees;
    std::shared_ptr<const AnimatorController> intro;
    std::shared_ptr<const AnimatorController> crocodile;
    level::CameraPose playCamera;
};

std::vector<game::manage::RigStart> readStarts(const DataField& list) {
    list.expectSize(10);
    std::vector<game::manage::RigStart> starts;
    for (size_t i = 0; i < list.size(); ++i)
        starts.push_back({list[i]["position"].vec3(), list[i]["yaw"].number(0.f, 360.f)});
    return starts;
}

LandLevelData readLandLevel() {
    DataFile file = DataFile::load(kFile);
    DataField root = file.root();
    LandLevelData d;
    const char* envs[] = {"beach", "forest", "jungle"};
    const char* prefixes[] = {"Beach", "Forest", "Jungle"};
    for (int e = 0; e < 3; ++e) {
        DataField list = root["instructions"][envs[e]];
        list.expectSize(10);
        for (size_t i = 0; i < 10; ++i)
            d.panels.push_back(level::readPanel(list[i], prefixes[e] + std::to_string(i + 1)));
    }
    DataField intro = root["jungleIntroTexts"];
    intro.expectSize(10);
    for (size_t i = 0; i < 10; ++i)
        d.introTexts.push_back(intro[i].text());
    d.beachStarts = readStarts(root["beachStarts"]);
    d.forestJungleStarts = readStarts(root["forestJungleStarts"]);

    DataField t = root["terrain"];
    d.origin = t["origin"].vec2();
    d.size = t["size"].vec2();
    d.cellSize = t["cellSize"].number(0.5f, 32.f);
    if (d.size.x < d.cellSize || d.size.y < d.cellSize) t["size"].fail("must be at least one cell across");
    d.ground = t["groundHeight"].number();
    d.undulation = t["undulation"].number(0.f, 5.f);
    d.seabedDepth = t["seabedDepth"].number(0.f, 50.f);
    d.shoreWidth = t["shoreWidth"].number(0.1f, 100.f);
    d.waterLevel = t["waterLevel"].number();
    DataField water = root["water"];
    for (size_t i = 0; i < water.size(); ++i)
        d.water.push_back(scenery::readArea(water[i]));
    DataField sand = root["sand"];
    for (size_t i = 0; i < sand.size(); ++i)
        d.sand.push_back(scenery::readArea(sand[i]));
    DataField trees = root["trees"];
    for (size_t i = 0; i < trees.size(); ++i) {
        TreeGroup g;
        g.scenery = trees[i]["scenery"].text();
        g.kind = trees[i]["kind"].text();
        if (g.kind != "palm" && g.kind != "pine")
            trees[i]["kind"].fail("must be \"palm\" or \"pine\", not \"" + g.kind + "\"");
        g.count = trees[i]["count"].integer(0, 2000);
        g.seed = static_cast<uint32_t>(trees[i]["seed"].integer(0, 1 << 30));
        g.min = trees[i]["min"].vec2();
        g.max = trees[i]["max"].vec2();
        d.trees.push_back(g);
    }
    d.intro = level::controllerFrom(root["introCamera"]);
    d.playCamera = level::readCameraPose(root["playCamera"]);
    d.crocodile = level::crocodileController();
    return d;
}

// Gentle dunes and meadows, falling to a seabed inside the water areas.
std::shared_ptr<Heightfield> landField(const LandLevelData& d) {
    return scenery::sampledField(d.origin, d.size, d.cellSize, [&d](float x, float z) {
        float h = d.ground + d.undulation * std::sin(x * 0.11f) * std::cos(z * 0.09f);
        float dip = 0.f;
        for (const scenery::Area& w : d.water) {
            float t = std::clamp(1.f - w.distance({x, z}) / d.shoreWidth, 0.f, 1.f);
            dip = std::max(dip, t * t * (3.f - 2.f * t));
        }
        return h - d.seabedDepth * dip;
    });
}

// Trees keep this far from every start point, so no trunk stands between the rig and its camera.
constexpr float kClearance = 14.f;

void placeTrees(const LandLevelData& d, const Heightfield& field, Object* beach, Object* forest) {
    for (const TreeGroup& g : d.trees) {
        Object* parent = g.scenery == "beach" ? beach : forest;
        Object* group = createObject(g.kind == "palm" ? "Palms" : "Pines", parent);
        scenery::Scatter scatter(g.seed);
        for (int i = 0; i < g.count; ++i) {
            Vec2 p{scatter.range(g.min.x, g.max.x), scatter.range(g.min.y, g.max.y)};
            float scale = scatter.range(0.8f, 1.3f);
            bool clear = true;
            for (const scenery::Area& w : d.water)
                clear = clear && w.distance(p) > d.shoreWidth;
            for (const auto* starts : {&d.beachStarts, &d.forestJungleStarts})
                for (const auto& s : *starts)
                    clear = clear && glm::distance(p, Vec2(s.position.x, s.position.z)) > kClearance;
            if (clear) scenery::tree(g.kind, {p.x, field.heightAt(p.x, p.y) - 0.1f, p.y}, scale, group);
        }
    }
}

void buildLand(const LandLevelData& d) {
    RenderSettings& look = RenderSettings::current();
    look.fog = true;
    look.fogStart = 120.f;
    look.fogEnd = 420.f;

    level::Controllers controllers = level::buildControllers();
    Object* managerObject = controllers.directorObject;
    Object* resultObject = controllers.resultObject;
    Object* pause = controllers.pause;
    game::manage& director = *controllers.director;
    game::GamePoint& result = *controllers.result;

    Object* sun = createObject("Sun");
    sun->transform().setEulerAngles({50.f, 30.f, 0.f});
    sun->add<Light>();

    // Scenery: the terrain with its shores and water, then the Beach and the Forest-Jungle roots.
    std::shared_ptr<Heightfield> field = landField(d);
    Object* terrain = scenery::terrainObject("Terrain", field, "terrian1", d.waterLevel);
    Object* waters = createObject("Water", terrain);
    for (const scenery::Area& w : d.water)
        scenery::waterVolume(w, d.ground - d.seabedDepth - 1.f, d.waterLevel, waters);
    terrain->setActive(false);
    Object* beach = createObject("Beach");
    Object* forest = createObject("ForestJungle");
    for (const scenery::Area& s : d.sand)
        scenery::sandPatch(s, d.ground, s.scenery == "beach" ? beach : forest);
    placeTrees(d, *field, beach, forest);
    beach->setActive(false);
    forest->setActive(false);

    // Where the creatures of the later levels live: the shared land level and the per-level roots.
    Object* landLevel = createObject("LandLevel");
    for (const char* group : {"Civilians", "Animals", "Predators"})
        createObject(group, landLevel);
    landLevel->setActive(false);
    Object* mine = createObject("MineLevels");
    for (int i = 0; i < 10; ++i) {
        Object* l = createObject("Level" + std::to_string(i + 1), mine);
        l->setActive(false);
        director.MineLevels_.push_back(l);
    }
    director.levels = {landLevel};

    level::Hud hud = level::buildHud(false);
    Object* intros = createObject("IntroTexts", hud.root);
    intros->add<UiRect>().pin({0.5f, 1.f}, {0.f, -110.f}, {620.f, 44.f});
    for (int i = 0; i < 10; ++i) {
        Object* t = createObject("Intro" + std::to_string(i + 1), intros);
        Text& text = t->add<Text>();
        text.text = d.introTexts[static_cast<size_t>(i)];
        text.fontSize = 26.f;
        text.alignment = UiTextAlign::Center;
        t->setActive(false);
        director.Intr_text.push_back(t);
    }
    Object* hints = createObject("CameraHints", hud.root);
    hints->add<UiRect>().pin({1.f, 0.5f}, {-170.f, 60.f}, {300.f, 150.f});
    auto& hintScript = hints->add<game::instructionscript>();
    const char* hintTexts[] = {"Drag on the right to look around", "Tap the camera button to lock the view",
                               "Lock the view to follow your crocodile"};
    for (int i = 0; i < 3; ++i) {
        Object* h = createObject("Hint" + std::to_string(i + 1), hints);
        h->add<UiRect>().pin({0.5f, 1.f}, {0.f, -25.f - 50.f * i}, {300.f, 44.f});
        Text& text = h->add<Text>();
        text.text = hintTexts[i];
        text.fontSize = 20.f;
        text.alignment = UiTextAlign::Right;
        hintScript.a[static_cast<size_t>(i)] = h;
    }

    Canvas* controls = level::buildControls(false);
    director.instructions = level::buildInstructionPanels(d.panels, *managerObject);
    Object* help = level::buildHelp(false);
    level::EndParts end = level::buildEndCanvas(*resultObject);
    level::Rig rig = level::buildRig(false, d.crocodile, d.intro, d.playCamera);
    Object* deathCamera = createObject("DeathCamera");
    deathCamera->add<Camera>().depth = 1;
    deathCamera->setActive(false);

    level::wire(director, result, hud, *controls, end, rig, *pause, help);
    director.env1 = beach;
    director.env2 = forest;
    director.terr = terrain;
    director.beachStarts = d.beachStarts;
    director.forestJungleStarts = d.forestJungleStarts;
    result.cam1 = deathCamera;
    result.extra = hud.timeButtons;
    result.thir = hints;
    level::buildEndViews(rig, result);
}

}  // namespace

void buildLandLevelScene() {
    level::buildFromData(game::state::scenes::kLandLevel, readLandLevel, buildLand);
}

}  // namespace content
