/*
 * Sets up the player's side of a Water level: the swimming crocodile, its controls, the target
 * counts and the walls of the sea. buildSwimmingCrocodile() must run before bindControls(), which
 * needs the controller it returns, wires the buttons to that controller's object and hands it the
 * chase bar. targetBars() and seaBounds() depend on neither. The snout position is one shared
 * constant, so the biting trigger and the points that hold prey stay together on each rig.
 */
#include "content/scenes/water_crocodile.h"
#include "content/scenes/scene_paths.h"

#include "content/effects/particle_presets.h"
#include "content/scenes/creature_kinds.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/particle_burst.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_button.h"
#include "engine/ui/ui_rect.h"
#include "game/levels/water/chrocodile_controller.h"

namespace content::water {

using namespace engine;

namespace {

// Where the mouth is on the crocodile model (its snout tip) and how far it reaches.
const Vec3 kMouth{0.f, 0.45f, 2.1f};
constexpr float kReach = 1.3f;

Object* element(const char* name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    Object* o = createObject(name, parent);
    o->add<UiRect>().pin(anchor, position, size);
    return o;
}

Text& text(Object* o, const char* value, float size, UiTextAlign align, Vec4 color) {
    Text& t = o->add<Text>();
    t.text = value;
    t.fontSize = size;
    t.alignment = align;
    t.color = color;
    return t;
}

// Null both when no object has this name and when the object has no Button; bindControls() then
// leaves that control unbound.
Button* buttonNamed(Canvas& controls, const char* name) {
    Object* o = controls.object().find(name);
    return o ? o->get<Button>() : nullptr;
}

}  // namespace

Prefab bloodPrefab() {
    return {"Blood", [](Object& root) {
                auto& b = root.add<ParticleBurst>();
                // The preset comes first, because the lines after it replace some of its values.
                useParticlePreset(b, ParticlePreset::Blood);
                b.gravity = 1.2f;  // it drifts in the water rather than falling
                b.speed = 2.f;
                b.spread = 2.f;
                b.playOnStart = false;  // sprayed when placed
            }};
}

game::ChrocodileController& buildSwimmingCrocodile(const level::Rig& rig, const Prefab& blood) {
    Object& player = *rig.player;
    auto& body = player.add<Rigidbody>();
    // With gravity off the crocodile stays at its depth, and the drag slows it once nothing pushes
    // it. Frozen rotation keeps a bump against a wall or cage from turning it over.
    body.useGravity = false;
    body.drag = 2.f;
    body.constraints = Rigidbody::kFreezeRotation;
    // The body keeps it off the seabed and out of the cages; the trigger in front is the mouth.
    auto& hull = player.add<SphereCollider>(0.9f);
    hull.center = {0.f, 0.45f, 0.f};
    // With a radius of 1.3 around z 2.1, the mouth covers z 0.8 to 3.4. The hull ends at 0.9, so
    // prey in front can enter the mouth before the hull touches it.
    auto& mouth = player.add<SphereCollider>(kReach);
    mouth.center = kMouth;
    mouth.isTrigger = true;
    auto& source = player.add<AudioSource>();
    source.playOnAwake = false;

    auto& croc = player.add<game::ChrocodileController>();
    croc.Speed_ = 5.f;
    croc.UpDownSpeed_ = 35.f;
    croc.Blood_ = blood;
    // Two clips appear twice, so an entry is told apart by its place in the list and not by its
    // clip. Keep the order and the repeats.
    croc.clips_ = {ClipLibrary::find("scream"), ClipLibrary::find("bite"), ClipLibrary::find("bite"),
                   ClipLibrary::find("whale"), ClipLibrary::find("whale")};
    croc.preyHolds = kinds::preyHolds();
    // The animators, mouths and man spots are parallel lists: entry i of each belongs to rig i, so
    // all three must grow in the same pass. The rig must already have its Animator, which is only
    // fetched here.
    for (Object* rigObject : rig.crocodiles) {
        auto& bite = rigObject->add<AudioSource>();
        bite.playOnAwake = false;
        bite.setClip(ClipLibrary::find("bite"));
        croc.animators.push_back(rigObject->get<Animator>());
        Object* m = createObject("Mouth", rigObject);
        m->transform().setLocalPosition(kMouth);
        croc.mouths_.push_back(m);
        Object* spot = createObject("ManSpot", rigObject);
        // This comes to (0, 0.25, 2.3): slightly below and ahead of the mouth, and turned a
        // quarter about the upright axis.
        spot->transform().setLocalPosition(kMouth + Vec3(0.f, -0.2f, 0.2f));
        spot->transform().setLocalEulerAngles({0.f, 90.f, 0.f});
        croc.manSpots_.push_back(spot);
    }
    // The first rig is the one in use at the start. front() needs a filled list, so the level must
    // supply at least one crocodile rig.
    croc.anim_ = croc.animators.front();
    croc.Mouth_ = croc.mouths_.front();
    croc.ManSpot_ = croc.manSpots_.front();

    // Attached to the player rather than to a rig, so one emitter serves whichever crocodile is in
    // use. It sits at z -2.2, the opposite end from the mouth.
    Object* splash = createObject("Bubbles", &player);
    splash->transform().setLocalPosition({0.f, 0.6f, -2.2f});
    auto& bubbles = splash->add<ParticleBurst>();
    useParticlePreset(bubbles, ParticlePreset::Splash);
    bubbles.gravity = -2.f;  // bubbles rise
    bubbles.count = 12;
    bubbles.speed = 1.f;
    bubbles.size = 0.08f;
    bubbles.playOnStart = true;
    croc.waterSplash_ = splash;
    return croc;
}

// The handlers are given as text, so the compiler does not notice a method renamed in the
// controller; these strings must be changed with it.
void bindControls(Canvas& controls, game::ChrocodileController& croc) {
    Object& player = croc.object();
    struct Binding {
        const char* button;
        const char* press;
        const char* release;
        Key gamepad;
    };
    // Up and Down share one release handler, so the controller is not told which of the two was
    // let go. Attack acts on the press alone and has no release.
    const Binding bindings[] = {
        {"Up", "ChrocodileController.Up", "ChrocodileController.ButtonReleased", Key::GamepadRightShoulder},
        {"Down", "ChrocodileController.Down", "ChrocodileController.ButtonReleased",
         Key::GamepadLeftShoulder},
        {"Boost", "ChrocodileController.speed_up", "ChrocodileController.speed_down", Key::GamepadB},
        {"Attack", "ChrocodileController.AttackFunc", nullptr, Key::GamepadA},
    };
    for (const Binding& b : bindings)
        if (Button* button = buttonNamed(controls, b.button)) {
            button->addPress(player, b.press);
            if (b.release) button->addRelease(player, b.release);
            button->altKey = b.gamepad;
        }

    // Chase: held, it trades top speed for the bar; the bar refills when released.
    Object* root = &controls.object();
    // Placed from the screen's lower right corner. The corner radius set below is half of the 110
    // side, which makes the button a circle.
    Object* chase = element("Chase", root, {1.f, 0.f}, {-390.f, 70.f}, {110.f, 110.f});
    Image& face = chase->add<Image>();
    face.color = {0.1f, 0.12f, 0.12f, 0.6f};  // dark, as the other action buttons
    face.cornerRadius = 55.f;
    auto& button = chase->add<TouchButton>();
    button.targetGraphic = &face;
    button.key = Key::X;
    button.altKey = Key::GamepadX;
    button.addPress(player, "ChrocodileController.ChaseButtonPressed");
    button.addRelease(player, "ChrocodileController.ChaseButtonUp");
    text(createObject("Label", chase), "Chase", 26.f, UiTextAlign::Center, Vec4(1.f));
    // The button's top edge is at 70 + 55 = 125 and the bar's lower edge at 140 - 7 = 133, so the
    // bar floats 8 units above the button.
    Object* barObject = element("ChaseBar", root, {1.f, 0.f}, {-390.f, 140.f}, {110.f, 14.f});
    Slider& bar = barObject->add<Slider>();
    bar.backgroundColor = {0.f, 0.f, 0.f, 0.5f};
    bar.fillColor = {0.3f, 0.8f, 1.f, 1.f};
    // The bar starts full, so a chase is possible from the start of the level.
    bar.setValue(1.f);
    croc.ChaseBar_ = &bar;
}

Bars targetBars(const level::Hud& hud) {
    Bars bars;
    const Vec4 gold{1.f, 0.82f, 0.2f, 1.f};
    auto split = [&](Object* bar, Ref<Text>& left, Ref<Text>& total) {
        // A level without this bar leaves both of its references empty, so users of the result
        // must check them.
        if (!bar) return;
        // The plain count is hidden, not removed, and the two texts below take its place.
        if (Object* count = bar->find("Count")) count->setActive(false);
        // The count still to eat ends where the total begins: "2/3", never overprinted.
        left = &text(element(paths::kRemaining, bar, {1.f, 0.5f}, {-88.f, 0.f}, {60.f, 40.f}), "0", 26.f,
                     UiTextAlign::Right, gold);
        // The left text's box ends at -88 + 30 = -58 and this one starts at -31 - 27 = -58, so
        // they meet however many digits they hold. The slash is part of this text and must be
        // written again with each new total.
        total = &text(element(paths::kTotal, bar, {1.f, 0.5f}, {-31.f, 0.f}, {54.f, 40.f}), "/0", 26.f,
                      UiTextAlign::Left, Vec4(1.f));
    };
    split(hud.fishBar, bars.fishLeft, bars.fishTotal);
    split(hud.diverBar, bars.diversLeft, bars.diversTotal);
    split(hud.sharkBar, bars.sharksLeft, bars.sharksTotal);
    return bars;
}

// Closes the sea with a lid and four sides of solid, undrawn boxes. There is no floor among them,
// so the seabed has to stop the crocodile below. The surface must lie above the bottom, or the
// side walls get no height.
void seaBounds(Vec2 origin, Vec2 size, float bottom, float surface) {
    Object* root = createObject("SeaBounds");
    const Vec2 mid = origin + size * 0.5f;
    const float height = surface - bottom;
    struct Wall {
        const char* name;
        Vec3 position, size;
    };
    // Each wall is 2 m thick and its centre lies 1 m outside the edge, so its inner face is
    // exactly on the edge. With origin.x -100 and size.x 200, the east wall is centred at 101 and
    // fills 100 to 102. Under the lid, the hull's top at 0.45 + 0.9 keeps the player's origin at
    // least 1.35 m below the surface.
    const Wall walls[] = {
        {"Surface", {mid.x, surface + 1.f, mid.y}, {size.x, 2.f, size.y}},
        {"West", {origin.x - 1.f, bottom + height * 0.5f, mid.y}, {2.f, height, size.y}},
        {"East", {origin.x + size.x + 1.f, bottom + height * 0.5f, mid.y}, {2.f, height, size.y}},
        {"South", {mid.x, bottom + height * 0.5f, origin.y - 1.f}, {size.x, height, 2.f}},
        {"North", {mid.x, bottom + height * 0.5f, origin.y + size.y + 1.f}, {size.x, height, 2.f}},
    };
    for (const Wall& w : walls) {
        Object* o = createObject(w.name, root);
        o->transform().setPosition(w.position);
        o->add<BoxCollider>(w.size);
    }
}

}  // namespace content::water
