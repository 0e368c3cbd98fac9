// "Game6": the underwater world of the fifteen Water levels. A seabed under a deep volume of
// water lit by animated caustics, with nets and glass cages as hazards; each level has its own root
// for the prey and predators it holds.
#include <cmath>

#include "content/scenes/crowd_capacity.h"
#include "content/scenes/end_views.h"
#include "content/scenes/level_parts.h"
#include "content/scenes/level_pause_camera.h"
#include "content/scenes/level_records.h"
#include "content/scenes/level_scenes.h"
#include "content/scenes/scenery.h"
#include "content/scenes/water_creatures.h"
#include "content/scenes/water_crocodile.h"
#include "content/scenes/water_mines.h"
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
    float cellSize = 4.f, seabed = 0.f, bumps = 0.f, surface = 40.f;
    int causticFrames = 16, fps = 30, causticSize = 64;
    Vec3 causticPosition{0.f, 80.f, 0.f};
    std::vector<Hazard> nets, cages;
    int rocks = 0;
    uint32_t rockSeed = 0;
    std::shared_ptr<const AnimatorController> intro;
    std::shared_ptr<const AnimatorController> crocodile;
    level::CameraPose playCamera;
    level::ViewsData views;  // the VIEW button's views and the end views' look-around
    std::vector<water::Roster> rosters;
    std::vector<water::Mine> mines;
};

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
    root.allowOnly({"playerStart", "seabed", "surfaceHeight", "caustics", "nets", "glassCages", "rocks",
                    "introCamera", "playCamera", "rigCamera", "deathCamera", "mines"});
    d.start = {scenery::readPlaced(root["playerStart"]["position"]),
               root["playerStart"]["yaw"].number(0.f, 360.f)};
    DataField bed = root["seabed"];
    scenery::readGround(bed, d.origin, d.size, d.cellSize);
    d.seabed = bed["height"].number(-scenery::kWorldExtent, scenery::kWorldExtent);
    d.bumps = bed["bumps"].number(0.f, 20.f);
    d.surface = root["surfaceHeight"].number(-scenery::kWorldExtent, scenery::kWorldExtent);
    if (d.surface <= d.seabed + d.bumps) root["surfaceHeight"].fail("must lie above the seabed");
    DataField c = root["caustics"];
    d.causticFrames = c["frames"].integer(1, 64);
    d.fps = c["fps"].integer(1, 120);
    d.causticSize = c["size"].integer(8, 256);
    d.causticPosition = scenery::readPlaced(c["position"]);
    d.nets = readHazards(root["nets"]);
    d.cages = readHazards(root["glassCages"]);
    d.rocks = root["rocks"]["count"].integer(0, 1000);
    d.rockSeed = static_cast<uint32_t>(root["rocks"]["seed"].integer(0, 1 << 30));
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
    if (root.has("mines")) d.mines = water::readMines(root["mines"]);
    return d;
}

// Frames of the caustic pattern: bright wavering lines that drift over one period.
std::vector<TexturePtr> causticFrames(int count, int size) {
    std::vector<TexturePtr> frames;
    const float tau = 6.2831853f;
    for (int f = 0; f < count; ++f) {
        float phase = static_cast<float>(f) / static_cast<float>(count);
        std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
                float a = std::sin(tau * (2.f * u + 0.35f * std::sin(tau * (v + phase))));
                float b = std::sin(tau * (2.f * v + 0.35f * std::sin(tau * (u - phase))));
                float line = std::pow(1.f - std::abs(a), 6.f) + std::pow(1.f - std::abs(b), 6.f);
                uint8_t level = static_cast<uint8_t>(std::clamp(90.f + 165.f * line, 0.f, 255.f));
                size_t i = (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
                rgba[i] = level;
                rgba[i + 1] = level;
                rgba[i + 2] = level;
                rgba[i + 3] = 255;
            }
        auto frame = std::make_shared<Texture>(size, size, std::move(rgba));
        frame->redOnly = true;  // grey: one channel to read on every lit pixel
        frames.push_back(std::move(frame));
    }
    return frames;
}

