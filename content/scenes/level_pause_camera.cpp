#include "content/scenes/level_pause_camera.h"

#include "content/scenes/ad_content.h"
#include "content/scenes/level_parts.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/kits/character/chase_look.h"
#include "engine/kits/character/third_person_camera.h"
#include "engine/kits/minimap/minimap_marker.h"
#include "engine/math/heightfield.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_drag_area.h"
#include "engine/ui/ui_rect.h"
#include "game/ads/ad_keep_out.h"
#include "game/pause_camera/panel_switch.h"
#include "game/pause_camera/parking_anim1.h"
#include "game/pause_camera/pause_setting.h"
#include "game/pause_camera/su_camera_follow.h"

namespace content::level {

using namespace engine;

namespace {

const Vec4 kPanel{0.06f, 0.14f, 0.1f, 0.95f};
const Vec4 kSolidPanel{0.1f, 0.22f, 0.15f, 1.f};  // panels over the pause panel
const Vec4 kOrange{0.95f, 0.62f, 0.12f, 1.f};
const Vec4 kGold{1.f, 0.82f, 0.2f, 1.f};
const Vec4 kRound{1.f, 1.f, 1.f, 0.8f};
const Vec4 kDark{0.1f, 0.1f, 0.1f, 1.f};

void caption(Object* parent, const std::string& text, float size, Vec4 color = Vec4(1.f), bool wrap = false) {
    Object* o = createObject("Label", parent);
    Text& t = o->add<Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = UiTextAlign::Center;
    t.color = color;
    t.wrap = wrap;
}

Button& button(Object* parent, const char* name, const std::string& text, Vec2 anchor, Vec2 position,
               Vec2 size, Object& target, const char* operation, Vec4 color = kOrange,
               Vec4 textColor = Vec4(1.f)) {
    Object* o = element(name, parent, anchor, position, size);
    Image& face = image(o, color, std::min(size.x, size.y) * 0.5f);
    Button& b = o->add<Button>();
    b.targetGraphic = &face;
    b.addClick(target, operation);
    caption(o, text, std::min(size.y * 0.42f, size.x * 0.26f), textColor);
    return b;
}

// A full-screen canvas with a dimmer that covers (and so blocks) everything under it.
Object* overlayCanvas(const char* name, int sortOrder, Vec4 dim) {
    Object* root = createObject(name);
    Canvas& c = root->add<Canvas>();
    c.sortOrder = sortOrder;
    c.matchWidthOrHeight = 1.f;  // as every level canvas: one vertical layout at every width
    c.navigable = true;
    c.setEnabled(false);
    Object* shade = createObject("Shade", root);
    shade->add<UiRect>().stretch();
    shade->add<Image>().color = dim;
    return root;
}

}  // namespace

Button& roundButton(Object* row, const char* name, const std::string& label, Vec2 position, Vec2 size,
                    Key key) {
    Object* o = element(name, row, {0.5f, 0.5f}, position, size);
    Image& face = image(o, kRound, std::min(size.x, size.y) * 0.5f);
    Button& b = o->add<Button>();
    b.targetGraphic = &face;
    b.key = key;
    caption(o, label, 22.f, kDark);
    return b;
}

PauseParts buildPause(Object& pause, const Hud& hud, const EndParts& end) {
    PauseParts parts;
    auto& setting = *pause.get<game::PauseSetting>();
    AudioSource& click = pause.add<AudioSource>();
    click.playOnAwake = false;
    click.setClip(ClipLibrary::find("click"));
    setting.button = &click;

    // The HUD's pause button (Escape or the phone's back button work it too).
    if (Object* p = hud.timeButtons ? hud.timeButtons->find("Pause") : nullptr)
        if (auto* b = p->get<Button>()) b->addClick(pause, "PauseSetting.pause");

    // The half second between the press and the panel: a dim overlay that takes the pointer.
    Object* wait = overlayCanvas("PauseWaitCanvas", 45, {0.f, 0.f, 0.f, 0.35f});
    parts.waitCanvas = wait->get<Canvas>();
    Object* loading = element("Loading", wait, {0.5f, 0.5f}, {0.f, 0.f}, {360.f, 90.f}, false);
    image(loading, kPanel, 20.f);
    caption(loading, "Pausing...", 36.f, kGold);
    setting.loading = loading;
    setting.Endcanvas = parts.waitCanvas;

    Object* root = overlayCanvas("PauseCanvas", 40, {0.f, 0.f, 0.f, 0.55f});
    parts.pauseCanvas = root->get<Canvas>();
    setting.pauseCanvas = parts.pauseCanvas;
    Object* panel = element("Panel", root, {0.5f, 0.5f}, {0.f, 10.f}, {520.f, 560.f});
    image(panel, kPanel, 28.f);
    Object* title = element("Title", panel, {0.5f, 1.f}, {0.f, -50.f}, {460.f, 70.f});
    caption(title, "PAUSED", 52.f, kGold);
    struct Row {
        const char* name;
        const char* text;
        const char* operation;
    };
    const Row rows[] = {{"Resume", "RESUME", "PauseSetting.Resume"},
                        {"Restart", "RESTART", "PauseSetting.Restart"},
                        {"Levels", "LEVELS", "PauseSetting.NextButton"},
                        {"MainMenu", "MAIN MENU", "PauseSetting.MainMenu"}};
    for (int i = 0; i < 4; ++i) {
        Button& b = button(panel, rows[i].name, rows[i].text, {0.5f, 1.f}, {0.f, -140.f - 78.f * i},
                           {340.f, 64.f}, pause, rows[i].operation);
        if (i == 0) {
            b.key = Key::Escape;
            b.altKey = Key::GamepadStart;  // Start pauses and resumes
            b.focusRank = 1;
        }
    }
    // Small round buttons along the bottom: settings, rate, leave.
    Button& set = button(panel, "Settings", "SET", {0.5f, 0.f}, {-110.f, 55.f}, {84.f, 84.f}, pause,
                         "PauseSetting.setting", kRound, kDark);
    button(panel, "Rate", "RATE", {0.5f, 0.f}, {0.f, 55.f}, {84.f, 84.f}, pause, "PauseSetting.RateUSButton",
           kRound, kDark);

    // The settings panel and the object shown with it: a mark on the settings button, which stays
    // after the panel's back button until the settings button is pressed again.
    Object* strip = element("SettingsMark", &set.object(), {1.f, 1.f}, {-8.f, -8.f}, {20.f, 20.f}, false);
    image(strip, kGold, 10.f);
    Object* settings = element("SettingsPanel", root, {0.5f, 0.5f}, {0.f, 10.f}, {480.f, 260.f}, false);
    image(settings, kSolidPanel, 24.f);
    Object* st = element("Title", settings, {0.5f, 1.f}, {0.f, -40.f}, {420.f, 60.f});
    caption(st, "SETTINGS", 40.f, kGold);
    Object* note = element("Note", settings, {0.5f, 0.5f}, {0.f, 5.f}, {420.f, 70.f});
    caption(note, "Sound and music are set from the main menu.", 24.f, Vec4(1.f), true);
    button(settings, "Back", "BACK", {0.5f, 0.f}, {0.f, 50.f}, {200.f, 60.f}, pause,
           "PauseSetting.settingback");
    setting.settin = settings;
    setting.settin2 = strip;
    parts.settings = settings;

    // Leaving the level: a confirmation over a shade that keeps the panel under it from the pointer.
    Object* confirm = createObject("Confirm", root);
    confirm->add<UiRect>().stretch();
    image(confirm, {0.f, 0.f, 0.f, 0.45f});
    confirm->add<game::PanelSwitch>();
    confirm->setActive(false);
    Object* question = element("Panel", confirm, {0.5f, 0.5f}, {0.f, 10.f}, {480.f, 240.f});
    image(question, kSolidPanel, 24.f);
    Object* ct = element("Question", question, {0.5f, 1.f}, {0.f, -60.f}, {440.f, 80.f});
    caption(ct, "Leave the level for the main menu?", 30.f, Vec4(1.f), true);
    button(question, "Yes", "YES", {0.5f, 0.f}, {-90.f, 55.f}, {150.f, 60.f}, pause, "PauseSetting.YesBtn");
    Button& no =
        button(question, "No", "NO", {0.5f, 0.f}, {90.f, 55.f}, {150.f, 60.f}, pause, "PauseSetting.NoBtn");
    no.addClick(*confirm, "PanelSwitch.hide");
    button(panel, "Leave", "EXIT", {0.5f, 0.f}, {110.f, 55.f}, {84.f, 84.f}, *confirm, "PanelSwitch.show",
           kRound, kDark);
    parts.confirm = confirm;

    // The end panel's replay (after a win the current level has moved on; this goes back to it).
    if (Object* endPanel = end.canvas ? end.canvas->object().find("Panel") : nullptr)
        button(endPanel, "Replay", "REPLAY", {0.f, 0.f}, {90.f, 50.f}, {140.f, 60.f}, pause,
               "PauseSetting.Restart1");
    return parts;
}

void buildCameras(const Rig& rig, const Hud& hud, std::shared_ptr<const Heightfield> ground, bool water) {
    Object* cam = rig.playCamera;
    if (!cam) return;
    auto& orbit = cam->add<ThirdPersonCamera>();
    orbit.target = rig.player;
    orbit.terrain = ground;
    orbit.distance = water ? 9.f : 8.f;
    orbit.height = water ? 1.5f : 2.f;
    orbit.pitch = 15.f;
    orbit.horizontalSpeed = 2.f;
    orbit.verticalSpeed = 1.5f;
    orbit.minVerticalAngle = water ? -50.f : -10.f;
    orbit.maxVerticalAngle = 70.f;
    orbit.groundClearance = 0.5f;
    orbit.setEnabled(false);
    auto& follow = cam->add<game::SU_CameraFollow>();
    follow.target = rig.player;
    follow.followMode = game::SU_CameraFollow::FollowMode::CHASE;
    follow.updateMode = game::SU_CameraFollow::UpdateMode::LATE_UPDATE;
    follow.distance = water ? 8.f : 7.f;
    follow.chaseHeight = water ? 2.f : 2.2f;
    follow.followDamping = 0.4f;
    follow.lookAtDamping = 4.f;
    // Levels open following the crocodile; the camera button switches to free look and back.
    follow.LockCamera = true;
    // In follow mode a drag still turns the view for a while; released, it eases back behind.
    auto& chaseLook = cam->add<ChaseLook>();
    chaseLook.target = rig.player;
    chaseLook.terrain = ground;
    chaseLook.height = orbit.height;
    chaseLook.groundClearance = orbit.groundClearance;
    chaseLook.minPitch = water ? -40.f : -20.f;
    chaseLook.tilt = water ? 8.f : 10.f;

    // Dragging on the right half of the screen turns the camera; every control drawn above wins.
    Object* look = createObject("LookCanvas");
    Canvas& lookCanvas = look->add<Canvas>();
    lookCanvas.sortOrder = -10;
    lookCanvas.matchWidthOrHeight = 1.f;
    Object* area = createObject("LookArea", look);
    UiRect& r = area->add<UiRect>();
    r.anchorMin = {0.5f, 0.f};
    r.anchorMax = {1.f, 1.f};
    r.size = {0.f, 0.f};
    area->add<TouchDragArea>().sensitivity = 0.08f;

    // The map view: a top-down camera over the crocodile, in the top-right corner.
    Object* map = createObject("MapCamera", rig.player);
    map->transform().setLocalPosition({0.f, 80.f, 0.f});
    map->transform().setLocalEulerAngles({90.f, 0.f, 0.f});
    Camera& mapView = map->add<Camera>();
    mapView.depth = 10;
    mapView.orthographic = true;
    mapView.orthographicSize = water ? 30.f : 40.f;
    // In the right column under the round buttons; the enemies' health bars stand to its left.
    mapView.viewport = {0.82f, 0.485f, 0.17f, 0.22f};
    mapView.useFog = false;
    mapView.showsMapMarkers = true;
    // The ground under the map moves little from frame to frame: it is drawn every 4th frame and
    // shown in between, while the markers over it move every frame.
    mapView.redrawEvery = 4;
    mapView.setEnabled(false);
    // The crocodile on the map.
    rig.player->add<MinimapMarker>(Vec4(1.f, 0.85f, 0.2f, 1.f), "dot", water ? 3.f : 4.f);

    // The row of round buttons under the stars: map, camera, pause (the HUD's own).
    Object* row = hud.timeButtons;
    if (!row) return;
    row->get<UiRect>()->pin({1.f, 1.f}, {-60.f, -166.f}, {80.f, 80.f});
    roundButton(row, "CameraButton", "CAM", {-90.f, 0.f}, {72.f, 72.f}, Key::C)
        .addClick(*cam, "SU_CameraFollow.camera1rotataiononoff");
    Button& mapB = roundButton(row, "MapButton", "MAP", {-180.f, 0.f}, {72.f, 72.f}, Key::M);
    Object* mapButton = &mapB.object();
    auto& toggle = mapButton->add<game::ParkingAnim1>();
    toggle.rccamera = &mapView;
    mapB.addClick(*mapButton, "ParkingAnim1.MapBtn");
    // Wide enough for the longest hint at 4:3, with the right edge a little in from the screen's.
    if (Object* hints = hud.root ? hud.root->find("CameraHints") : nullptr)
        hints->get<UiRect>()->pin({1.f, 0.5f}, {-202.f, -95.f}, {384.f, 150.f});
}

void buildPauseAndCameras(Object& pause, const Hud& hud, const EndParts& end, Canvas& controls,
                          const Rig& rig, std::shared_ptr<const Heightfield> ground, bool water) {
    buildPause(pause, hud, end);
    buildCameras(rig, hud, std::move(ground), water);
    controls.object().add<game::AdKeepOut>();
    addAdsManager();
}

}  // namespace content::level
