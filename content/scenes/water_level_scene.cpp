// "Game6": the underwater world of the fifteen Water levels: a deep volume of water with nets and
// glass cages as hazards. Each level has its own root for the prey and predators it holds and for
// its place (seabed, props, water colour and caustic light, from its record's "place").
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/scenes/crowd_capacity.h"
#include "content/scenes/end_views.h"
#include "content/scenes/level_feedback.h"
#include "content/scenes/level_parts.h"
#include "content/scenes/level_pause_camera.h"
#include "content/scenes/level_records.h"
#include "content/scenes/level_scenes.h"
#include "content/scenes/scenery.h"
#include "content/scenes/water_creatures.h"
#include "content/scenes/water_crocodile.h"
#include "content/scenes/water_mines.h"
#include "content/scenes/water_place.h"
#include "content/scenes/water_roster.h"
#include "engine/animation/animation_asset_error.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/scene_render_settings.h"
#include "game/levels/water/caustic_light_script.h"
#include "game/levels/water/light_follow.h"
#include "game/levels/water/manage.h"
#include "game/outcome/game_point.h"
#include "game/state/environment_progress.h"
#include "game/state/environments.h"
#include "game/state/scene_names.h"

namespace content {

using namespace engine;

namespace {

constexpr char kFile[] = "water_level.json";

struct Hazard {
    std::string name;
    Vec3 position{0.f}, size{1.f};
};

struct WaterLevelData {
    std::vector<level::Panel> panels;
    std::shared_ptr<game::state::LevelBook> book;
    game::state::RigStart start;
    level::CameraPose rigCamera, deathCamera;
    Vec2 origin{0.f}, size{0.f};
    float cellSize = 4.f, surface = 40.f;
    int causticFrames = 16, fps = 30, causticSize = 64;
    Vec3 causticPosition{0.f, 80.f, 0.f};
    std::vector<Hazard> nets, cages;
    std::shared_ptr<const AnimatorController> intro;
    std::shared_ptr<const AnimatorController> crocodile;
    level::CameraPose playCamera;
    level::ViewsData views;  // the VIEW button's views and the end views' look-around
    std::vector<water::Roster> rosters;
    std::vector<water::Place> places;
    std::vector<std::shared_ptr<Heightfield>> seabeds;  // one per place
    float floor = 0.f;                                  // below the deepest seabed
};

// Every point a level's creatures start from or swim through, from its roster.
std::vector<Vec3> routePoints(const water::Roster& r) {
    std::vector<Vec3> points;
    for (const water::Creature& c : r.fishTemplates)
        points.push_back(c.position);
    for (const auto& path : r.paths)
        points.insert(points.end(), path.begin(), path.end());
    for (const water::Species* s :
         {&r.divers, &r.frogs, &r.turtles, &r.jellyfish, &r.whales, &r.sharks, &r.crocodiles})
        for (const water::Creature& c : s->creatures) {
            points.insert(points.end(), c.path.begin(), c.path.end());
            if (c.path.empty()) points.push_back(c.position);
        }
    return points;
}

// The places of the levels, each checked against what the level does there: its seabed stays
// clear of every point its creatures start from or swim through, and of the crocodile's start.
void readPlaces(const DataField& levels, WaterLevelData& d) {
    constexpr float kClearance = 1.5f;  // metres between the seabed and a route
    d.floor = d.surface;
    for (size_t i = 0; i < levels.size(); ++i) {
        const DataField place = levels.level(i)["place"];
        d.places.push_back(water::readPlace(place, d.surface));
        const water::Place& p = d.places.back();
        d.seabeds.push_back(water::placeField(p, d.surface, d.origin, d.size, d.cellSize));
        const Heightfield& bed = *d.seabeds.back();
        std::vector<Vec3> points = i < d.rosters.size() ? routePoints(d.rosters[i]) : std::vector<Vec3>{};
        points.push_back(d.start.position);
        for (const Vec3& q : points)
            if (bed.heightAt(q.x, q.z) > q.y - kClearance) {
                char where[96];
                std::snprintf(where, sizeof where, "rises to %.1f m under the route point (%.1f, %.1f, %.1f)",
                              bed.heightAt(q.x, q.z), q.x, q.y, q.z);
                place["seabed"].fail(std::string(where) + ": keep it 1.5 m below every route");
            }
        for (float h : bed.heights)
            d.floor = std::min(d.floor, h);
    }
    d.floor -= 2.f;
}

// The highest seabed of all places at every cell: the orbiting camera keeps above it in any level.
std::shared_ptr<Heightfield> highestSeabed(const WaterLevelData& d) {
    auto top = std::make_shared<Heightfield>(*d.seabeds.front());
    for (const auto& bed : d.seabeds)
        for (size_t k = 0; k < top->heights.size(); ++k)
            top->heights[k] = std::max(top->heights[k], bed->heights[k]);
    return top;
}

// A box with a zero or negative side is rejected, because the same size later feeds both the
// collider and the mesh scale.
std::vector<Hazard> readHazards(const DataField& list) {
    std::vector<Hazard> out;
    for (size_t i = 0, n = list.size(scenery::kMaxHazards); i < n; ++i) {
        Hazard h{list[i]["name"].text(), scenery::readPlaced(list[i]["position"]),
                 scenery::readPlaced(list[i]["size"])};
        if (h.size.x <= 0.f || h.size.y <= 0.f || h.size.z <= 0.f)
            list[i]["size"].fail("every side must be above 0");
        out.push_back(std::move(h));
    }
    return out;
}

WaterLevelData readWaterLevel() {
    DataFile file = DataFile::load(kFile);
    DataField root = file.root();
    WaterLevelData d;
    root.allowOnly({"playerStart", "seabed", "surfaceHeight", "caustics", "nets", "glassCages", "introCamera",
                    "playCamera", "rigCamera", "deathCamera"});
    d.start = {scenery::readPlaced(root["playerStart"]["position"]),
               root["playerStart"]["yaw"].number(0.f, 360.f)};
    DataField bed = root["seabed"];
    scenery::readGround(bed, d.origin, d.size, d.cellSize);
    d.surface = root["surfaceHeight"].number(-scenery::kWorldExtent, scenery::kWorldExtent);
    DataField c = root["caustics"];
    d.causticFrames = c["frames"].integer(1, 64);
    d.fps = c["fps"].integer(1, 120);
    d.causticSize = c["size"].integer(8, 256);
    d.causticPosition = scenery::readPlaced(c["position"]);
    d.nets = readHazards(root["nets"]);
    d.cages = readHazards(root["glassCages"]);
    d.intro = level::controllerFrom(root["introCamera"]);
    d.playCamera = level::readCameraPose(root["playCamera"]);
    d.views = level::readViewsData();
    d.rigCamera = level::readCameraPose(root["rigCamera"]);
    d.deathCamera = level::readCameraPose(root["deathCamera"]);
    d.crocodile = water::swimRigController();

    // The levels: each has its own panel and its own level root.
    // The level file is read once: its records and the hunt's rosters come from the same text.
    const game::state::Environment& water = *game::state::environmentFor(game::state::kEnvWater);
    const DataFile levelFile = level::loadLevelFile(water);
    level::EnvironmentLevelData env =
        level::readEnvironmentLevels(levelFile, water, {d.origin, d.origin + d.size});
    level::reserveCrowd(env);
    for (size_t i = 0; i < env.levels.size(); ++i) {
        level::LevelData& l = env.levels[i];
        l.record.panel = static_cast<int>(d.panels.size());
        l.record.root = static_cast<int>(i);
        l.panel.name = "Level" + std::to_string(i + 1);
        d.panels.push_back(l.panel);
    }
    d.book = std::make_shared<game::state::LevelBook>();
    d.book->environments.push_back(env.records());
    d.rosters = water::readRosters(levelFile.root()["levels"]);
    readPlaces(levelFile.root()["levels"], d);
    return d;
}

// A solid group blocks what runs into it; otherwise the boxes are triggers that can be entered.
// hidden turns off only the renderer, so the collider still works.
void hazards(const std::vector<Hazard>& list, const char* group, const char* tag, bool solid,
             const MaterialPtr& material, Object* parent, bool hidden = false) {
    Object* root = createObject(group, parent);
    for (const Hazard& h : list) {
        Object* o = createObject(h.name, root);
        o->setTag(tag);
        o->transform().setPosition(h.position);
        auto& box = o->add<BoxCollider>(h.size);
        box.isTrigger = !solid;
        Object* look = createObject("Mesh", o);
        // Only the mesh child is scaled; the collider on its parent already has the real size, and
        // a scale there could apply it twice.
        look->transform().setLocalScale(h.size);
        // Nets are invisible until the crocodile swims into them.
        look->add<MeshRenderer>(meshes::box(), material).setEnabled(!hidden);
    }
}

// A level's place under its root: the seabed and its props and its caustic light from above through the
// waves, turned towards the crocodile. All of it shows while the level is played, and none of it in another
// level.
void buildPlaceOf(const WaterLevelData& d, size_t i, Object& levelRoot, level::Trunks* blockers) {
    const water::Place& place = d.places[i];
    Object* root = createObject("Place", &levelRoot);
    water::buildPlace(place, d.seabeds[i], d.origin, d.size, root, blockers);

    Object* caustics = createObject("CausticLight", root);
    caustics->transform().setPosition(d.causticPosition);
    caustics->transform().setEulerAngles({80.f, 0.f, 0.f});
    Light& light = caustics->add<Light>();
    light.color = place.light;
    light.intensity = place.lightStrength;
    light.cookieSize = 14.f;
    light.setEnabled(false);
    auto& animate = caustics->add<game::CausticLightScript>();
    animate.causticsLight = &light;
    animate.fps = d.fps;
    animate.frames = water::causticFrames(d.causticFrames, d.causticSize, place.caustics);
    caustics->add<game::LIGHT>();
}

void buildWater(const WaterLevelData& d) {
    // The look is that of the level about to be played (the director opens the same one at its
    // start), so it is in place from the first frame drawn; the look goes with the scene, so
    // building it in the background leaves the running scene's.
    const auto progress = game::state::EnvironmentProgress::of(game::state::kEnvWater);
    const int played = progress ? progress->currentLevel() : 1;
    const size_t shown = static_cast<size_t>(std::clamp(played, 1, static_cast<int>(d.places.size()))) - 1;
    createObject("RenderSettings")->add<SceneRenderSettings>(water::placeLook(d.places[shown]));
    auto blockers = std::make_shared<level::Trunks>();  // what stands in the played level's place

    level::Controllers controllers = level::buildControllers();
    Object* managerObject = controllers.directorObject;
    Object* resultObject = controllers.resultObject;
    Object* pause = controllers.pause;
    game::manage& director = *controllers.director;
    game::GamePoint& result = *controllers.result;

    scenery::Area sea{"Sea", d.origin, d.origin + d.size, ""};
    // Under water nothing asks whether it is in the water: the volume keeps its surface, not its
    // trigger, so the creatures' triggers do not all overlap it on every step.
    Object* water = scenery::waterVolume(sea, d.floor, d.surface, nullptr);
    if (auto* volume = water->get<BoxCollider>()) destroy(volume);

    Object* hazardRoot = createObject("Hazards");
    // Nets and glass are see-through fills over whatever lies behind them, often much of the screen
    // when the crocodile swims up to a cage; the caustics are not cast on them, so their pixels take
    // the cheapest path (the colour worked out per vertex, no texture reads).
    MaterialPtr net = makeMaterial("Net", {0.75f, 0.7f, 0.55f, 0.45f});
    net->transparent = true;
    net->doubleSided = true;
    net->receivesCookie = false;
    MaterialPtr glass = makeMaterial("Glass", {0.7f, 0.9f, 1.f, 0.3f});
    glass->transparent = true;
    glass->receivesCookie = false;
    hazards(d.nets, "Nets", "Net", false, net, hazardRoot, true);
    hazards(d.cages, "GlassCages", "GlassCage", true, glass, hazardRoot);

    Object* levels = createObject("Levels");
    for (size_t i = 0; i < d.panels.size(); ++i) {
        Object* l = createObject("Level" + std::to_string(i + 1), levels);
        l->setActive(false);
        director.levels.push_back(l);
        if (i < d.places.size()) buildPlaceOf(d, i, *l, i == shown ? blockers.get() : nullptr);
    }
    std::shared_ptr<Heightfield> field = highestSeabed(d);

    level::Hud hud = level::buildHud(true);
    Canvas* controls = level::buildControls(true);
    const Prefab blood = water::bloodPrefab();
    const water::Bars bars = water::targetBars(hud);
    for (size_t i = 0; i < d.rosters.size() && i < director.levels.size(); ++i)
        water::buildRoster(d.rosters[i], *director.levels[i].get(), director, result, bars, blood);
    water::seaBounds(d.origin, d.size, d.floor, d.surface);
    director.instructions = level::buildInstructionPanels(d.panels, *managerObject);
    Object* help = level::buildHelp(true);
    level::EndParts end = level::buildEndCanvas(*resultObject);
    level::Rig rig = level::buildRig(true, d.crocodile, d.intro, d.playCamera, d.rigCamera);
    rig.player->transform().setPosition(d.start.position);
    rig.player->transform().setEulerAngles({0.f, d.start.yaw, 0.f});
    Object* deathCamera = createObject("DeathCamera", rig.player);
    deathCamera->transform().setLocalPosition(d.deathCamera.position);
    deathCamera->transform().setLocalEulerAngles(d.deathCamera.euler);
    deathCamera->add<Camera>().depth = 1;
    deathCamera->setActive(false);

    level::wire(director, result, hud, *controls, end, rig, *pause, help);
    water::bindControls(*controls, water::buildSwimmingCrocodile(rig, blood));
    level::buildPauseAndCameras(*pause, hud, end, *controls, rig, field, true);
    level::buildFeedback(rig, hud);
    level::buildViews(rig, hud, director.instructions, d.views, true);
    director.levelBook = d.book;
    result.levelBook = d.book;
    result.cam1 = deathCamera;
    result.extra = hud.timeButtons;
    level::buildEndViews(rig, result, d.views, blockers);
}

}  // namespace

// Passes the reader and the builder separately: readWaterLevel creates no objects, and buildWater
// receives its data as the finished result.
void buildWaterLevelScene() {
    level::buildFromData(game::state::scenes::kWaterLevel, readWaterLevel, buildWater);
}

}  // namespace content
