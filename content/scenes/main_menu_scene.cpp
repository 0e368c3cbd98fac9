/*
 * Builds the whole main menu in code: the start screen with its dialogs, the crocodile store with
 * its 3D stage, the environment choice and the level pages. buildMainMenu makes the shared objects
 * and canvases, then passes a Menu through one builder per screen; each lays out its widgets and
 * stores pointers to them in the game components that run the menu. Buttons reach those components
 * through strings such as "PlayScreen.play", looked up on the object given beside them, so a
 * renamed operation or a moved component breaks its buttons. The builders depend on their order:
 * the store stage comes before the screens that use the store, and the start screen before those
 * that fill in coin texts.
 */
#include "content/scenes/main_menu_scene.h"

#include <string>

#include "content/models/creature_models.h"
#include "content/scenes/ad_content.h"
#include "content/scenes/menu_widgets.h"
#include "content/scenes/price_hint_view.h"
#include "content/scenes/scene_paths.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/frontend/back_audio.h"
#include "game/frontend/btnimagescrp.h"
#include "game/frontend/bus_selection.h"
#include "game/frontend/button_animation_active.h"
#include "game/frontend/events_complete_level.h"
#include "game/frontend/full_screen_option.h"
#include "game/frontend/imgcolorch.h"
#include "game/frontend/level_star_display.h"
#include "game/frontend/levels.h"
#include "game/frontend/loadingfill.h"
#include "game/frontend/menu_back_key.h"
#include "game/frontend/play_screen.h"
#include "game/frontend/state_pulse.h"
#include "game/frontend/vibration_switch.h"
#include "game/pause_camera/another_camera.h"
#include "game/state/environments.h"
#include "game/store/clrchanger.h"
#include "game/store/crocodile_selection_manager.h"
#include "game/store/owned_mark.h"
#include "game/store/stand_turner.h"