std::shared_ptr<Heightfield> seabedField(const WaterLevelData& d) {
    return scenery::sampledField(d.origin, d.size, d.cellSize, [&d](float x, float z) {
        return d.seabed + d.bumps * (0.6f * std::sin(x * 0.07f) * std::cos(z * 0.05f) +
                                     0.4f * std::sin((x + z) * 0.13f));
    });
}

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
        look->transform().setLocalScale(h.size);
        // Nets are invisible until the crocodile swims into them.
        look->add<MeshRenderer>(meshes::box(), material).setEnabled(!hidden);
    }
}

void buildWater(const WaterLevelData& d) {
    // The look goes with the scene, so building it in the background leaves the running scene's.
    createObject("RenderSettings")->add<SceneRenderSettings>(RenderSettings::underwater());

    level::Controllers controllers = level::buildControllers();
    Object* managerObject = controllers.directorObject;
    Object* resultObject = controllers.resultObject;
    Object* pause = controllers.pause;
    game::manage& director = *controllers.director;
    game::GamePoint& result = *controllers.result;

    // Light from above through the waves, turned towards the crocodile.
    Object* caustics = createObject("CausticLight");
    caustics->transform().setPosition(d.causticPosition);
    caustics->transform().setEulerAngles({80.f, 0.f, 0.f});
    Light& light = caustics->add<Light>();
    light.color = {0.75f, 0.92f, 1.f};
    light.cookieSize = 14.f;
    light.setEnabled(false);
    auto& animate = caustics->add<game::CausticLightScript>();
    animate.causticsLight = &light;
    animate.fps = d.fps;
    animate.frames = causticFrames(d.causticFrames, d.causticSize);
    caustics->add<game::LIGHT>();

    std::shared_ptr<Heightfield> field = seabedField(d);
    Object* seabed = scenery::terrainObject("Seabed", field, "sand", d.seabed + d.bumps + 10.f);
    Object* rocks = createObject("Rocks", seabed);
    MaterialPtr rock = makeMaterial("Rock", {0.4f, 0.42f, 0.45f, 1.f});
    MaterialPtr weed = makeMaterial("Weed", {0.15f, 0.5f, 0.3f, 1.f});
    scenery::Scatter scatter(d.rockSeed);
    for (int i = 0; i < d.rocks; ++i) {
        float x = scatter.range(d.origin.x + 4.f, d.origin.x + d.size.x - 4.f);
        float z = scatter.range(d.origin.y + 4.f, d.origin.y + d.size.y - 4.f);
        float s = scatter.range(0.8f, 3.5f);
        bool isWeed = scatter.next01() < 0.4f;
        Object* o = createObject(isWeed ? "Weed" : "Rock", rocks);
        o->transform().setPosition({x, field->heightAt(x, z) + (isWeed ? s : s * 0.3f), z});
        o->transform().setLocalScale(isWeed ? Vec3(0.3f, 2.f * s, 0.3f) : Vec3(s, s * 0.7f, s * 1.2f));
        // A weed is a thin stalk, too small to read on the map; the rocks stay on it.
        o->add<MeshRenderer>(isWeed ? meshes::cylinder() : meshes::sphere(), isWeed ? weed : rock).onMap =
            !isWeed;
    }
    seabed->setActive(false);
    water::buildMines(d.mines, *field);

    scenery::Area sea{"Sea", d.origin, d.origin + d.size, ""};
    // Under water nothing asks whether it is in the water: the volume keeps its surface, not its
    // trigger, so the creatures' triggers do not all overlap it on every step.
    Object* water = scenery::waterVolume(sea, d.seabed - d.bumps - 2.f, d.surface, nullptr);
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
    }

    level::Hud hud = level::buildHud(true);
    Canvas* controls = level::buildControls(true);
    const Prefab blood = water::bloodPrefab();
    const water::Bars bars = water::targetBars(hud);
    for (size_t i = 0; i < d.rosters.size() && i < director.levels.size(); ++i)
        water::buildRoster(d.rosters[i], *director.levels[i].get(), director, result, bars, blood);
    water::seaBounds(d.origin, d.size, d.seabed - d.bumps - 2.f, d.surface);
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
    level::buildViews(rig, hud, director.instructions, d.views, true);
    director.terr = seabed;
    director.levelBook = d.book;
    result.levelBook = d.book;
    result.cam1 = deathCamera;
    result.extra = hud.timeButtons;
    level::buildEndViews(rig, result, d.views);
}

}  // namespace

void buildWaterLevelScene() {
    level::buildFromData(game::state::scenes::kWaterLevel, readWaterLevel, buildWater);
}

}  // namespace content
