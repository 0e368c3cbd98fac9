/*
 * Builds the shared pieces of a level scene in code: the HUD, touch controls, instruction, help
 * and end canvases, the player rig with its cameras, and the controller objects. Each builder
 * creates its objects and returns pointers to the parts that others need. The controllers come
 * early, because the instruction and end canvases take their objects as button targets; wire()
 * comes last and hands the finished parts to the director and the result. The water flag picks
 * between the land and the water variant. buildErrorScene stands apart and shows a message when a
 * scene could not be built.
 */
#include "content/scenes/level_parts.h"

#include "content/scenes/loss_reason_view.h"
#include "content/scenes/scene_paths.h"

#include "content/effects/particle_presets.h"
#include "content/models/creature_models.h"

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_button.h"
#include "engine/ui/ui_rect.h"
#include "game/levels/land/crocanicontrol.h"
#include "game/levels/land/thirdpe.h"
#include "game/levels/water/instructiontutorials.h"
#include "game/levels/water/manage.h"
#include "game/levels/water/parking_anim.h"
#include "game/outcome/game_point.h"
#include "game/pause_camera/pause_setting.h"
#include "game/state/environment_progress.h"
#include "game/state/scene_names.h"

namespace content::level {

using namespace engine;

namespace {

const Vec4 kPanelColor{0.06f, 0.14f, 0.1f, 0.92f};
const Vec4 kButtonColor{0.95f, 0.62f, 0.12f, 1.f};
const Vec4 kGold{1.f, 0.82f, 0.2f, 1.f};
// The dark backing of on-screen controls and hints, so they read on sand, snow and deep water alike.
const Vec4 kBacking{0.f, 0.f, 0.f, 0.55f};

Canvas& levelCanvas(Object* root) {
    Canvas& c = root->add<Canvas>();
    c.matchWidthOrHeight = 1.f;  // see the layout notes below
    return c;
}

// Every level canvas is scaled by the screen's height, so the HUD keeps one vertical layout from
// 4:3 to 19.5:9 and the banners keep the same slots in it: the top 50 reference pixels of either
// corner (320 wide) stay free, and so does the large banner's corner while the pause panel is up.
// The left column under the top-left banner: coins, health, stamina, the low-health warning and the
// target counters; the right column: stars, the round buttons, the map, and beside the map the
// enemies' health bars.

// The health bar at the top left, and on land the stamina bar right under it, as wide.
constexpr Vec2 kBarsAnchor{0.f, 1.f};
// Positions are centres measured from the anchor, so the bar covers 131 to 161 pixels below the
// top edge. buildStaminaBar works from these values, so moving or resizing this bar moves the
// stamina bar with it.
constexpr Vec2 kHealthBarPosition{200.f, -146.f};
constexpr Vec2 kHealthBarSize{360.f, 30.f};
constexpr float kStaminaGap = 2.f;
constexpr float kStaminaHeight = 10.f;

// Adds a child object that carries the text but no UiRect of its own. Callers that need a set text
// area first make an element() of that size and put the label inside it.
Text& label(Object* parent, const char* name, std::string value, float size,
            UiTextAlign align = UiTextAlign::Center, Vec4 color = Vec4(1.f)) {
    Object* o = createObject(name, parent);
    Text& t = o->add<Text>();
    t.text = std::move(value);
    t.fontSize = size;
    t.alignment = align;
    t.color = color;
    return t;
}

// The click is bound by name: operation is a "class.method" string looked up on target, so the
// compiler cannot catch a misspelling and a renamed method has to be changed here too. The caption
// is 45% of the button's height, so 80 pixels give a 36 pixel font.
Button& button(Object* parent, const char* name, const char* caption, Vec2 anchor, Vec2 position, Vec2 size,
               Object& target, const char* operation) {
    Object* o = element(name, parent, anchor, position, size);
    Image& face = image(o, kButtonColor, 14.f);
    Button& b = o->add<Button>();
    b.targetGraphic = &face;
    b.addClick(target, operation);
    label(o, "Label", caption, size.y * 0.45f);
    return b;
}

// Gives the level's cameras one field of view, so a switch between them does not change the zoom.
// buildRig uses depth 0 for the play camera, 1 for the crocodiles' own cameras and 2 for the intro
// camera.
Camera& camera(Object* o, int depth) {
    Camera& c = o->add<Camera>();
    c.depth = depth;
    c.fieldOfView = 55.f;
    return c;
}

}  // namespace

Panel readPanel(const DataField& field, std::string name) {
    return {std::move(name), field["title"].text(), field["text"].text()};
}

CameraPose readCameraPose(const DataField& field) {
    field.allowOnly({"position", "euler"});
    return {field["position"].vec3(), field["euler"].vec3()};
}

// The second argument names where the data came from, as "file: path", so the controller can be
// traced to its place in the content.
std::shared_ptr<const AnimatorController> controllerFrom(const DataField& field) {
    return AnimatorController::fromJson(field.json(), field.file() + ": " + field.path());
}

// Reads the file on each call and keeps no copy here. One result can serve several animators, as
// buildRig does for its three crocodiles.
std::shared_ptr<const AnimatorController> crocodileController() {
    return AnimatorController::loadFile((contentDir() / "crocodile_rig.json").string());
}

// The returned struct holds plain pointers into the objects made here, so it is good only while
// those objects live. Which counters are filled in depends on water: the fish, diver and shark
// bars there, the kill counter on land. The members of the other variant keep their defaults.
Hud buildHud(bool water) {
    Hud hud;
    hud.root = createObject(paths::kHud.name());
    hud.canvas = &levelCanvas(hud.root);

    // Centred 92 below the top and 56 high, the box begins 64 pixels down and so stays clear of
    // the banner's 50.
    Object* coins = element(paths::kHudCoins.name(), hud.root, {0.f, 1.f}, {146.f, -92.f}, {260.f, 56.f});
    image(coins, {0.f, 0.f, 0.f, 0.45f}, 20.f);
    Object* coinIcon = element("Icon", coins, {0.f, 0.5f}, {28.f, 0.f}, {40.f, 40.f});
    image(coinIcon, kGold, 20.f);
    Object* coinText = element("Value", coins, {0.f, 0.5f}, {150.f, 0.f}, {180.f, 50.f});
    hud.coins = &coinText->add<Text>();
    hud.coins->fontSize = 34.f;
    hud.coins->text = "0";

    Object* health =
        element(paths::kHudHealthBar.name(), hud.root, kBarsAnchor, kHealthBarPosition, kHealthBarSize);
    hud.health = &health->add<Slider>();
    hud.health->setValue(1.f);
    hud.health->backgroundColor = {0.f, 0.f, 0.f, 0.55f};
    hud.health->fillColor = {0.85f, 0.15f, 0.12f, 1.f};

    // The coin numbers of meals, placed over the meal by the feedback rig while they rise.
    for (size_t i = 0; i < hud.coinLabels.size(); ++i) {
        // Starts hidden and anchored to the bottom left, the corner from which the feedback rig
        // computes its positions. The outer text is the dark shade and its child the gold face,
        // shifted by 2 pixels up and left. The rig finds that child by the name "Face" and writes
        // the number into both texts.
        Object* l = element(("CoinGain" + std::to_string(i + 1)).c_str(), hud.root, {0.f, 0.f}, {0.f, 0.f},
                            {160.f, 50.f}, false);
        Text& shade = l->add<Text>();
        shade.fontSize = 40.f;
        shade.alignment = UiTextAlign::Center;
        shade.color = {0.f, 0.f, 0.f, 0.8f};
        Object* face = element("Face", l, {0.5f, 0.5f}, {-2.f, 2.f}, {160.f, 50.f});
        Text& gold = face->add<Text>();
        gold.fontSize = 40.f;
        gold.alignment = UiTextAlign::Center;
        gold.color = kGold;
        hud.coinLabels[i] = l;
    }

    // Covers 180 to 216 pixels from the top: below the stamina bar, which ends at 173, and above
    // the counters, which begin at 226. Changing any of these heights means checking the
    // neighbours.
    hud.lowHealth =
        element(paths::kHudLowHealth.name(), hud.root, {0.f, 1.f}, {200.f, -198.f}, {360.f, 36.f}, false);
    label(hud.lowHealth, "Text", "Low health! Eat something!", 24.f, UiTextAlign::Center,
          {1.f, 0.45f, 0.4f, 1.f});
    image(hud.lowHealth, kBacking, 12.f);

    // Between the two top banners, narrow enough for the 4:3 screen.
    Object* target = element(paths::kHudTarget.name(), hud.root, {0.5f, 1.f}, {0.f, -36.f}, {460.f, 56.f});
    image(target, {0.f, 0.f, 0.f, 0.55f}, 16.f);
    Object* targetText = element("Text", target, {0.5f, 0.5f}, {0.f, 0.f}, {440.f, 54.f});
    hud.target = &targetText->add<Text>();
    hud.target->fontSize = 22.f;
    hud.target->alignment = UiTextAlign::Center;
    hud.target->wrap = true;

    Object* stars = element(paths::kHudStars.name(), hud.root, {1.f, 1.f}, {-126.f, -92.f}, {220.f, 60.f});
    for (int i = 0; i < 3; ++i) {
        std::string name = "Star" + std::to_string(i + 1);
        // Spaces the stars 70 pixels apart around the middle: x is -70, 0 and 70. Each is 56 wide,
        // which leaves gaps of 14.
        Object* s = element(name.c_str(), stars, {0.5f, 0.5f}, {-70.f + 70.f * i, 0.f}, {56.f, 56.f});
        hud.stars[static_cast<size_t>(i)] = &image(s, kGold, 28.f);
    }

    // The pause button sits inside this hidden holder, so switching the one holder on or off shows
    // or hides the button. wire() gives the holder to the director.
    hud.timeButtons =
        element(paths::kHudTimeButtons.name(), hud.root, {1.f, 1.f}, {-60.f, -166.f}, {80.f, 80.f}, false);
    Object* pause = element(paths::kHudPause.name(), hud.timeButtons, {0.5f, 0.5f}, {0.f, 0.f}, {72.f, 72.f});
    Image& pauseFace = image(pause, {1.f, 1.f, 1.f, 0.8f}, 36.f);
    Button& pauseButton = pause->add<Button>();
    pauseButton.targetGraphic = &pauseFace;
    pauseButton.key = Key::Escape;
    pauseButton.altKey = Key::GamepadStart;
    label(pause, "Label", "II", 36.f, UiTextAlign::Center, {0.1f, 0.1f, 0.1f, 1.f});

    hud.hand = element(paths::kHudHand.name(), hud.root, {0.f, 0.f}, {230.f, 260.f}, {70.f, 70.f}, false);
    image(hud.hand, {1.f, 0.9f, 0.75f, 1.f}, 30.f);
    label(hud.hand, "Label", "Drag here", 20.f, UiTextAlign::Center, {0.1f, 0.1f, 0.1f, 1.f});

    hud.badMove = element(paths::kHudBadMove.name(), hud.root, {0.5f, 0.5f}, {0.f, 120.f}, {420.f, 60.f});
    image(hud.badMove, kPanelColor, 12.f);
    label(hud.badMove, "Text", "Not that way!", 28.f);

    if (water) {
        const char* names[] = {paths::kHudFishBar.name(), paths::kHudDiverBar.name(),
                               paths::kHudSharkBar.name()};
        const char* captions[] = {"Fish left", "Divers left", "Sharks left"};
        // The three arrays run in parallel, so their orders must match. This one holds the
        // addresses of the Hud members, which lets the loop store each finished bar in the right
        // one.
        Object** bars[] = {&hud.fishBar, &hud.diverBar, &hud.sharkBar};
        for (int i = 0; i < 3; ++i) {
            // Each bar is 56 pixels below the one before, at -250, -306 and -362. At a height of
            // 48 that leaves 8 pixels between them.
            Object* bar =
                element(names[i], hud.root, {0.f, 1.f}, {130.f, -250.f - 56.f * i}, {240.f, 48.f}, false);
            image(bar, {0.f, 0.f, 0.f, 0.55f}, 12.f);
            Object* caption = element("Caption", bar, {0.f, 0.5f}, {74.f, 0.f}, {132.f, 40.f});
            label(caption, "Text", captions[i], 22.f, UiTextAlign::Left);
            Object* count = element("Count", bar, {1.f, 0.5f}, {-45.f, 0.f}, {80.f, 40.f});
            label(count, "Text", "0/0", 26.f, UiTextAlign::Right, kGold);
            *bars[i] = bar;
        }
    } else {
        // Takes the slot of the first water bar; the two variants are not built together, so they
        // cannot overlap.
        hud.killCounter =
            element(paths::kHudKillCounter.name(), hud.root, {0.f, 1.f}, {130.f, -250.f}, {240.f, 48.f});
        image(hud.killCounter, {0.f, 0.f, 0.f, 0.55f}, 12.f);
        // The count still to eat, then the level's total: "2/3" under a caption that says which.
        Object* left = element(paths::kHudKillRemaining.name(), hud.killCounter, {1.f, 0.5f}, {-88.f, 0.f},
                               {60.f, 40.f});
        label(left, paths::kHudKillRemainingText.name(), "0", 28.f, UiTextAlign::Right, kGold);
        Object* of =
            element(paths::kHudKillTarget.name(), hud.killCounter, {1.f, 0.5f}, {-31.f, 0.f}, {54.f, 40.f});
        // The two numbers are separate texts that read as one. The left box ends 58 pixels from
        // the right edge (88 - 30) and this one begins there (31 + 27); right and left alignment
        // make them meet at the slash.
        label(of, paths::kHudKillTargetText.name(), "/0", 28.f, UiTextAlign::Left);
        Object* caption = element("Caption", hud.killCounter, {0.f, 0.5f}, {74.f, 0.f}, {132.f, 40.f});
        label(caption, "Text", "Left to eat", 22.f, UiTextAlign::Left);
    }
    return hud;
}

Slider& buildStaminaBar(const Hud& hud) {
    // Half the health bar, the gap and half of this bar are taken off the health bar's centre:
    // -146 - 15 - 2 - 5 = -168. The bar then covers 163 to 173 pixels from the top.
    const Vec2 position{kHealthBarPosition.x,
                        kHealthBarPosition.y - kHealthBarSize.y * 0.5f - kStaminaGap - kStaminaHeight * 0.5f};
    Object* bar = element(paths::kHudStamina.name(), hud.root, kBarsAnchor, position,
                          {kHealthBarSize.x, kStaminaHeight});
    Slider& stamina = bar->add<Slider>();
    stamina.setValue(1.f);
    stamina.backgroundColor = {0.f, 0.f, 0.f, 0.5f};
    stamina.fillColor = {0.3f, 0.75f, 1.f, 1.f};
    return stamina;
}

Canvas* buildControls(bool water) {
    Object* root = createObject(paths::kControls.name());
    Canvas& canvas = levelCanvas(root);
    // The controls start switched off as a whole by the canvas, while the objects in it stay
    // active. The returned canvas goes through wire() to both the director and the result.
    canvas.setEnabled(false);
    Object* stick = element("Joystick", root, {0.f, 0.f}, {180.f, 180.f}, {260.f, 260.f});
    // Dark base, light knob: the stick reads on pale sand and on dark water.
    Joystick& joystick = stick->add<Joystick>();
    joystick.baseColor = {0.05f, 0.07f, 0.07f, 0.45f};
    joystick.knobColor = {1.f, 1.f, 1.f, 0.75f};

    struct Action {
        const char* name;
        const char* caption;
        Vec2 position;
        Key key;
    };
    std::vector<Action> actions = {{"Attack", "Bite", {-110.f, 120.f}, Key::Space},
                                   {"Sprint", "Run", {-250.f, 90.f}, Key::LeftShift}};
    if (water) {
        // Replaces the second entry, so "Sprint" has to stay at index 1 in the list above. Boost
        // keeps its place and its key; Up and Down are added only for water, where depth can
        // change.
        actions[1] = {"Boost", "Boost", {-250.f, 90.f}, Key::LeftShift};
        actions.push_back({"Up", "Up", {-110.f, 270.f}, Key::E});
        actions.push_back({"Down", "Down", {-250.f, 230.f}, Key::Q});
    }
    for (const Action& a : actions) {
        Object* o = element(a.name, root, {1.f, 0.f}, a.position, {110.f, 110.f});
        // A dark ring under a lighter face: the button reads on pale sand and on dark water.
        Image& face = image(o, {0.1f, 0.12f, 0.12f, 0.6f}, 55.f);
        TouchButton& b = o->add<TouchButton>();
        b.targetGraphic = &face;
        b.key = a.key;
        Object* inner = element("Face", o, {0.5f, 0.5f}, {0.f, 0.f}, {96.f, 96.f});
        // The inner face must not take touches, or it would cover the middle of the ring that the
        // button uses as its target graphic. A radius of half the side, 48 of 96, makes it round.
        image(inner, {1.f, 1.f, 1.f, 0.3f}, 48.f).raycastTarget = false;
        label(o, "Label", a.caption, 28.f);
    }
    return &canvas;
}

std::vector<ObjectRef> buildInstructionPanels(const std::vector<Panel>& panels, Object& director) {
    Object* root = createObject("InstructionCanvas");
    Canvas& canvas = levelCanvas(root);
    // The overlays are stacked by sort order: instructions at 10, help at 20, the end canvas at
    // 30. Help can therefore open over an instruction panel, and the end canvas covers both.
    canvas.sortOrder = 10;
    canvas.navigable = true;
    std::vector<ObjectRef> refs;
    refs.reserve(panels.size());
    for (const Panel& p : panels) {
        // All panels lie on the same spot and start hidden; one is meant to be shown at a time.
        // The returned list keeps the order of the input, so an index into one fits the other.
        Object* panel = element(p.name.c_str(), root, {0.5f, 0.5f}, {0.f, 0.f}, {720.f, 420.f}, false);
        image(panel, kPanelColor, 24.f);
        Object* title = element("Title", panel, {0.5f, 1.f}, {0.f, -50.f}, {660.f, 60.f});
        label(title, "Text", p.title, 40.f, UiTextAlign::Center, kGold);
        Object* body = element("Body", panel, {0.5f, 0.5f}, {0.f, 20.f}, {640.f, 200.f});
        label(body, "Text", p.text, 28.f).wrap = true;
        Button& play = button(panel, "Play", "PLAY", {0.5f, 0.f}, {0.f, 70.f}, {240.f, 80.f}, director,
                              "manage.instremove");
        play.key = Key::Return;
        play.focusRank = 1;
        refs.push_back(panel);
    }
    return refs;
}

// Returns the hidden Help object and not its canvas. The shade, the tutorial component and the
// four pages hang on it, and the pages start hidden too, so showing Help alone brings up the shade
// without a page.
Object* buildHelp(bool water) {
    Object* root = createObject("HelpCanvas");
    Canvas& canvas = levelCanvas(root);
    canvas.sortOrder = 20;
    canvas.navigable = true;
    // The shade covers the whole screen at any width.
    Object* help = createObject("Help", root);
    help->add<UiRect>().stretch();
    help->setActive(false);
    image(help, {0.f, 0.f, 0.f, 0.6f});
    auto& tutorial = help->add<game::instructiontutorials>();
    tutorial.tgm = help;
    // A phone (the browser build) is played with the on-screen stick; the desktop with the keys.
#ifdef __EMSCRIPTEN__
    const char* move =
        water ? "Drag the stick on the left to swim. Up and Down change your depth."
              : "Drag the stick on the left to walk. Hold Run to sprint while your stamina lasts.";
#else
    const char* move = water ? "Swim with W A S D or the arrow keys. E and Q (Up and Down) change your depth."
                             : "Walk with W A S D or the arrow keys. Hold Shift (Run) to sprint while your "
                               "stamina lasts.";
#endif
    const char* pages[4][2] = {
        {"Move", move},
        {"Eat", water ? "Swim into fish and divers to eat them. Every meal refills your health."
                      : "Bite people and animals to eat them. Every meal refills your health."},
        {"Fight", "Press Bite to attack predators. Their bites cost you health."},
        {"Health", "Your health drains all the time. When it is empty the level is lost."},
    };
    // Entry i is the operation for the button on page i, so the order must follow that of pages.
    // The last one belongs to "GOT IT". The buttons target help because the component with these
    // methods sits there.
    const char* next[4] = {"instructiontutorials.secondone", "instructiontutorials.thirdone",
                           "instructiontutorials.fourthone", "instructiontutorials.fiveone"};
    for (int i = 0; i < 4; ++i) {
        std::string name = "Page" + std::to_string(i + 1);
        Object* page = element(name.c_str(), help, {0.5f, 0.5f}, {0.f, 0.f}, {680.f, 380.f}, false);
        // Opaque, so nothing under the help (the level's instruction panel) shows through a page.
        image(page, {kPanelColor.x, kPanelColor.y, kPanelColor.z, 1.f}, 24.f);
        Object* title = element("Title", page, {0.5f, 1.f}, {0.f, -50.f}, {620.f, 60.f});
        label(title, "Text", pages[i][0], 40.f, UiTextAlign::Center, kGold);
        Object* body = element("Body", page, {0.5f, 0.5f}, {0.f, 10.f}, {600.f, 180.f});
        label(body, "Text", pages[i][1], 28.f).wrap = true;
        button(page, "Next", i == 3 ? "GOT IT" : "NEXT", {0.5f, 0.f}, {0.f, 60.f}, {220.f, 72.f}, *help,
               next[i])
            .focusRank = 1;
        tutorial.tutorials[static_cast<size_t>(i)] = page;
    }
    return help;
}

// The canvas is off until the level ends. Inside it the "complete" banner starts shown and the
// "failed" one hidden, along with the stars and the success line, so the result has to set these
// for the actual outcome. The given result object must carry the GamePoint component, since the
// menu button calls it by name.
EndParts buildEndCanvas(Object& result) {
    EndParts end;
    Object* root = createObject(paths::kEndCanvas.name());
    end.canvas = &levelCanvas(root);
    end.canvas->sortOrder = 30;
    end.canvas->navigable = true;
    end.canvas->setEnabled(false);
    Object* panel = element(paths::kEndPanel.name(), root, {0.5f, 0.5f}, {0.f, 0.f}, {640.f, 440.f});
    image(panel, kPanelColor, 28.f);

    end.failed = element(paths::kEndFailed.name(), panel, {0.5f, 1.f}, {0.f, -60.f}, {560.f, 80.f}, false);
    image(end.failed, {0.7f, 0.12f, 0.1f, 1.f}, 16.f);
    label(end.failed, "Text", "LEVEL FAILED", 44.f);
    // Why the level was lost, where a win shows its stars (below the title, which hides with it).
    Object* reason = element("Reason", end.failed, {0.5f, 0.5f}, {0.f, -110.f}, {560.f, 60.f});
    // The view gets the text it is to fill, which starts empty. Both hang under the "failed"
    // banner, so a win never shows a reason.
    reason->add<LossReasonView>().text = &label(reason, "Text", "", 36.f, UiTextAlign::Center, kGold);
    end.complete = element(paths::kEndComplete.name(), panel, {0.5f, 1.f}, {0.f, -60.f}, {560.f, 80.f});
    image(end.complete, {0.15f, 0.55f, 0.2f, 1.f}, 16.f);
    label(end.complete, "Text", "LEVEL COMPLETE", 44.f);

    Object* stars = element(paths::kEndStars.name(), panel, {0.5f, 0.5f}, {0.f, 30.f}, {330.f, 100.f});
    const char* starNames[] = {paths::kEndStar1.name(), paths::kEndStar2.name(), paths::kEndStar3.name()};
    for (int i = 0; i < 3; ++i) {
        Object* s =
            element(starNames[i], stars, {0.5f, 0.5f}, {-110.f + 110.f * i, 0.f}, {90.f, 90.f}, false);
        image(s, kGold, 45.f);
        end.stars[static_cast<size_t>(i)] = s;
    }
    // The star score and, on a win, the stars this win adds to it, each under its caption.
    Object* scoreCaption = element("ScoreCaption", panel, {0.5f, 0.f}, {-120.f, 160.f}, {220.f, 36.f});
    label(scoreCaption, "Text", "Star score", 26.f, UiTextAlign::Center);
    // Hung under the "complete" banner so that it disappears on a loss. Its offset brings it level
    // with the other caption: the banner's centre is 440 - 60 = 380 above the panel's bottom, and
    // 380 - 220 gives 160. A change to the panel's height or the banner's place breaks that match.
    Object* bonusCaption =
        element("BonusCaption", end.complete, {0.5f, 0.5f}, {120.f, -220.f}, {220.f, 36.f});
    label(bonusCaption, "Text", "Star bonus", 26.f, UiTextAlign::Center, kGold);
    Object* score = element("Score", panel, {0.5f, 0.f}, {-120.f, 120.f}, {220.f, 50.f});
    end.score = &score->add<Text>();
    end.score->fontSize = 32.f;
    end.score->alignment = UiTextAlign::Center;
    Object* bonus = element("Bonus", panel, {0.5f, 0.f}, {120.f, 120.f}, {220.f, 50.f});
    end.bonus = &bonus->add<Text>();
    end.bonus->fontSize = 32.f;
    end.bonus->alignment = UiTextAlign::Center;
    end.bonus->color = kGold;
    end.success = element(paths::kEndSuccess.name(), panel, {0.5f, 0.f}, {0.f, 50.f}, {520.f, 56.f}, false);
    label(end.success, "Text", "Well hunted!", 34.f, UiTextAlign::Center, kGold);
    button(panel, "Menu", "MAIN MENU", {1.f, 0.f}, {-120.f, 50.f}, {200.f, 60.f}, result,
           "GamePoint.lastLevel");
    return end;
}

// Makes the objects that the other builders refer to: the director's for the instruction buttons,
// the result's for the end canvas and the pause object for wire(). The components have no
// references to the scene until wire() has run.
Controllers buildControllers() {
    Controllers c;
    c.directorObject = createObject("GameManager");
    c.director = &c.directorObject->add<game::manage>();
    c.resultObject = createObject("GamePoint");
    c.result = &c.resultObject->add<game::GamePoint>();
    c.pause = createObject("PauseSetting");
    c.pause->add<game::PauseSetting>();
    return c;
}

// Builds the player with three crocodiles, of which the first is active, and hangs all cameras
// under the player so that they move with it. introController must not be null, as its clips are
// read here. An engine must be current, because the models are built into its world.
Rig buildRig(bool water, std::shared_ptr<const AnimatorController> crocController,
             std::shared_ptr<const AnimatorController> introController, CameraPose playCamera,
             CameraPose rigCamera) {
    Rig rig;
    rig.player = createObject(paths::kPlayer.name());
    rig.player->setTag("Player");
    rig.player->add<game::thirdpe>();

    const models::CreatureKind kinds[3] = {models::CreatureKind::Crocodile1, models::CreatureKind::Crocodile2,
                                           models::CreatureKind::Crocodile3};
    for (int i = 0; i < 3; ++i) {
        std::string name = paths::kCrocodileRigPrefix + std::to_string(i + 1);
        Object* croc = createObject(name, rig.player);
        croc->setActive(i == 0);
        croc->add<Animator>(crocController);
        croc->add<game::crocanicontrol>();
        // The model's pose follows the rig's animator; its skin is the crocodile's shared material,
        // so a colour scheme set on it shows here.
        models::ModelOptions look;
        look.skin = models::crocodileSkin(i + 1);
        // A blob shadow needs ground to lie on, so the models have it on land only.
        look.blobShadow = !water;
        models::buildCreatureModel(Engine::current()->world(), kinds[i], croc, look);
        Object* cam = createObject("Camera", croc);
        cam->transform().setLocalPosition(rigCamera.position);
        cam->transform().setLocalEulerAngles(rigCamera.euler);
        camera(cam, 1);
        cam->setActive(false);
        rig.crocodiles[static_cast<size_t>(i)] = croc;
        // Under water the camera object is still made, but its slot is null, and wire() passes
        // that null on to the result.
        rig.cameras[static_cast<size_t>(i)] = water ? nullptr : cam;

        std::string particles = "Celebration" + std::to_string(i + 1);
        Object* burst = createObject(particles, rig.player);
        // Places the bursts side by side in front of the player, at x -1.2, 0 and 1.2.
        burst->transform().setLocalPosition({(i - 1) * 1.2f, 1.f, 0.5f});
        auto& p = burst->add<ParticleBurst>();
        useParticlePreset(p, ParticlePreset::Celebration);
        // It plays by itself when it starts, and the inactive object holds that back until
        // somebody activates it.
        p.playOnStart = true;
        burst->setActive(false);
        rig.particles[static_cast<size_t>(i)] = burst;
    }

    rig.playCamera = createObject(paths::kPlayerPlayCamera.name(), rig.player);
    rig.playCamera->setTag("MainCamera");
    rig.playCamera->transform().setLocalPosition(playCamera.position);
    rig.playCamera->transform().setLocalEulerAngles(playCamera.euler);
    rig.playCameraComponent = &camera(rig.playCamera, 0);
    // On land the director turns the play camera on at hand-over; under water it is on already.
    rig.playCameraComponent->setEnabled(water);
    // Two switches guard this camera: the object, off in both variants, and the component, on only
    // under water. Both must be on before it renders.
    rig.playCamera->setActive(false);

    rig.introCamera = createObject(paths::kPlayerIntroCamera.name(), rig.player);
    camera(rig.introCamera, 2);
    // Has to be read before introController is moved into the animator below, which leaves this
    // pointer empty. A controller without clips is allowed; the camera then stays at its default
    // pose.
    const TransformClip* fly = introController->clips.empty() ? nullptr : &introController->clips.front();
    if (fly) {
        // Puts the camera on the first frame of the flight now, as the animator starts disabled
        // and would not place it until it runs.
        rig.introCamera->transform().setLocalPosition(fly->samplePosition(0.f));
        rig.introCamera->transform().setLocalRotation(fly->sampleRotation(0.f));
    }
    Animator& flyIn = rig.introCamera->add<Animator>(std::move(introController));
    flyIn.setEnabled(false);
    rig.introCamera->add<game::ParkingAnim>();
    rig.introCamera->setActive(false);
    return rig;
}

// Connects the finished parts and creates nothing, so every builder must have run first. The rig
// has to come from buildRig and pause from buildControllers, because the components they add are
// expected here. Some of the HUD's counters exist in one variant only.
void wire(game::manage& d, game::GamePoint& r, const Hud& hud, Canvas& controls, const EndParts& end,
          const Rig& rig, Object& pause, Object* help) {
    d.mainSlider = hud.health;
    d.CoinsText_ = hud.coins;
    d.Targets_ = hud.target;
    d.croc = hud.lowHealth;
    d.timebtns = hud.timeButtons;
    d.handans = hud.hand;
    d.instruction = help;
    d.mobilecon = &controls;
    d.DiverBar_ = hud.diverBar;
    d.FishesBar_ = hud.fishBar;
    d.SharkBar_ = hud.sharkBar;
    d.loadi = hud.killCounter;
    d.vechiel = {rig.player};
    d.anicam = {rig.introCamera};
    // The director's cam2 is the Camera component, while the result's cam2 further down is the
    // object that carries it. They are switched in different ways, so the two are not
    // interchangeable.
    d.cam2 = rig.playCameraComponent;

    auto* parking = rig.introCamera->get<game::ParkingAnim>();
    parking->rcc = hud.canvas;
    parking->rcccam = rig.playCamera;

    r.EndCanvas = end.canvas;
    r.MOBILE = &controls;
    r.imageFailed = end.failed;
    r.imageComplete = end.complete;
    // The star1 to star3 images are those of the HUD during play; s1 to s3 below are the hidden
    // star objects of the end canvas.
    r.star1 = hud.stars[0];
    r.star2 = hud.stars[1];
    r.star3 = hud.stars[2];
    r.badMoveTxt = hud.badMove;
    r.badmv = hud.badMove;
    r.succespanel = end.success;
    r.s1 = end.stars[0];
    r.s2 = end.stars[1];
    r.s3 = end.stars[2];
    r.scor = end.score;
    r.scor2 = end.bonus;
    r.cam2 = rig.playCamera;
    r.thircam = rig.playCamera;
    r.setting_ = pause.get<game::PauseSetting>();
    for (size_t i = 0; i < 3; ++i) {
        r.Crocodiles_[i] = rig.crocodiles[i];
        r.Cameras_[i] = rig.cameras[i];
        // Appended, unlike the two lines above, which overwrite by index. Wiring the same result
        // twice would leave six entries here.
        r.particleswon.push_back(rig.particles[i]);
    }
}

namespace {
// What the player was going to: the menu, or the level of the chosen environment.
std::string whatCouldNotLoad(const std::string& scene) {
    namespace scenes = game::state::scenes;
    if (scene == scenes::kMainMenu) return "The menu";
    if (scene == scenes::kLandLevel || scene == scenes::kWaterLevel) {
        const auto progress = game::state::EnvironmentProgress::chosen();
        // With no chosen environment or a level of 0 there is no number to name, so the text falls
        // back to "This level". Otherwise it joins the environment's name and the number, ending
        // in " level 3" for the third.
        if (progress && progress->currentLevel() > 0)
            return std::string(progress->environment().name) + " level " +
                   std::to_string(progress->currentLevel());
        return "This level";
    }
    return "The scene " + scene;
}
}  // namespace

void buildErrorScene(const std::string& scene, const std::string& message) {
    // Logged before anything is drawn, so the cause is on record even if building the error screen
    // fails as well.
    Log::error("scene ", scene, " could not be built: ", message);
    Object* root = createObject(paths::kErrorCanvas.name());
    root->add<Canvas>();
    image(root, {0.12f, 0.04f, 0.04f, 1.f});
    Object* text = element(paths::kErrorMessage.name(), root, {0.5f, 0.5f}, {0.f, 0.f}, {1100.f, 500.f});
    label(text, paths::kErrorMessageText.name(),
          whatCouldNotLoad(scene) + " could not be loaded:\n" + message, 28.f)
        .wrap = true;
}

// The rectangle is pinned before the active state is set, so an element is in place by the time it
// can show. The position is the offset of its centre from the anchor, which is given as a fraction
// of the parent: {1, 1} is the top right corner.
Object* element(const char* name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size, bool active) {
    Object* o = createObject(name, parent);
    o->add<UiRect>().pin(anchor, position, size);
    o->setActive(active);
    return o;
}

// A radius of half the side turns a square into a disc, as with 28 for the 56 pixel stars. The
// returned reference belongs to the object; callers keep its address, so the image must stay on
// it.
Image& image(Object* o, Vec4 color, float radius) {
    Image& i = o->add<Image>();
    i.color = color;
    i.cornerRadius = radius;
    return i;
}

}  // namespace content::level
