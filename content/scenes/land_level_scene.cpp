// "Game4": the land map shared by Beach, Forest and Jungle. The Beach lies in the south of the map
// (x 25-160, z 75-160), Forest and Jungle share the north (x 40-155, z 366-494); the level director
// switches on the scenery and the level of the environment being played.
#include <cmath>

#include "content/scenes/crowd_capacity.h"
#include "content/scenes/end_views.h"
#include "content/scenes/land_play.h"
#include "content/scenes/level_feedback.h"
#include "content/scenes/level_parts.h"
#include "content/scenes/level_pause_camera.h"
#include "content/scenes/level_records.h"
#include "content/scenes/level_scenes.h"
#include "content/scenes/scene_paths.h"
#include "content/scenes/scenery.h"
#include "engine/animation/animation_asset_error.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/scene_render_settings.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/levels/water/instructionscript.h"
#include "game/levels/water/manage.h"
#include "game/outcome/game_point.h"
#include "game/state/environments.h"
#include "game/state/scene_names.h"

namespace content {

using namespace engine;

namespace {

using scenery::kWorldExtent;

constexpr char kFile[] = "land_level.json";

// The light, sky, haze and ground colours of one environment.
struct Look {
    RenderSettings sky;  // sky, ambient light and haze
    Vec3 sun{1.f, 0.96f, 0.88f};
    float sunStrength = 1.f;
    meshes::TerrainColors ground;
};

// One scatter of trees in the rectangle from min to max, where the y of each Vec2 is the world z.
// `count` is an upper bound, since placeTrees drops the tries that land near water or a start.
struct TreeGroup {
    std::string scenery;
    std::string kind;
    int count = 0;
    uint32_t seed = 0;
    Vec2 min{0.f}, max{0.f};
};

// The environments played on this map, in the order of their instruction panels, and whether their
// levels use the per-level roots of the Forest and Jungle ("MineLevels").
struct LandEnvironment {
    int env;
    bool mineLevels;
};
// The order fixes the panel numbers: with ten levels each, the Beach gets 0-9, the Forest 10-19
// and the Jungle 20-29. The level book receives its environments in this order too.
constexpr LandEnvironment kLandEnvironments[] = {
    {game::state::kEnvBeach, false}, {game::state::kEnvForest, true}, {game::state::kEnvJungle, true}};

struct LandLevelData {
    std::vector<level::Panel> panels;  // Beach 1-10, Forest 1-10, Jungle 1-10
    std::vector<std::string> introTexts;
    std::vector<game::state::RigStart> starts;  // every level's start, for the tree clearance
    std::shared_ptr<game::state::LevelBook> book;
    int mineLevels = 0;  // per-level roots the Forest and Jungle levels name
    float treeClearance = 14.f;
    Look look;  // of the environment being played
    level::CameraPose rigCamera;
    Vec2 origin{0.f}, size{0.f};
    float cellSize = 4.f, ground = 5.3f, undulation = 0.f, seabedDepth = 3.f, shoreWidth = 8.f,
          waterLevel = 4.7f;
    std::vector<scenery::Area> water, sand;
    std::vector<TreeGroup> trees;
    std::shared_ptr<const AnimatorController> intro;
    std::shared_ptr<const AnimatorController> crocodile;
    level::CameraPose playCamera;
    level::ViewsData views;  // the VIEW button's views and the end views' look-around
    land::LandPlay play;     // the creatures, the scenery and the mesh of the level being played
};

// Declared ahead because readLandLevel needs the ground for the play data. buildLand samples it
// again from the same values, so the terrain shown matches the one the play data was read against.
std::shared_ptr<Heightfield> landField(const LandLevelData& d);

Vec4 readColour(const DataField& field) {
    const Vec3 c = field.vec3();
    if (glm::any(glm::lessThan(c, Vec3(0.f))) || glm::any(glm::greaterThan(c, Vec3(1.f))))
        field.fail("every channel must lie within 0 to 1");
    return Vec4(c, 1.f);
}

Look readLook(const DataField& f) {
    f.allowOnly({"skyTop", "skyHorizon", "ambient", "fog", "sun", "ground"});
    Look l;
    l.sky.skyTop = Vec3(readColour(f["skyTop"]));
    l.sky.skyHorizon = Vec3(readColour(f["skyHorizon"]));
    l.sky.ambient = Vec3(readColour(f["ambient"]));
    DataField fog = f["fog"];
    fog.allowOnly({"color", "start", "end"});
    l.sky.fog = true;
    l.sky.fogColor = Vec3(readColour(fog["color"]));
    l.sky.fogStart = fog["start"].number(0.f, 10000.f);
    l.sky.fogEnd = fog["end"].number(0.f, 10000.f);
    if (l.sky.fogEnd <= l.sky.fogStart) fog["end"].fail("must lie beyond start");
    DataField sun = f["sun"];
    sun.allowOnly({"color", "strength"});
    l.sun = Vec3(readColour(sun["color"]));
    l.sunStrength = sun["strength"].number(0.f, 3.f);
    DataField g = f["ground"];
    g.allowOnly({"sand", "grass", "forest", "rock"});
    l.ground.sand = readColour(g["sand"]);
    l.ground.grass = readColour(g["grass"]);
    l.ground.forest = readColour(g["forest"]);
    l.ground.rock = readColour(g["rock"]);
    return l;
}

LandLevelData readLandLevel() {
    DataFile file = DataFile::load(kFile);
    DataField root = file.root();
    LandLevelData d;
    root.allowOnly({"terrain", "water", "sand", "trees", "introCamera", "playCamera", "rigCamera", "looks",
                    "treeClearance"});
    DataField t = root["terrain"];
    scenery::readGround(t, d.origin, d.size, d.cellSize);
    d.ground = t["groundHeight"].number(-kWorldExtent, kWorldExtent);
    d.undulation = t["undulation"].number(0.f, 5.f);
    d.seabedDepth = t["seabedDepth"].number(0.f, 50.f);
    d.shoreWidth = t["shoreWidth"].number(0.1f, 100.f);
    d.waterLevel = t["waterLevel"].number(-kWorldExtent, kWorldExtent);
    DataField water = root["water"];
    for (size_t i = 0, n = water.size(scenery::kMaxAreas); i < n; ++i)
        d.water.push_back(scenery::readArea(water[i]));
    DataField sand = root["sand"];
    for (size_t i = 0, n = sand.size(scenery::kMaxAreas); i < n; ++i)
        d.sand.push_back(scenery::readArea(sand[i]));
    DataField trees = root["trees"];
    for (size_t i = 0, n = trees.size(scenery::kMaxTreeGroups); i < n; ++i) {
        TreeGroup g;
        g.scenery = trees[i]["scenery"].text();
        g.kind = trees[i]["kind"].text();
        if (g.kind != "palm" && g.kind != "pine")
            trees[i]["kind"].fail("must be \"palm\" or \"pine\", not \"" + g.kind + "\"");
        g.count = trees[i]["count"].integer(0, 2000);
        g.seed = static_cast<uint32_t>(trees[i]["seed"].integer(0, 1 << 30));
        g.min = scenery::readPlaced2(trees[i]["min"]);
        g.max = scenery::readPlaced2(trees[i]["max"]);
        d.trees.push_back(g);
    }
    d.intro = level::controllerFrom(root["introCamera"]);
    d.playCamera = level::readCameraPose(root["playCamera"]);
    d.views = level::readViewsData();
    d.rigCamera = level::readCameraPose(root["rigCamera"]);
    d.treeClearance = root["treeClearance"].number(0.f, 100.f);
    d.crocodile = level::crocodileController();

    // The levels: one panel per level in environment order; Jungle intro texts; the records.
    const level::Bounds ground{d.origin, d.origin + d.size};
    d.book = std::make_shared<game::state::LevelBook>();
    std::vector<land::EnvironmentRosters> rosters;
    for (const LandEnvironment& land : kLandEnvironments) {
        level::EnvironmentLevelData env =
            level::readEnvironmentLevels(*game::state::environmentFor(land.env), ground);
        level::reserveCrowd(env);
        land::EnvironmentRosters& r = rosters.emplace_back();
        r.env = land.env;
        r.file = "levels/" + land::lowerCase(game::state::environmentFor(land.env)->name) + ".json";
        for (const level::LevelData& l : env.levels) {
            r.levels.push_back(l.roster);
            r.starts.push_back(l.record.start);
        }
        for (size_t i = 0; i < env.levels.size(); ++i) {
            level::LevelData& l = env.levels[i];
            l.record.panel = static_cast<int>(d.panels.size());
            d.panels.push_back(l.panel);
            l.record.root = 0;  // one land level root serves every level
            if (land.mineLevels) {
                l.record.mineLevel = static_cast<int>(i);
                d.mineLevels = std::max(d.mineLevels, static_cast<int>(i) + 1);
            }
            if (!l.intro.empty()) {
                l.record.introText = static_cast<int>(d.introTexts.size());
                d.introTexts.push_back(l.intro);
            }
            d.starts.push_back(*l.record.start);
        }
        d.book->environments.push_back(env.records());
    }
    d.play = land::readLandPlay(rosters, {landField(d), &d.water, d.shoreWidth, d.waterLevel, &d.starts});
    // Every environment's look is checked; the played one is used (the Forest's when none is).
    DataField looks = root["looks"];
    looks.allowOnly({"beach", "forest", "jungle"});
    for (const auto& [env, name] :
         {std::pair{game::state::kEnvBeach, "beach"}, std::pair{game::state::kEnvForest, "forest"},
          std::pair{game::state::kEnvJungle, "jungle"}}) {
        const Look look = readLook(looks[name]);
        if (env == d.play.env || (d.play.env == 0 && env == game::state::kEnvForest)) d.look = look;
    }
    return d;
}

// Gentle dunes and meadows, falling to a seabed inside the water areas.
std::shared_ptr<Heightfield> landField(const LandLevelData& d) {
    // Sine times cosine stays between -1 and 1, so ground 5.3 with undulation 0.5 keeps the dry
    // land between 4.8 and 5.8.
    return scenery::sampledField(d.origin, d.size, d.cellSize, [&d](float x, float z) {
        float h = d.ground + d.undulation * std::sin(x * 0.11f) * std::cos(z * 0.09f);
        float dip = 0.f;
        for (const scenery::Area& w : d.water) {
            // `t` falls from 1 at the water's edge to 0 at shoreWidth away, and the next line
            // smooths it. With a shore of 8, a point 4 away has t 0.5 and dip 0.5, so a
            // seabedDepth of 3 lowers it by 1.5. Taking the largest dip keeps overlapping areas
            // from digging deeper than seabedDepth. The reader's lower limit on shoreWidth keeps
            // the division away from zero.
            float t = std::clamp(1.f - w.distance({x, z}) / d.shoreWidth, 0.f, 1.f);
            dip = std::max(dip, t * t * (3.f - 2.f * t));
        }
        return h - d.seabedDepth * dip;
    });
}

void placeTrees(const LandLevelData& d, const Heightfield& field, Object* beach, Object* forest,
                level::Trunks& trunks) {
    for (const TreeGroup& g : d.trees) {
        // The Forest and the Jungle share the north of the map, each with trees of its own.
        if (g.scenery == "forest" && d.play.env == game::state::kEnvJungle) continue;
        if (g.scenery == "jungle" && d.play.env != game::state::kEnvJungle) continue;
        Object* parent = g.scenery == "beach" ? beach : forest;
        Object* group = createObject(g.kind == "palm" ? "Palms" : "Pines", parent);
        scenery::Scatter scatter(g.seed);
        for (int i = 0; i < g.count; ++i) {
            Vec2 p{scatter.range(g.min.x, g.max.x), scatter.range(g.min.y, g.max.y)};
            float scale = scatter.range(0.8f, 1.3f);
            bool clear = true;
            for (const scenery::Area& w : d.water)
                clear = clear && w.distance(p) > d.shoreWidth;
            // Trees keep clear of every start, so no trunk stands between the rig and its camera.
            for (const game::state::RigStart& s : d.starts)
                clear = clear && glm::distance(p, Vec2(s.position.x, s.position.z)) > d.treeClearance;
            if (!clear) continue;
            const Vec3 ground{p.x, field.heightAt(p.x, p.y) - 0.1f, p.y};
            scenery::tree(g.kind, ground, scale, group);
            // A palm's trunk, or a pine's whole cone of needles, hides the crocodile behind it.
            if (g.kind == "palm")
                trunks.push_back({ground, 0.35f * scale, 5.5f * scale});
            else
                trunks.push_back({ground, 1.3f * scale, 6.f * scale});
        }
    }
}

void buildLand(const LandLevelData& d) {
    // The look goes with the scene, so building it in the background leaves the running scene's.
    createObject("RenderSettings")->add<SceneRenderSettings>(d.look.sky);

    level::Controllers controllers = level::buildControllers();
    Object* managerObject = controllers.directorObject;
    Object* resultObject = controllers.resultObject;
    Object* pause = controllers.pause;
    game::manage& director = *controllers.director;
    game::GamePoint& result = *controllers.result;

    Object* sun = createObject("Sun");
    sun->transform().setEulerAngles({50.f, 30.f, 0.f});
    Light& sunLight = sun->add<Light>();
    sunLight.color = d.look.sun;
    sunLight.intensity = d.look.sunStrength;

    // Scenery: the terrain with its shores and water, then the Beach and the Forest-Jungle roots.
    std::shared_ptr<Heightfield> field = landField(d);
    Object* terrain =
        scenery::terrainObject("Terrain", field, "terrian1", d.waterLevel, nullptr, d.look.ground);
    Object* waters = createObject("Water", terrain);
    for (const scenery::Area& w : d.water)
        scenery::waterVolume(w, d.ground - d.seabedDepth - 1.f, d.waterLevel, waters);
    terrain->setActive(false);
    Object* beach = createObject("Beach");
    Object* forest = createObject("ForestJungle");
    for (const scenery::Area& s : d.sand)
        // The Beach's sand is its own ground cover, dry and wet, down to the surf.
        scenery::sandPatch(s, d.ground, s.scenery == "beach" ? beach : forest, s.scenery != "beach");
    auto trunks = std::make_shared<level::Trunks>();
    placeTrees(d, *field, beach, forest, *trunks);
    for (const land::PlacedItem& item : d.play.scenery)
        if (item.kind == "palms") trunks->push_back({item.ground, 0.45f * item.scale, 7.f * item.scale});
    beach->setActive(false);
    forest->setActive(false);

    // Where the creatures of the later levels live: the shared land level and the per-level roots.
    // The level's roster adds its "Victims" and "Predators" groups to the root it plays in.
    Object* landLevel = createObject("LandLevel");
    for (const char* group : {"Civilians", "Animals"})
        createObject(group, landLevel);
    landLevel->setActive(false);
    Object* mine = createObject("MineLevels");
    for (int i = 0; i < d.mineLevels; ++i) {
        Object* l = createObject("Level" + std::to_string(i + 1), mine);
        l->setActive(false);
        director.MineLevels_.push_back(l);
    }
    director.levels = {landLevel};

    level::Hud hud = level::buildHud(false);
    Object* intros = createObject(paths::kHudIntroTexts.name(), hud.root);
    // The quota line has its own place under the target, between the HUD's two columns.
    intros->add<UiRect>().pin({0.5f, 1.f}, {0.f, -98.f}, {400.f, 40.f});
    for (size_t i = 0; i < d.introTexts.size(); ++i) {
        Object* t = createObject("Intro" + std::to_string(i + 1), intros);
        Image& backing = t->add<Image>();
        backing.color = {0.f, 0.f, 0.f, 0.55f};
        backing.cornerRadius = 12.f;
        backing.raycastTarget = false;
        Text& text = t->add<Text>();
        text.text = d.introTexts[i];
        text.fontSize = 24.f;
        text.alignment = UiTextAlign::Center;
        t->setActive(false);
        director.Intr_text.push_back(t);
    }
    Object* hints = createObject("CameraHints", hud.root);
    hints->add<UiRect>().pin({1.f, 0.5f}, {-202.f, 60.f}, {384.f, 150.f});
    auto& hintScript = hints->add<game::instructionscript>();
    // The view follows the crocodile from the start; the first two hints come back with free look.
    const char* hintTexts[] = {"Drag on the right to look around", "CAM turns free look on or off",
                               "Tap MAP for the map, VIEW for other views"};
    for (int i = 0; i < 3; ++i) {
        Object* h = createObject("Hint" + std::to_string(i + 1), hints);
        h->add<UiRect>().pin({0.5f, 1.f}, {0.f, -25.f - 50.f * i}, {384.f, 44.f});
        // A dark backing: the hints read on pale sand and bright sky.
        Image& backing = h->add<Image>();
        backing.color = {0.f, 0.f, 0.f, 0.55f};
        backing.cornerRadius = 10.f;
        backing.raycastTarget = false;
        Text& text = h->add<Text>();
        text.text = hintTexts[i];
        text.fontSize = 20.f;
        text.alignment = UiTextAlign::Center;
        hintScript.a[static_cast<size_t>(i)] = h;
    }

    Canvas* controls = level::buildControls(false);
    director.instructions = level::buildInstructionPanels(d.panels, *managerObject);
    Object* help = level::buildHelp(false);
    level::EndParts end = level::buildEndCanvas(*resultObject);
    level::Rig rig = level::buildRig(false, d.crocodile, d.intro, d.playCamera, d.rigCamera);
    Object* deathCamera = createObject("DeathCamera");
    deathCamera->add<Camera>().depth = 1;
    deathCamera->setActive(false);

    level::wire(director, result, hud, *controls, end, rig, *pause, help);
    level::buildPauseAndCameras(*pause, hud, end, *controls, rig, field, false);
    level::buildFeedback(rig, hud);
    level::buildViews(rig, hud, director.instructions, d.views, false);
    director.env1 = beach;
    director.env2 = forest;
    director.terr = terrain;
    director.levelBook = d.book;
    result.levelBook = d.book;
    result.cam1 = deathCamera;
    result.extra = hud.timeButtons;
    result.thir = hints;
    level::buildEndViews(rig, result, d.views, trunks);

    land::LandScene play{&rig, &hud, controls, landLevel, director.MineLevels_, beach, forest, terrain};
    land::buildLandPlay(d.play, play);
}

}  // namespace

void buildLandLevelScene() {
    // The reader's result is all that buildLand receives, so anything new from the data files has
    // to travel through LandLevelData.
    level::buildFromData(game::state::scenes::kLandLevel, readLandLevel, buildLand);
}

}  // namespace content
