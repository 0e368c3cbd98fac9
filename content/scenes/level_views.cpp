#include "content/scenes/level_views.h"

#include "content/scenes/level_pause_camera.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "game/pause_camera/camerasc.h"
#include "game/pause_camera/su_camera_follow.h"
#include "game/pause_camera/switched_view.h"

namespace content::level {

using namespace engine;

namespace {

LevelView readView(const DataField& f) {
    f.allowOnly({"name", "distance", "height", "pitch", "fieldOfView", "followDamping", "lookAtDamping"});
    LevelView v;
    v.name = f["name"].text();
    if (v.name.empty() || v.name.find('/') != std::string::npos)
        f["name"].fail("expected an object name without \"/\"");
    v.distance = f["distance"].number(0.5f, 100.f);
    v.height = f["height"].number(-20.f, 100.f);
    v.pitch = f["pitch"].number(-80.f, 80.f);
    v.fieldOfView = f["fieldOfView"].number(10.f, 120.f);
    v.followDamping = f["followDamping"].number(0.01f, 10.f);
    v.lookAtDamping = f["lookAtDamping"].number(0.01f, 50.f);
    return v;
}

std::array<LevelView, 2> readViews(const DataField& list) {
    list.expectSize(2);
    std::array<LevelView, 2> views{readView(list[size_t{0}]), readView(list[size_t{1}])};
    // A view named like the play camera would hide it from paths; two alike, from each other.
    if (views[0].name == views[1].name || views[0].name == "PlayCamera" || views[1].name == "PlayCamera")
        list.fail("expected two names that differ from each other and from PlayCamera");
    return views;
}

ViewsData readViewsRoot(const DataField& root) {
    root.allowOnly({"_comment", "views", "viewButton", "lookAround"});
    ViewsData d;
    const DataField views = root["views"];
    views.allowOnly({"land", "water"});
    d.land = readViews(views["land"]);
    d.water = readViews(views["water"]);
    const DataField b = root["viewButton"];
    b.allowOnly({"position", "size", "label"});
    d.buttonPosition = b["position"].vec2();
    d.buttonSize = b["size"].vec2();
    if (d.buttonSize.x < 40.f || d.buttonSize.y < 40.f || d.buttonSize.x > 200.f || d.buttonSize.y > 200.f)
        b["size"].fail("expected a size from 40 to 200 reference pixels a side, large enough for a finger");
    d.buttonLabel = b["label"].text();
    const DataField look = root["lookAround"];
    look.allowOnly({"rotspeed", "dir"});
    d.lookSpeed = look["rotspeed"].number(0.f, 10.f);
    d.lookDirection = look["dir"].number(-1.f, 1.f);
    return d;
}

}  // namespace

ViewsData readViewsData(const std::string& file) {
    return readViewsRoot(DataFile::load(file).root());
}

ViewsData parseViewsData(const std::string& text, const std::string& name) {
    return readViewsRoot(DataFile::parse(text, name).root());
}

void buildViews(const Rig& rig, const Hud& hud, const std::vector<ObjectRef>& instructions,
                const ViewsData& data, bool water) {
    if (!rig.player || !rig.playCamera || !hud.timeButtons) return;
    Button& button = roundButton(hud.timeButtons, "ViewButton", data.buttonLabel, data.buttonPosition,
                                 data.buttonSize, Key::V);
    auto& views = button.object().add<game::camerasc>();
    button.addClick(button.object(), "camerasc.cam");
    views.cam1 = rig.playCamera;
    // The other two chase the crocodile as the follow camera does, each with a lens pitched down at
    // it; drawn at the play camera's depth, under the death and win views, which take over at the end
    // of the level whatever view is shown.
    const std::array<LevelView, 2>& list = water ? data.water : data.land;
    ObjectRef* slots[2] = {&views.cam2, &views.cam3};
    for (size_t i = 0; i < 2; ++i) {
        const LevelView& view = list[i];
        // Not under the crocodile: a child would turn with it at once, and steering relative to it
        // would spin the crocodile round on the spot.
        Object* v = createObject(view.name);
        auto& chase = v->add<game::SU_CameraFollow>();
        chase.target = rig.player;
        chase.followMode = game::SU_CameraFollow::FollowMode::CHASE;
        chase.updateMode = game::SU_CameraFollow::UpdateMode::LATE_UPDATE;
        chase.distance = view.distance;
        chase.chaseHeight = view.height;
        chase.followDamping = view.followDamping;
        chase.lookAtDamping = view.lookAtDamping;
        chase.LockCamera = true;
        // It starts where the chase settles, and steering follows its heading, so "forward" is up the
        // screen.
        v->add<game::SwitchedView>().fallback = rig.playCamera;
        Object* lens = createObject("Lens", v);
        lens->transform().setLocalEulerAngles({view.pitch, 0.f, 0.f});
        lens->add<Camera>().fieldOfView = view.fieldOfView;
        v->setActive(false);
        *slots[i] = v;
    }
    // The level's play button starts the levels the switcher names on the first view.
    for (const ObjectRef& panel : instructions)
        if (Object* p = panel.get())
            if (Object* play = p->find("Play"))
                if (auto* b = play->get<Button>()) b->addClick(button.object(), "camerasc.cameracall");
}

}  // namespace content::level