namespace content {

using namespace engine;
using namespace widgets;

namespace {

// The menus ask for banners in both top corners (320 x 50 reference pixels at most): the buttons and
// coin displays of the top row sit just under them.
constexpr float kTopRowY = -92.f;

// Everything the builders of the separate screens hand each other.
struct Menu {
    // The "Menu" object. It carries PlayScreen and Bus_Selection, so the "PlayScreen." and
    // "Bus_Selection." operations are bound to it.
    Object* root = nullptr;
    game::PlayScreen* screen = nullptr;
    game::Bus_Selection* flow = nullptr;
    game::Levels* levels = nullptr;
    // Null until buildStoreStage has run, like storeObject. The component sits on the store
    // camera, not on the menu root.
    game::clrchanger* store = nullptr;
    // The store camera's object, which the "clrchanger." operations are bound to.
    Object* storeObject = nullptr;
    // Carries Levels and, once the level screen is built, EventsCompleteLevel.
    Object* levelsObject = nullptr;
};

std::string number(int n) {
    return std::to_string(n);
}

// A group covering its whole parent (pages, environment roots, offer sets).
Object* layer(const std::string& name, Object* parent, bool active) {
    Object* o = stretched(name.c_str(), parent);
    o->setActive(active);
    return o;
}

// A pulse controller: "Idle" until the bool "Play" is set, then "Pulse" while it stays set.
std::shared_ptr<const AnimatorController> playPulseController() {
    // Built on the first call and shared from then on, so a rebuilt menu gets the same controller.
    // The states have no clip: the animator only tells idle from pulsing, and the size of the
    // movement is set on the StatePulse beside it.
    static std::shared_ptr<const AnimatorController> made = [] {
        auto c = std::make_shared<AnimatorController>("PlayPulse");
        c->addBool("Play");
        c->addState("Idle", 1.f, true);
        c->addState("Pulse", 1.f, true);
        c->addTransition("Idle", "Pulse", {AnimatorCondition::isTrue("Play")});
        c->addTransition("Pulse", "Idle", {AnimatorCondition::isFalse("Play")});
        c->finalize("PlayPulse");
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return made;
}

// The newest-level highlight: one looping state that plays once its animator is enabled.
std::shared_ptr<const AnimatorController> highlightController() {
    // It has no parameter and no transition, so enabling or disabling the animator is the only
    // switch. levelTile leaves it disabled.
    static std::shared_ptr<const AnimatorController> made = [] {
        auto c = std::make_shared<AnimatorController>("LevelHighlight");
        c->addState("Pulse", 1.2f, true);
        c->finalize("LevelHighlight");
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return made;
}

// ---- Start screen, settings, quit dialog, loading overlay ----

void buildStartScreen(Menu& m, Canvas& start, Canvas& quit, Canvas& loading) {
    game::PlayScreen& ps = *m.screen;
    Object* root = &start.object();
    backdrop(root, {0.08f, 0.3f, 0.22f, 1.f}, {0.03f, 0.12f, 0.08f, 1.f});

    // Under the top row, so that even on a 4:3 screen the coin display does not reach into it.
    Object* title = node("Title", root, kTop, {0.f, -185.f}, {900.f, 200.f});
    label(title, "Name", "SNAPMIRE", 96.f, kGold);
    Object* tagline = node("Tagline", title, kBottom, {0.f, -10.f}, {900.f, 50.f});
    label(tagline, "Text", "Eat. Snap. Survive.", 40.f);
    Object* hint = node("Hint", root, kBottom, {0.f, 150.f}, {900.f, 44.f});
    label(hint, "Text", "Pick a crocodile, choose a world and hunt your way through 45 levels", 28.f);

    Text& coins = coinDisplay(root, "Coins", kTopRight, {-150.f, kTopRowY});

    // One click runs two operations on the menu root, one for each of the two components that
    // share the flow: PlayScreen and Bus_Selection.
    Button& play = button(root, "Play", "PLAY", kCentre, {0.f, -30.f}, {340.f, 120.f}, kOrange,
                          {{m.root, "PlayScreen.play"}, {m.root, "Bus_Selection.playbtn"}}, 60.f);
    // The level tiles use the same field with the level number as its value: among the buttons
    // that can be pressed, the highest rank takes the focus.
    play.focusRank = 1;
    Object& playObject = play.object();
    auto& swap = playObject.add<game::btnimagescrp>();
    swap.a = &play;
    swap.image1 = "";
    swap.imag2 = "circle";
    play.addPress(playObject, "btnimagescrp.ondown");
    playObject.add<Animator>(playPulseController());
    auto& pulse = playObject.add<game::StatePulse>();
    pulse.amplitude = 0.05f;
    // Twenty sizes a second still read as a smooth breath, and the still start screen draws a frame
    // in three instead of every one.
    pulse.stepsPerSecond = 20.f;
    playObject.add<game::ButtonAnimationActive>().can_ = &start;
    Object* badge = node("New", &playObject, kTopRight, {-10.f, -4.f}, {90.f, 40.f});
    Image& badgeFace = image(badge, kRed, 16.f);
    // The badge overlaps the corner of PLAY. As it is no raycast target, a tap on it still reaches
    // the button; the other decorations laid over buttons are set up in the same way.
    badgeFace.raycastTarget = false;
    label(badge, "Text", "NEW", 24.f);
    badge->add<game::imgcolorch>().imga = &badgeFace;

    button(root, "QuickPlay", "Quick play", kCentre, {-190.f, -150.f}, {300.f, 76.f}, kGreen,
           {{m.root, "Bus_Selection.BusSelect"}});
    button(root, "Worlds", "Worlds", kCentre, {190.f, -150.f}, {300.f, 76.f}, kGreen,
           {{m.root, "Bus_Selection.Envselection"}});

    button(root, "Settings", "Settings", kBottomLeft, {130.f, 60.f}, {220.f, 70.f}, kSlate,
           {{m.root, "PlayScreen.seting"}});
    // The operation names do not follow the captions: "Settings" runs seting and shows
    // SettingPanel, while "More" runs SettingButton and belongs to SettingPanel_. Their Back
    // buttons are split likewise, into setingback and BackFromSetting.
    button(root, "More", "More", kBottomLeft, {370.f, 60.f}, {220.f, 70.f}, kSlate,
           {{m.root, "PlayScreen.SettingButton"}});
    button(root, "Quit", "Quit", kBottomRight, {-130.f, 60.f}, {220.f, 70.f}, kRed,
           {{m.root, "PlayScreen.quite"}});

    // The sound switch with its two faces.
    Button& sound = button(root, "Sound", "", kTopLeft, {110.f, kTopRowY}, {180.f, 64.f}, kSlate,
                           {{m.root, "PlayScreen.soud"}});
    // Both faces fill the button, whose own label is empty, so only one of them may be active at a
    // time. "On" is the one shown at first, and PlayScreen gets the pair as soundon and soundoff.
    Object* on = stretched("On", &sound.object());
    label(on, "Text", "Sound: on", 30.f);
    Object* off = stretched("Off", &sound.object());
    label(off, "Text", "Sound: off", 30.f, {1.f, 0.6f, 0.55f, 1.f});
    off->setActive(false);

    // Settings: the two volume bars in quarter steps.
    Object* settings =
        node(paths::kStartSettingPanel.name(), root, kCentre, {0.f, 0.f}, {760.f, 440.f}, false);
    image(settings, kPanel, 24.f);
    Object* settingsTitle = node("Title", settings, kTop, {0.f, -50.f}, {700.f, 60.f});
    label(settingsTitle, "Text", "Settings", 48.f, kGold);
    // Makes one volume row and returns the fill of its bar. Measured from the row's centre, minus
    // covers -92 to -28, the bar 0 to 240 and plus 268 to 332, which leaves 28 pixels between
    // neighbours. `minus` and `plus` name operations on the menu root.
    auto volumeRow = [&](const char* name, const char* caption, float y, const char* minus,
                         const char* plus) {
        Object* row = node(name, settings, kCentre, {0.f, y}, {700.f, 80.f});
        Object* text = node("Caption", row, kLeft, {90.f, 0.f}, {180.f, 60.f});
        label(text, "Text", caption, 32.f, kCream, UiTextAlign::Left);
        button(row, "Minus", "-", kCentre, {-60.f, 0.f}, {64.f, 64.f}, kOrange, {{m.root, minus}}, 44.f);
        Object* track = node("Bar", row, kCentre, {120.f, 0.f}, {240.f, 30.f});
        image(track, kDark, 10.f);
        Object* fill = stretched("Fill", track, 4.f);
        Image& bar = image(fill, kGreen, 7.f);
        // The level is shown by the fill amount, not by resizing the object, so the bar keeps its
        // 4 pixel margin inside the track.
        bar.fillMethod = Image::FillMethod::Horizontal;
        bar.raycastTarget = false;
        button(row, "Plus", "+", kCentre, {300.f, 0.f}, {64.f, 64.f}, kOrange, {{m.root, plus}}, 44.f);
        // PlayScreen keeps this image as SpeakerBar_ or MusicBar_; the row itself needs no
        // reference.
        return &bar;
    };
    ps.SpeakerBar_ = volumeRow("Speaker", "Sound", 95.f, "PlayScreen.SpeakerMinus", "PlayScreen.SpeakerPlus");
    ps.MusicBar_ = volumeRow("Music", "Music", 10.f, "PlayScreen.MusicMinus", "PlayScreen.MusicPlus");
    // The buzz at meals and hits, on or off.
    Object* vibrationRow = node("Vibration", settings, kCentre, {0.f, -75.f}, {700.f, 80.f});
    Object* vibrationCaption = node("Caption", vibrationRow, kLeft, {90.f, 0.f}, {180.f, 60.f});
    label(vibrationCaption, "Text", "Vibration", 32.f, kCream, UiTextAlign::Left);
    // This switch lives on its own row, so its button is bound to vibrationRow. Binding it to the
    // menu root like the buttons around it would miss the component.
    auto& vibration = vibrationRow->add<game::VibrationSwitch>();
    Button& vibrationButton = button(vibrationRow, "Switch", "", kCentre, {120.f, 0.f}, {240.f, 64.f}, kSlate,
                                     {{vibrationRow, "VibrationSwitch.toggle"}});
    Object* vibrationOn = stretched("On", &vibrationButton.object());
    label(vibrationOn, "Text", "On", 30.f);
    Object* vibrationOff = stretched("Off", &vibrationButton.object());
    label(vibrationOff, "Text", "Off", 30.f, {1.f, 0.6f, 0.55f, 1.f});
    vibration.on = vibrationOn;
    vibration.off = vibrationOff;
    button(settings, "Back", "Back", kBottom, {0.f, 60.f}, {220.f, 70.f}, kSlate,
           {{m.root, "PlayScreen.setingback"}});

    // The second panel: the links.
    Object* more = node("MorePanel", root, kCentre, {0.f, 0.f}, {760.f, 460.f}, false);
    image(more, kPanel, 24.f);
    Object* moreTitle = node("Title", more, kTop, {0.f, -50.f}, {700.f, 60.f});
    label(moreTitle, "Text", "More", 48.f, kGold);
    button(more, "Rate", "Rate us", kCentre, {-170.f, 70.f}, {300.f, 70.f}, kOrange,
           {{m.root, "PlayScreen.Rate"}});
    button(more, "Review", "Write a review", kCentre, {170.f, 70.f}, {300.f, 70.f}, kOrange,
           {{m.root, "PlayScreen.extralink"}}, 28.f);
    button(more, "MoreGames", "More games", kCentre, {-170.f, -20.f}, {300.f, 70.f}, kGreen,
           {{m.root, "PlayScreen.MoreGames"}});
    button(more, "Share", "Share", kCentre, {170.f, -20.f}, {300.f, 70.f}, kGreen,
           {{m.root, "PlayScreen.ShareButton"}});
    button(more, "Privacy", "Privacy", kCentre, {0.f, -110.f}, {300.f, 60.f}, kSlate,
           {{m.root, "PlayScreen.privacy"}}, 26.f);
    button(more, "Back", "Back", kBottom, {0.f, 50.f}, {220.f, 64.f}, kSlate,
           {{m.root, "PlayScreen.BackFromSetting"}});

    // The quit dialog over everything.
    Object* quitRoot = &quit.object();
    // Made before the dialog because children are drawn in the order they are made: the dimming
    // covers the menu but not the dialog.
    Object* dim = stretched("Dim", quitRoot);
    image(dim, {0.f, 0.f, 0.f, 0.6f});
    Object* dialog = node("Dialog", quitRoot, kCentre, {0.f, 40.f}, {640.f, 300.f});
    image(dialog, kPanel, 24.f);
    Object* question = node("Question", dialog, kTop, {0.f, -70.f}, {600.f, 70.f});
    label(question, "Text", "Leave the swamp?", 46.f, kGold);
    button(dialog, "Yes", "Yes", kBottom, {-140.f, 70.f}, {220.f, 80.f}, kRed,
           {{m.root, "PlayScreen.YesBtn"}});
    button(dialog, "No", "No", kBottom, {140.f, 70.f}, {220.f, 80.f}, kGreen, {{m.root, "PlayScreen.NoBtn"}})
        .focusRank = 1;  // a stray press of the focus keeps the game running
    // The banner the ad manager shows under the dialog keeps this strip free.
    Object* banner = node("BannerSpace", quitRoot, kBottomLeft, {250.f, 60.f}, {468.f, 90.f});
    // Measured from the bottom-left corner, the strip covers 16 to 484 across and 15 to 105 up.
    // The dialog is anchored to the centre of the screen, apart from it.
    image(banner, {1.f, 1.f, 1.f, 0.06f}, 6.f);

    // The loading overlay of a level button.
    Object* loadRoot = &loading.object();
    image(stretched("Dim", loadRoot), {0.02f, 0.06f, 0.05f, 0.96f});
    Object* caption = node("Caption", loadRoot, kCentre, {0.f, 40.f}, {700.f, 70.f});
    label(caption, "Text", "Loading...", 52.f);
    Object* track = node("Bar", loadRoot, kCentre, {0.f, -50.f}, {620.f, 30.f});
    image(track, kDark, 10.f);
    Image& fill = image(stretched("Fill", track, 4.f), kGreen, 7.f);
    fill.fillMethod = Image::FillMethod::Horizontal;
    // The bar starts empty. The loadingfill below holds both this image and the loading canvas.
    fill.setFillAmount(0.f);
    auto& filler = createObject("Filler", loadRoot)->add<game::loadingfill>();
    filler.panelim = &fill;
    filler.poi = &loading;

    ps.StartCanvas = &start;
    ps.QuitCanvas = &quit;
    ps.LoadingCanvas = &loading;
    ps.soundon = on;
    ps.soundoff = off;
    ps.SettingPanel = settings;
    ps.SettingPanel_ = more;
    // The names mislead here: startcanvas takes the hint line at the bottom, not a canvas, and
    // MAinMenu below takes the title.
    ps.startcanvas = hint;
    // Makes room for the coin texts of all the screens, which are written by index: 0 start, 1
    // store, 2 levels, 3 the heading of the environment choice, 4 that screen's coins. The other
    // builders assign without resizing, so this one has to run before them.
    ps.CoinsText_.resize(5);
    ps.CoinsText_[0] = &coins;
    m.flow->playscreen = &start;
    m.flow->MAinMenu = title;
}

// ---- Crocodile store ----

void buildStoreStage(Menu& m, const menu::StoreData& data, Object* stage) {
    // Builds the 3D side of the store under `stage` and sets m.store and m.storeObject, which the
    // store and environment screens use without a null check.
    const menu::StoreStage& s = data.stage;
    Object* light = createObject("Light", stage);
    light->transform().setEulerAngles({45.f, 30.f, 0.f});
    light->add<Light>().intensity = 1.1f;

    Object* floor = createObject("Floor", stage);
    floor->transform().setLocalScale(Vec3(14.f, 1.f, 14.f));
    floor->add<MeshRenderer>(meshes::disc(), models::paletteMaterial({0.16f, 0.24f, 0.16f, 1.f}));

    std::array<Object*, 3> stands{};
    std::array<Object*, 3> models{};
    // Indexed from 0, while stands and skins are numbered from 1: index 0 gives the first kind,
    // skin 1 and a stand name ending in 1.
    const models::CreatureKind kinds[3] = {models::CreatureKind::Crocodile1, models::CreatureKind::Crocodile2,
                                           models::CreatureKind::Crocodile3};
    for (int i = 0; i < 3; ++i) {
        Object* stand = createObject(paths::kStandPrefix + number(i + 1), stage);
        // All three stands are at the same place, so only the first one starts active.
        stand->setActive(i == 0);
        auto& turner = stand->add<game::StandTurner>();
        turner.degreesPerSecond = s.turnDegreesPerSecond;
        turner.restSeconds = s.standRestSeconds;
        Object* plinth = createObject("Plinth", stand);
        // Lowered by half of its 0.2 height scale, so that for a mesh one unit tall and centred on
        // its origin the top is level with the stand's origin, where the model is placed.
        plinth->transform().setLocalPosition({0.f, -0.1f, 0.f});
        plinth->transform().setLocalScale(Vec3(s.standRadius * 2.f, 0.2f, s.standRadius * 2.f));
        plinth->add<MeshRenderer>(meshes::cylinder(), models::paletteMaterial({0.55f, 0.45f, 0.3f, 1.f}));
        models::ModelOptions look;
        look.skin = models::crocodileSkin(i + 1);
        look.scale = s.modelScale;
        look.blobShadow = false;
        // Kept for the selection manager below, which needs the first model.
        models[static_cast<size_t>(i)] =
            &models::buildCreatureModel(Engine::current()->world(), kinds[i], stand, look);
        stands[static_cast<size_t>(i)] = stand;
    }

    // The camera circles the crocodile on the stand while the player drags: the orbit is the object
    // above the camera, so the camera's lean between two crocodiles plays inside the orbit wherever
    // the player has turned it.
    Object* focus = createObject("OrbitFocus", stage);
    focus->transform().setLocalPosition(s.orbit.focus);
    Object* pivot = createObject("StoreOrbit", stage);
    auto& orbit = pivot->add<game::AnotherCamera>();
    orbit.target = focus;
    orbit.distance = s.orbit.distance;
    orbit.xSpeed = s.orbit.xSpeed;
    orbit.ySpeed = s.orbit.ySpeed;
    orbit.yMinLimit = s.orbit.minPitch;
    orbit.yMaxLimit = s.orbit.maxPitch;
    orbit.x = s.orbit.yaw;
    orbit.y = s.orbit.pitch;
    // Called once target, distance, limits and angles are set, so that the pivot starts at the
    // configured view.
    orbit.placeOnOrbit();
    Object* cam = createObject("StoreCamera", pivot);
    Camera& camera = cam->add<Camera>();
    camera.fieldOfView = 45.f;
    camera.clear = Camera::Clear::SolidColor;
    camera.backgroundColor = {0.06f, 0.16f, 0.12f, 1.f};
    camera.useFog = false;
    cam->add<Animator>(storeCameraController(s));
    // The store logic sits on the camera object beside the Animator whose controller has the
    // "left" parameter. That is why storeObject is the camera and not the stage.
    game::clrchanger& store = cam->add<game::clrchanger>();
    for (size_t i = 0; i < 3; ++i)
        store.NewCrocs_[i] = stands[i];
    // These are the same materials the models on the stands wear, so a texture set on one of them
    // recolours its crocodile at once.
    store.RockMat = models::crocodileSkin(1);
    store.RockMat2 = models::crocodileSkin(2);
    store.RockMat3 = models::crocodileSkin(3);
    // Maps [crocodile][scheme], both from 0, onto the store's separately named fields:
    // textures[1][2] is Croc2_c, the third scheme of the second crocodile.
    TexturePtr* textures[3][5] = {
        {&store.a1, &store.a2, &store.a3, &store.a4, &store.a5},
        {&store.Croc2_a, &store.Croc2_b, &store.Croc2_c, &store.Croc2_d, &store.Croc2_e},
        {&store.Croc3_a, &store.Croc3_b, &store.Croc3_c, &store.Croc3_d, &store.Croc3_e}};
    // Fills the fifteen fields from the store data. The loop after this one puts the first scheme
    // on a skin only if its texture is missing or has a name that does not begin with "Scheme", so
    // a scheme already worn survives a rebuild of the menu.
    for (size_t c = 0; c < 3; ++c)
        for (size_t k = 0; k < 5; ++k)
            *textures[c][k] = menu::schemeTexture(data.crocodiles[c].schemes[k]);
    // The free scheme is what the skins wear until the player picks another.
    for (int c = 1; c <= 3; ++c)
        if (!models::crocodileSkin(c)->mainTexture ||
            models::crocodileSkin(c)->mainTexture->name.rfind("Scheme", 0) != 0)
            models::crocodileSkin(c)->mainTexture = *textures[c - 1][0];

    // A spare display crocodile kept out of sight: the selection manager shows the first and hides
    // the second.
    Object* spare = createObject("Spare", stage);
    Object& spareModel =
        models::buildCreatureModel(Engine::current()->world(), models::CreatureKind::Crocodile1, spare, {});
    auto& chooser = stage->add<game::CrocodileSelectionManager>();
    // Each entry is the model's first child, or the model itself if it has none. Hiding an entry
    // that is a child leaves the model's own object active, and with it the stand's structure.
    chooser.Crocodiles_ = {ObjectRef(models[0]->child(0) ? models[0]->child(0) : models[0]),
                           ObjectRef(spareModel.child(0) ? spareModel.child(0) : &spareModel)};
    chooser.materials_ = {models::crocodileSkin(1)};

    // From here on the later builders can bind buttons to the store.
    m.store = &store;
    m.storeObject = cam;
}

void buildStoreScreen(Menu& m, const menu::StoreData& data, Canvas& canvasRef) {
    // Needs buildStoreStage to have run: both the store and its object are taken from the Menu as
    // they are.
    game::clrchanger& store = *m.store;
    Object* storeTarget = m.storeObject;
    Object* root = &canvasRef.object();

    // At 130 high and centred 65 below the edge, the bar covers the top 130 pixels. The Back
    // button, from 60 to 124, lies wholly on it.
    Object* top = node("TopBar", root, kTop, {0.f, -65.f}, {2400.f, 130.f});
    image(top, kDark);
    Object* heading = node("Heading", root, kTop, {0.f, -50.f}, {620.f, 70.f});
    label(heading, "Text", "Choose your crocodile", 36.f, kGold);
    // Back undoes the step in both components that share the flow, so it runs one operation on
    // each.
    button(root, "Back", "Back", kTopLeft, {100.f, kTopRowY}, {160.f, 64.f}, kSlate,
           {{m.root, "Bus_Selection.crocback"}, {m.root, "PlayScreen.TruckbackBtn"}});
    Text& coins = coinDisplay(root, "Coins", kTopRight, {-150.f, kTopRowY});
    Object* stars = node("Stars", root, kTopRight, {-150.f, -160.f}, {250.f, 50.f});
    image(stars, kDark, 25.f);
    Object* starIcon = node("Icon", stars, kLeft, {30.f, 0.f}, {38.f, 38.f});
    image(starIcon, kGold, 0.f, "star");
    Object* scoreText = node("Value", stars, kLeft, {140.f, 0.f}, {170.f, 44.f});
    Text& score = label(scoreText, "Text", "0", 32.f, kCream, UiTextAlign::Left);

    Button& left = button(root, "Left", "<", kLeft, {90.f, 80.f}, {110.f, 110.f}, kOrange,
                          {{storeTarget, "clrchanger.left"}}, 70.f);
    // The first crocodile is on show, so there is nothing to the left yet. The store gets both
    // arrows as left1 and right1.
    left.object().setActive(false);
    Button& right = button(root, "Right", ">", kRight, {-90.f, 80.f}, {110.f, 110.f}, kOrange,
                           {{storeTarget, "clrchanger.right"}}, 70.f);

    Button& select = button(root, "Select", "SELECT", kBottomRight, {-150.f, 70.f}, {250.f, 90.f}, kGreen,
                            {{m.root, "Bus_Selection.crocselect"}}, 44.f);
    select.focusRank = 1;

    // The chips of the old and the new crocodiles (hidden by the environment buttons).
    const char* oldChips[4] = {"Sprints on land", "Bites hard", "Hunts the shore", "Chases herds"};
    // score1 to score4 hold these chips, not numbers; the star total goes into scor1 further down.
    // The chips are centred 360, 310, 260 and 210 pixels above the bottom edge.
    ObjectRef* oldRefs[4] = {&store.score1, &store.score2, &store.score3, &store.score4};
    for (int i = 0; i < 4; ++i) {
        // High enough that the lowest clears the row's "Swimmer" mark on a 4:3 screen.
        Object* chip = node(("Land" + number(i + 1)).c_str(), root, kBottomLeft, {135.f, 360.f - 50.f * i},
                            {230.f, 42.f});
        image(chip, {0.2f, 0.36f, 0.16f, 0.85f}, 18.f);
        label(chip, "Text", oldChips[i], 22.f);
        *oldRefs[i] = chip;
    }

    // Per crocodile: its row of five scheme swatches with locks, its name and its owned mark.
    Object* rows = node("Schemes", root, kBottom, {0.f, 80.f}, {700.f, 130.f});
    std::array<Object*, 3> rowObjects{};
    for (int c = 1; c <= 3; ++c) {
        const menu::StoreCrocodile& croc = data.crocodiles[static_cast<size_t>(c - 1)];
        // The three rows share one place and only the first starts active. The store gets them as
        // ColorSchemes_.
        Object* row = node(("Row" + number(c)).c_str(), rows, kCentre, {0.f, 0.f}, {700.f, 130.f}, c == 1);
        rowObjects[static_cast<size_t>(c - 1)] = row;
        Object* name = node("Name", row, kTop, {0.f, 30.f}, {700.f, 50.f});
        label(name, "Text", croc.name, 36.f, kGold);
        // Its traits in a line between the name and the swatches, over the swatches so that the last
        // stays clear of SELECT on a 4:3 screen too.
        for (size_t t = 0; t < croc.traits.size(); ++t) {
            // The traits are centred at -300, -100 and 100 from the row's middle, and with a width
            // of 190 that leaves 10 pixels between them.
            Object* trait = node(("Trait" + number(static_cast<int>(t) + 1)).c_str(), row, kCentre,
                                 {(static_cast<float>(t) - 1.f) * 200.f - 100.f, 45.f}, {190.f, 34.f});
            image(trait, {0.1f, 0.22f, 0.12f, 0.85f}, 14.f);
            label(trait, "Text", croc.traits[t], 20.f, kCream);
        }
        Object* owned = node("Owned", row, kTopRight, {-40.f, 30.f}, {130.f, 40.f});
        image(owned, kGreen, 16.f);
        label(owned, "Text", "OWNED", 24.f);
        // Placed on the row, not on the badge, so that the component stays active while the badge
        // it controls is hidden.
        auto& mark = row->add<game::OwnedMark>();
        mark.crocodile = c;
        mark.scheme = 1;
        mark.mark = owned;
        Object* swimmer = node("Swimmer", row, kTopLeft, {80.f, 30.f}, {150.f, 40.f});
        image(swimmer, {0.12f, 0.32f, 0.6f, 0.9f}, 16.f);
        label(swimmer, "Text", "Swimmer", 24.f);
        // Despite the field's name, these are the "Swimmer" marks, one for each crocodile.
        store.myScores_[static_cast<size_t>(c - 1)] = swimmer;
        for (int k = 1; k <= 5; ++k) {
            const menu::Scheme& scheme = croc.schemes[static_cast<size_t>(k - 1)];
            // The operation is put together from the two numbers: scheme 3 of crocodile 2 runs
            // "clrchanger.Color3Croc2". The swatches are centred from -340 for the first to 140
            // for the fifth, 120 apart.
            const std::string op = "clrchanger.Color" + number(k) + "Croc" + number(c);
            // Left of centre, so the last swatch stays clear of SELECT on a 4:3 screen.
            Button& swatch = button(row, ("Scheme" + number(k)).c_str(), "", kCentre,
                                    {(k - 3) * 120.f - 100.f, -20.f}, {100.f, 80.f}, scheme.base, {});
            swatch.addClick(*storeTarget, op);
            Object* stripe = node("Accent", &swatch.object(), kBottom, {0.f, 14.f}, {80.f, 16.f});
            image(stripe, scheme.accent, 6.f).raycastTarget = false;
            // The first scheme is free and has no lock, so the lock lists begin with scheme 2:
            // scheme k is at [k - 2], and scheme 5 at [3].
            if (k >= 2) {
                Object* lock = node("Lock", &swatch.object(), kCentre, {0.f, 6.f}, {44.f, 44.f});
                Image& lockImage = image(lock, {0.1f, 0.1f, 0.1f, 0.9f}, 0.f, "lock");
                lockImage.raycastTarget = false;
                auto& locks = c == 1 ? store.Locks1_ : c == 2 ? store.Locks2_ : store.Locks3_;
                locks[static_cast<size_t>(k - 2)] = &lockImage;
            }
        }
        store.ColorSchemes_[static_cast<size_t>(c - 1)] = row;
    }

    // Price tags: one spot above the swatches, one tag shown at a time; each carries its buy button.
    int purchase = 1;
    // Counts `purchase` up by one for each tag, so the order in which tags are made decides which
    // "clrchanger.purchase" operation a BUY button runs. Crocodile 1's schemes 2 to 5 get 1 to 4;
    // crocodile 2 gets 5 and its schemes 6 to 9; crocodile 3 gets 10 and its schemes 11 to 14. The
    // price passed in comes from the offer of the same number, read before the count moves on, so
    // a tag added in the middle shifts the ones after it.
    auto priceTag = [&](Object* parent, const std::string& name, const std::string& what, int price) {
        Object* tag = node(name.c_str(), parent, kBottom, {0.f, 250.f}, {440.f, 84.f}, false);
        image(tag, kPanel, 20.f);
        Object* text = node("What", tag, kLeft, {100.f, 0.f}, {170.f, 60.f});
        label(text, "Text", what, 28.f, kCream, UiTextAlign::Left);
        // The coin, then the amount clear of it.
        Object* coin = node("Coin", tag, kCentre, {-20.f, 0.f}, {40.f, 40.f});
        image(coin, kGold, 0.f, "coin");
        Object* amount = node("Price", tag, kCentre, {56.f, 0.f}, {100.f, 50.f});
        label(amount, "Text", number(price), 32.f, kGold, UiTextAlign::Left);
        // Above the tag, while the balance is short of the price: how many coins are still missing.
        Object* hint = node("Hint", tag, kTop, {0.f, 24.f}, {340.f, 40.f}, false);
        // Opaque: the tags share one spot, and a tag left behind another must not show through.
        image(hint, {kDark.x, kDark.y, kDark.z, 1.f}, 16.f).raycastTarget = false;
        // Sits on the tag, and the hint it controls is a separate child that starts hidden, so the
        // hint can come and go while the tag stays.
        auto& hintView = tag->add<PriceHintView>();
        hintView.price = price;
        hintView.hint = hint;
        hintView.text = &label(hint, "Text", "", 24.f, kCream);
        button(tag, "Buy", "BUY", kRight, {-62.f, 0.f}, {104.f, 64.f}, kGreen,
               {{storeTarget, "clrchanger.purchase" + number(purchase)}}, 32.f);
        // Moved on only after the button has been bound with the current number.
        ++purchase;
        return tag;
    };
    for (int k = 2; k <= 5; ++k)
        store.Croc1Prices_[static_cast<size_t>(k - 2)] = priceTag(
            root, "Croc1Price" + number(k), data.crocodiles[0].schemes[static_cast<size_t>(k - 1)].name,
            game::clrchanger::offer(purchase)->price);
    // Prices1 holds the scheme tags of crocodile 2 and Prices2 those of crocodile 3. A tag in such
    // a group is seen only while both the tag and its group are active. The crocodiles' own tags
    // hang on the screen root and do not depend on the groups.
    Object* prices1 = layer("Prices1", root, false);
    Object* prices2 = layer("Prices2", root, false);
    for (int c = 2; c <= 3; ++c) {
        // Here [0] is the price of the crocodile itself and schemes 2 to 5 follow at [1] to [4].
        // In Croc1Prices_ scheme 2 is already at [0], because the first crocodile has no tag of
        // its own.
        auto& tags = c == 2 ? store.Croc2Prices_ : store.Croc3Prices_;
        Object* offers = c == 2 ? prices1 : prices2;
        tags[0] =
            priceTag(root, "Croc" + number(c) + "Price", data.crocodiles[static_cast<size_t>(c - 1)].name,
                     game::clrchanger::offer(purchase)->price);
        for (int k = 2; k <= 5; ++k)
            tags[static_cast<size_t>(k - 1)] =
                priceTag(offers, "Croc" + number(c) + "Price" + number(k),
                         data.crocodiles[static_cast<size_t>(c - 1)].schemes[static_cast<size_t>(k - 1)].name,
                         game::clrchanger::offer(purchase)->price);
    }
    store.Prices1_ = prices1;
    store.Prices2_ = prices2;
    store.left1 = &left;
    store.right1 = &right;
    store.select = &select.object();
    store.scor1 = &score;
    m.screen->CoinsText_[1] = &coins;
}

// ---- Environment choice ----

void buildEnvironmentScreen(Menu& m, const menu::MenuData& data, Canvas& canvasRef) {
    // Builds one card for each entry of the menu data. Needs m.storeObject for the Water card, and
    // CoinsText_ already sized by the start screen.
    Object* root = &canvasRef.object();
    backdrop(root, {0.1f, 0.28f, 0.4f, 1.f}, {0.04f, 0.12f, 0.1f, 1.f});
    Object* heading = node("Heading", root, kTop, {0.f, -135.f}, {800.f, 80.f});
    Text& caption = label(heading, "Text", "Where will you hunt?", 54.f, kGold);
    button(root, "Back", "Back", kTopLeft, {100.f, kTopRowY}, {160.f, 64.f}, kSlate,
           {{m.root, "Bus_Selection.Envselectionback"}, {m.root, "PlayScreen.func1"}});
    Text& coins = coinDisplay(root, "Coins", kTopRight, {-150.f, kTopRowY});
    for (size_t i = 0; i < data.environments.size(); ++i) {
        const menu::EnvironmentCard& card = data.environments[i];
        // The operation's number is the card's own env, not its place in the row, so reordering
        // the cards in the data does not change where they lead.
        const std::string op = "Bus_Selection.env" + number(card.env);
        Button& b =
            button(root, card.title.c_str(), "", kCentre, {(static_cast<float>(i) - 1.5f) * 226.f, -10.f},
                   {210.f, 340.f}, card.color, {{m.root, op}});
        // Water runs a second operation, on the store, besides its Bus_Selection one.
        if (card.env == game::state::kEnvWater) b.addClick(*m.storeObject, "clrchanger.btns");
        // Only the first card has a rank, so the focus starts there.
        if (i == 0) b.focusRank = 1;
        Object* name = node("Title", &b.object(), kTop, {0.f, -50.f}, {200.f, 60.f});
        label(name, "Text", card.title, 44.f);
        Object* about = node("Caption", &b.object(), kBottom, {0.f, 70.f}, {190.f, 90.f});
        Text& t = label(about, "Text", card.caption, 22.f);
        t.wrap = true;
        // Null for a number that is no environment; the card then reads "0 levels". Otherwise the
        // figure is the installed level count, so the counts have to be installed before the menu
        // is built.
        const game::state::Environment* env = game::state::environmentFor(card.env);
        // On a dark pill, so the count reads on every card's colour.
        Object* count = node("Levels", &b.object(), kCentre, {0.f, 10.f}, {150.f, 46.f});
        image(count, kDark, 23.f).raycastTarget = false;
        label(count, "Text", number(env ? env->levelCount() : 0) + " levels", 30.f, kCream);
    }
    // Position 3 of the coin texts is this caption, which the coin display leaves alone.
    m.screen->CoinsText_[3] = &caption;
    m.screen->CoinsText_[4] = &coins;
}

// ---- Level selection ----

struct Tile {
    // The button's object, not the Button itself, as the lists of Levels hold object references.
    Object* button = nullptr;
    // Stays null for level 1, which is never locked.
    Object* lock = nullptr;
    // The glow behind the tile. It is a sibling of the button on the page, not its child.
    Object* highlight = nullptr;
    // The "NEXT" badge, hidden at first.
    Object* current = nullptr;
};

// Builds one tile and leaves it in its resting state: glow off, gold stars off, "NEXT" hidden, and
// locked from level 2 on. `slot` counts from 0 along the row with 2 as its middle, so slot 0 is
// two spacings left of the page's centre and slot 4 two spacings right. The tile's lasting
// references are returned for the caller to sort into its lists.
Tile levelTile(Menu& m, const menu::LevelTiles& t, Object* page, int env, int level, int slot, float y,
               const std::string& operation) {
    Tile tile;
    // The highlight sits behind the tile and breathes while its animator plays.
    Object* glow = node(("Glow" + number(level)).c_str(), page, kCentre, {(slot - 2) * t.spacing, y},
                        t.size + Vec2(26.f, 26.f));
    Image& glowImage = image(glow, kGold, 30.f);
    glowImage.raycastTarget = false;
    // Image and animator both start off. The glow is 26 pixels larger than the tile each way, so a
    // rim of 13 shows on each side once it is on.
    glowImage.setEnabled(false);
    Animator& anim = glow->add<Animator>(highlightController());
    anim.setEnabled(false);
    auto& pulse = glow->add<game::StatePulse>();
    // Keeps the glow out of sight while its animator is not playing, so enabling the animator is
    // enough to show it.
    pulse.hideWhenIdle = true;
    pulse.amplitude = 0.06f;
    tile.highlight = glow;

    Button& b = button(page, (paths::kLevelPrefix + number(level)).c_str(), "", kCentre,
                       {(slot - 2) * t.spacing, y}, t.size, {0.92f, 0.6f, 0.2f, 1.f}, {});
    b.addClick(*m.levelsObject, operation);
    b.focusRank = level;  // the newest open level takes the focus (locked ones cannot be pressed)
    tile.button = &b.object();

    auto& stars = tile.button->add<game::LevelStarDisplay>();
    stars.env = env;
    stars.level = level;
    // Jungle levels keep no stars, so their tiles show no star slots.
    const game::state::Environment* e = game::state::environmentFor(env);
    // An empty star key means that the level stores no stars. Without slots the display's star
    // references are left unset.
    const int slots = e && !e->starKey(level).empty() ? 3 : 0;
    for (int s = 0; s < slots; ++s) {
        // A dim star under each slot, so a level shows how many stars it can still earn.
        Object* slotStar = node(("Slot" + number(s + 1)).c_str(), tile.button, kBottom,
                                {(s - 1) * 40.f, 28.f}, {36.f, 36.f});
        image(slotStar, {0.f, 0.f, 0.f, 0.3f}, 0.f, "star").raycastTarget = false;
        Object* star = node(("Star" + number(s + 1)).c_str(), tile.button, kBottom, {(s - 1) * 40.f, 28.f},
                            {36.f, 36.f});
        // Lies exactly over its dim slot, 40 pixels from its neighbours, and starts disabled.
        // LevelStarDisplay gets the image so that an earned star can cover the dim one.
        Image& starImage = image(star, kGold, 0.f, "star");
        starImage.raycastTarget = false;
        starImage.setEnabled(false);
        stars.stars[static_cast<size_t>(s)] = &starImage;
    }
    Object* current = node("Current", tile.button, kTop, {0.f, 6.f}, {110.f, 34.f}, false);
    image(current, kGreen, 14.f).raycastTarget = false;
    label(current, "Text", "NEXT", 22.f);
    tile.current = current;
    if (level > 1) {
        // Locking has two halves, the button that cannot be pressed and the overlay drawn on it.
        // Unlocking has to undo both, which is why Levels gets the buttons and the locks as
        // separate lists.
        b.interactable = false;
        // A locked tile is dimmed, with a small padlock on a dark badge in its top-right corner.
        Object* lock = node("Lock", tile.button, kCentre, {0.f, 0.f}, t.size);
        image(lock, {0.05f, 0.05f, 0.05f, 0.45f}, t.size.y * 0.3f).raycastTarget = false;
        Object* badge = node("Badge", lock, kTopRight, {-8.f, -8.f}, {48.f, 48.f});
        image(badge, {0.05f, 0.05f, 0.05f, 0.85f}, 24.f).raycastTarget = false;
        Object* icon = node("Icon", badge, kCentre, {0.f, 0.f}, {32.f, 32.f});
        image(icon, kCream, 0.f, "lock").raycastTarget = false;
        tile.lock = lock;
    }
    // Drawn after the lock's dimming, so a locked level's number reads as clearly as an open one's.
    Object* num = node("Number", tile.button, kCentre, {0.f, 18.f}, t.size);
    label(num, "Text", number(level), t.size.y * 0.42f);
    return tile;
}

// Builds one root per environment with its pages of tiles, then hands the lists to Levels and
// EventsCompleteLevel. Needs m.levels, m.levelsObject and the sized CoinsText_.
void buildLevelScreen(Menu& m, const menu::MenuData& data, Canvas& canvasRef, Canvas& loading) {
    game::Levels& lv = *m.levels;
    Object* root = &canvasRef.object();
    backdrop(root, {0.12f, 0.3f, 0.26f, 1.f}, {0.03f, 0.1f, 0.08f, 1.f});
    button(root, "Back", "Back", kTopLeft, {100.f, kTopRowY}, {160.f, 64.f}, kSlate,
           {{m.root, "Bus_Selection.back"}, {m.root, "PlayScreen.levelbackBtn"}});
    Text& coins = coinDisplay(root, "Coins", kTopRight, {-150.f, kTopRowY});

    auto& events = m.levelsObject->add<game::EventsCompleteLevel>();
    const menu::LevelTiles& t = data.tiles;
    for (const game::state::Environment& env : game::state::environments()) {
        // Title and tint are looked up by environment number, as cards and environments may be
        // listed in a different order. Without a matching card the title stays empty and the tint
        // white.
        std::string title;
        for (const menu::EnvironmentCard& card : data.environments)
            if (card.env == env.env) title = card.title;
        Object* envRoot = layer(paths::kEnvironmentPrefix + number(env.env), root, false);
        Vec4 tint{1.f};
        for (const menu::EnvironmentCard& card : data.environments)
            if (card.env == env.env) tint = card.color;
        Object* band = createObject("Band", envRoot);
        // Stretched by its anchors with no extra size: the full width, and from 30 to 72 percent
        // of the height. On a parent 1000 high that is 300 to 720.
        UiRect& bandRect = band->add<UiRect>();
        bandRect.anchorMin = {0.f, 0.3f};
        bandRect.anchorMax = {1.f, 0.72f};
        bandRect.size = {0.f, 0.f};
        image(band, {tint.x * 0.5f, tint.y * 0.5f, tint.z * 0.5f, 0.55f}).raycastTarget = false;
        Object* heading = node("Heading", envRoot, kTop, {0.f, -60.f}, {700.f, 80.f});
        label(heading, "Text", title + " levels", 52.f, kGold);

        // The lists are offset against each other. Buttons and locks leave out level 1, so level n
        // is at [n - 2]; highlights and currents include it, so level n is at [n - 1].
        std::vector<ObjectRef> buttons, locks, highlights, currents;
        const bool jungle = env.env == game::state::kEnvJungle;
        const int count = env.levelCount();
        // Rounds up: with 5 to a page, 12 levels give (12 + 4) / 5 = 3 pages and 10 levels give 2.
        // Jungle stays on one page however many levels it has.
        const int pages = jungle ? 1 : (count + t.perPage - 1) / t.perPage;
        std::vector<Object*> pageObjects;
        for (int p = 0; p < pages; ++p) {
            Object* page = layer(paths::kPagePrefix + number(p + 1), envRoot, p == 0);
            // A single page gets neither a page number nor, further down, the arrows.
            if (pages > 1) {
                Object* mark = node("PageNumber", page, kBottom, {0.f, 150.f}, {300.f, 40.f});
                label(mark, "Text", "Page " + number(p + 1) + " of " + number(pages), 28.f);
            }
            pageObjects.push_back(page);
        }
        for (int level = 1; level <= count; ++level) {
            const int index = level - 1;
            Object* page = pageObjects[static_cast<size_t>(jungle ? 0 : index / t.perPage)];
            // With 5 to a page, level 7 has index 6: slot 1 of the second page. In Jungle the same
            // level is slot 1 of the second row, at rowY + 100 - 200, that is 100 below rowY.
            const int slot = index % t.perPage;
            // Jungle's levels share one page, a row of five at a time from the top.
            const float y = jungle ? t.rowY + 100.f - 200.f * static_cast<float>(index / t.perPage) : t.rowY;
            // The operation's name comes from the environment. installLevelCounts refuses counts
            // under which two levels would share one, so a tile cannot start another tile's level.
            Tile tile = levelTile(m, t, page, env.env, level, slot, y, "Levels." + env.levelOperation(level));
            if (level > 1) {
                buttons.push_back(tile.button);
                locks.push_back(tile.lock);
            }
            highlights.push_back(tile.highlight);
            currents.push_back(tile.current);
        }
        if (pages > 1) {
            // The spelling "BechNext" is part of the binding and has to stay as Levels knows it.
            // The last branch stands for Water alone, because Jungle has one page and does not get
            // here.
            const char* next = env.env == game::state::kEnvBeach    ? "Levels.BechNext"
                               : env.env == game::state::kEnvForest ? "Levels.ForestNext"
                                                                    : "Levels.waterNext";
            const char* previous = env.env == game::state::kEnvBeach    ? "Levels.BeachPrevious"
                                   : env.env == game::state::kEnvForest ? "Levels.ForestPrevious"
                                                                        : "Levels.waterPrevious";
            button(envRoot, "Previous", "<", kBottom, {-230.f, 150.f}, {90.f, 70.f}, kOrange,
                   {{m.levelsObject, previous}}, 50.f);
            button(envRoot, "Next", ">", kBottom, {230.f, 150.f}, {90.f, 70.f}, kOrange,
                   {{m.levelsObject, next}}, 50.f);
        }
        // Jungle has no help operation; the null leaves its button out.
        const char* help = env.env == game::state::kEnvBeach    ? "Levels.Help1"
                           : env.env == game::state::kEnvForest ? "Levels.Help2"
                           : env.env == game::state::kEnvWater  ? "Levels.Help3"
                                                                : nullptr;
        if (help)
            button(envRoot, "Help", "How to play", kBottomLeft, {160.f, 60.f}, {260.f, 70.f}, kGreen,
                   {{m.levelsObject, help}}, 30.f);

        const std::vector<ObjectRef> pageRefs(pageObjects.begin(), pageObjects.end());
        // Gives each environment's lists to the fields Levels keeps for it. The numbering of the
        // fields is uneven: Beach has ENV1 with btn and loc, Forest ENV2 with btn1 and loc1, Water
        // ENV3 with btn2 and loc2.
        switch (env.env) {
            case game::state::kEnvBeach:
                lv.ENV1 = envRoot, lv.btn = buttons, lv.loc = locks, lv.LevelStar = highlights;
                lv.BeachPages = pageRefs;
                events.Beach = currents;
                break;
            case game::state::kEnvForest:
                lv.ENV2 = envRoot, lv.btn1 = buttons, lv.loc1 = locks, lv.LevelStar1 = highlights;
                lv.ForestPages = pageRefs;
                events.Forest = currents;
                break;
            case game::state::kEnvWater:
                lv.ENV3 = envRoot, lv.btn2 = buttons, lv.loc2 = locks, lv.LevelStar2 = highlights;
                lv.WaterPages = pageRefs;
                events.Water = currents;
                break;
            // Jungle. It hands over no page list, as it has no pages to turn.
            default:
                lv.ENV4 = envRoot, lv.Junglebtn = buttons, lv.Jungleloc = locks,
                lv.LevelStarJungle = highlights;
                break;
        }
    }

    // Cross-promotion: three other games of the maker.
    const char* promos[3] = {"Reef Run", "Dune Rally", "Sky Ferry"};
    // Centred 560, 370 and 180 pixels in from the right edge, which leaves 14 between buttons 176
    // wide. Button i runs "Levels.Ad" with i + 1.
    for (int i = 0; i < 3; ++i)
        button(root, ("Promo" + number(i + 1)).c_str(), promos[i], kBottomRight, {-560.f + 190.f * i, 60.f},
               {176.f, 60.f}, {0.3f, 0.32f, 0.5f, 1.f}, {{m.levelsObject, "Levels.Ad" + number(i + 1)}},
               24.f);

    // The same overlay the start screen builder filled in, so a level button shows that loading
    // bar.
    lv.loading = &loading;
    m.screen->LevelCanvas = &canvasRef;
    // lvlcanvas takes the object of the canvas that LevelCanvas points to; the two refer to one
    // screen.
    m.screen->lvlcanvas = root;
    m.screen->CoinsText_[2] = &coins;
}

}  // namespace

// The camera's small move when the crocodile changes. "New State" waits until the bool "left" is
// set, "maincameraani" plays the lean once and then returns. The bool has to be cleared again by
// whoever sets it: if it were still true on the return, the lean would start over.
std::shared_ptr<const AnimatorController> storeCameraController(const menu::StoreStage& stage) {
    auto c = std::make_shared<AnimatorController>("StoreCamera");
    c->addBool("left");
    TransformClip& clip = c->addClip("lean");
    // In the orbit's frame: forward toward the crocodile and back.
    clip.addPosition(0.f, Vec3(0.f));
    // The furthest point comes at half time: with a move of 0.8 seconds the camera reaches
    // cameraPush at 0.4 and is back at 0.8. Starting and ending at zero leaves it where the orbit
    // put it.
    clip.addPosition(stage.cameraMoveSeconds * 0.5f, stage.cameraPush);
    clip.addPosition(stage.cameraMoveSeconds, Vec3(0.f));
    c->addState("New State", 1.f, true);
    AnimatorState& moving = c->addState("maincameraani", 0.f, false);
    moving.clip = "lean";
    c->addTransition("New State", "maincameraani", {AnimatorCondition::isTrue("left")});
    // Waits for the whole clip, so the camera is back at zero before the state changes.
    c->addExitTransition("maincameraani", "New State", 1.f);
    c->finalize("StoreCamera");
    return c;
}

// Makes what the screens share, builds the stage and the four screen groups, and last connects
// what needs several of them. The Menu is a local that lives only for this call; what has to last
// is kept by the components.
void buildMainMenu(const menu::MenuData& menuData, const menu::StoreData& storeData) {
    Menu m;
    m.root = createObject("Menu");
    m.screen = &m.root->add<game::PlayScreen>();
    addShareApp(*m.root);  // the share button's text share, beside the start screen
    m.flow = &m.root->add<game::Bus_Selection>();
    auto& backKey = m.root->add<game::MenuBackKey>();
    m.root->add<game::FullScreenOption>();
    // One click source serves PlayScreen, Bus_Selection and Levels.
    AudioSource& click = clickSource(m.root);
    m.screen->button = &click;
    m.flow->button = &click;

    // An object of its own beside the menu root, so operations that begin with "Levels." have to
    // be bound to it.
    m.levelsObject = createObject("Levels");
    m.levels = &m.levelsObject->add<game::Levels>();
    m.levels->button = &click;

    // The sounds: the menu music on the start screen, one ambience per environment.
    Object* sounds = createObject("Sounds");
    Object* music = createObject("MenuMusic", sounds);
    // The source goes to PlayScreen as backgroundMusic_ and its object to Bus_Selection as
    // oldsound, so both components can act on the same music.
    AudioSource& musicSource = loopSource(music, "music_loop", 1.f);
    music->add<game::BackAudio>();
    // The ambiences are made inactive and handed to Bus_Selection as objects, so that activating
    // one is what brings its sound in.
    Object* beach = createObject("Beach", sounds);
    loopSource(beach, "ambience_beach", 0.8f);
    beach->setActive(false);
    Object* forest = createObject("Forest", sounds);
    loopSource(forest, "ambience_forest", 0.8f);
    forest->setActive(false);
    Object* water = createObject("UnderWater", sounds);
    loopSource(water, "ambience_underwater", 0.8f);
    water->setActive(false);
    m.screen->backgroundMusic_ = &musicSource;
    m.flow->oldsound = music;
    m.flow->Beach_Sound = beach;
    m.flow->Forest_Sound = forest;
    m.flow->UnderWater_Sound = water;

    // The store's stage is what the crocodile screen shows through its open middle.
    Object* stage = createObject(paths::kStoreStage.name());
    // Switched off before it is filled, so the store's camera, light and turning stands do not run
    // behind the start screen. PlayScreen gets the stage as env.
    stage->setActive(false);
    buildStoreStage(m, storeData, stage);
    m.screen->env = stage;
    // Possible only now, since buildStoreStage creates the store.
    m.flow->clrchange_ = m.store;

    // Only the start canvas is created with true. All six are made before the builders run,
    // because some builders need two or three of them.
    Canvas& start = canvas(paths::kStartCanvas.name(), 0, true);
    Canvas& crocodile = canvas(paths::kCrocodileCanvas.name(), 1, false);
    Canvas& environment = canvas(paths::kEnvCanvas.name(), 2, false);
    Canvas& level = canvas(paths::kLevelCanvas.name(), 3, false);
    Canvas& quit = canvas(paths::kQuitCanvas.name(), 10, false);
    Canvas& loading = canvas(paths::kLoadingCanvas.name(), 20, false);

    // Has to be the first of the four: it sizes the coin text list the other three write into. The
    // loading canvas it fills is passed on to the level screen as well.
    buildStartScreen(m, start, quit, loading);
    buildStoreScreen(m, storeData, crocodile);
    buildEnvironmentScreen(m, menuData, environment);
    buildLevelScreen(m, menuData, level, loading);

    m.screen->crocodilecancvas = &crocodile;
    m.flow->Crocodile = &crocodile;
    m.flow->Envcanvas = &environment;
    m.flow->LevelCanvas = &level;

    // The back key gets both flow components and all six canvases, so it can tell which screen is
    // open and go back by the matching step.
    backKey.playScreen = m.screen;
    backKey.flow = m.flow;
    backKey.startCanvas = &start;
    backKey.crocodileCanvas = &crocodile;
    backKey.environmentCanvas = &environment;
    backKey.levelCanvas = &level;
    backKey.quitCanvas = &quit;
    backKey.loadingCanvas = &loading;
    // Copied from PlayScreen, where buildStartScreen put the two panels; before that call they
    // would not be set.
    backKey.settingPanel = m.screen->SettingPanel;
    backKey.settingPanel_ = m.screen->SettingPanel_;
}

}  // namespace content
