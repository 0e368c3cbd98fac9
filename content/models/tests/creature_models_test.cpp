// Creature models: every kind builds a drawable tree, crocodiles share their skin, the pose
// follows the animator's state (the bite opens the jaw, death turns the body over), and creatures
// the cameras barely see are posed less often while near ones are posed every frame.
#include <gtest/gtest.h>

#include <vector>

#include "content/models/creature_models.h"
#include "content/models/creature_pose.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

using namespace content::models;
using engine::Object;

namespace {

// Each drawn part is taken to carry one renderer, so the count tells a built creature from a bare
// root with nothing to show.
int renderers(Object& root) {
    std::vector<engine::MeshRenderer*> all;
    root.getAllInChildren(all);
    return static_cast<int>(all.size());
}

TEST(CreatureModels, EveryKindBuildsAPosableModel) {
    engine::Engine engine;
    for (int k = 0; k < kCreatureKinds; ++k) {
        auto kind = static_cast<CreatureKind>(k);
        Object& model = buildCreatureModel(engine.world(), kind);
        EXPECT_GE(renderers(model), 5) << creatureKindName(kind);
        EXPECT_NE(model.get<CreaturePose>(), nullptr) << creatureKindName(kind);
        // Names round-trip, so data files can name any kind.
        EXPECT_EQ(creatureKindFromName(creatureKindName(kind)), kind);
    }
    int variant = 0;
    EXPECT_EQ(creatureKindFromName("civil4", &variant), CreatureKind::Civilian);
    EXPECT_EQ(variant, 4);
    EXPECT_EQ(creatureKindFromName("Chicken"), CreatureKind::Chicken);
    EXPECT_FALSE(creatureKindFromName("dragon"));
}

TEST(CreatureModels, CrocodilesShareTheirSkinSoAColourSchemeShowsOnAll) {
    engine::Engine engine;
    Object& a = buildCreatureModel(engine.world(), CreatureKind::Crocodile2);
    Object& b = buildCreatureModel(engine.world(), CreatureKind::Crocodile2);
    auto skin = crocodileSkin(2);
    auto* trunkA = a.find("Body/Trunk")->get<engine::MeshRenderer>();
    auto* trunkB = b.find("Body/Trunk")->get<engine::MeshRenderer>();
    // It must be the same material, not one of equal colour, or a scheme set on the shared skin
    // would not reach this trunk.
    EXPECT_EQ(trunkA->material, skin);
    EXPECT_EQ(trunkB->material, skin);
    EXPECT_NE(crocodileSkin(1), skin);
    // An explicit skin is used as given.
    auto scheme = engine::makeMaterial("Scheme", engine::Vec4(1.f));
    // The braces fill ModelOptions in field order, so skin has to stay its first field. The lower
    // jaw sits three levels below Body's parent, which shows the skin reaches nested parts too.
    Object& c = buildCreatureModel(engine.world(), CreatureKind::Crocodile1, nullptr, {scheme});
    EXPECT_EQ(c.find("Body/Head/Jaw/LowerJaw")->get<engine::MeshRenderer>()->material, scheme);
}

TEST(CreatureModels, PoseFollowsTheAnimatorState) {
    // The names cover matching inside a longer word, with mixed case and with a trailing digit;
    // "New State" holds none of the keywords and falls through to Idle.
    const std::pair<const char*, CreaturePose::Motion> names[] = {
        {"Walk", CreaturePose::Motion::Walk},      {"run_fast", CreaturePose::Motion::Walk},
        {"Swim", CreaturePose::Motion::Swim},      {"Bite", CreaturePose::Motion::Bite},
        {"attack2", CreaturePose::Motion::Attack}, {"LandDeath", CreaturePose::Motion::Death},
        {"New State", CreaturePose::Motion::Idle}};
    for (auto& [name, motion] : names)
        EXPECT_EQ(CreaturePose::motionFor(name), motion) << name;

    engine::Engine engine;
    auto controller = std::make_shared<engine::AnimatorController>("croc");
    controller->addState("Idle", 1.f, true);
    controller->addState("Bite", 1.f, false);
    controller->addState("Death", 2.f, false);
    controller->setDefaultState("Idle");
    controller->finalize("test");
    Object& croc = engine.world().create("Croc");
    // The animator sits on the model's parent, where CreaturePose looks for it first.
    auto& animator = croc.add<engine::Animator>(controller);
    Object& model = buildCreatureModel(engine.world(), CreatureKind::Crocodile1, &croc);
    Object* jaw = model.find("Body/Head/Jaw");
    Object* body = model.find("Body");
    ASSERT_TRUE(jaw && body);

    // This frame gives the idle pose to compare with: the jaw's opening is 0.05 + 0.05 * wave, so
    // it turns at most 0.1 * 38 = 3.8 degrees from rest.
    engine.frame(1.f / 60.f);
    float closed = jaw->transform().localEulerAngles().x;
    // From a quarter to three quarters of a bite openClose holds at 1, a turn of 38 degrees. Half
    // way leaves room for the frame's own advance, and the gain over idle is at least about 34
    // degrees.
    animator.play("Bite", 0, 0.5f);
    engine.frame(1.f / 60.f);
    float open = jaw->transform().localEulerAngles().x;
    EXPECT_GT(open - closed, 25.f) << "the jaw opens in the middle of a bite";
    EXPECT_EQ(model.get<CreaturePose>()->motion(), CreaturePose::Motion::Bite);

    // The roll is complete from half of the state on: at 0.9, min(0.9 * 2, 1) = 1, which gives the
    // full 180 degrees.
    animator.play("Death", 0, 0.9f);
    engine.frame(1.f / 60.f);
    EXPECT_NEAR(body->transform().localEulerAngles().z, 180.f, 1.f) << "a dead crocodile lies belly up";

    // The animator going away leaves the model idling, never a dangling reference.
    engine::destroy(&animator);
    // With the animator gone the motion comes from the swimmer flag and game time, so it can only
    // be Swim or Idle.
    engine.frame(1.f / 60.f);
    engine.frame(1.f / 60.f);
    EXPECT_NE(model.get<CreaturePose>()->motion(), CreaturePose::Motion::Death);
}

// How often a walking creature is posed, by where it stands from the camera, and that a creature
// posed at a lower rate still moves, only on fewer frames.
TEST(CreatureModels, PoseRateFollowsWhatTheCamerasSee) {
    engine::Engine engine;
    auto controller = std::make_shared<engine::AnimatorController>("walker");
    controller->addState("Walk", 1.f, true);
    controller->setDefaultState("Walk");
    controller->finalize("test");
    struct Case {
        const char* what;
        engine::Vec3 at;
        int interval;
    };
    // With the eye at the origin looking along +Z and a reach of 5 m at scale 1, the second walker
    // counts as seen because it is 2 m away. Those at 45 m and about 100 m fall on either side of
    // the 60 m limit.
    const Case cases[] = {
        {"near, in view", {0.f, 0.f, 10.f}, 1},
        {"near, behind the camera but within reach of it", {0.f, 0.f, -2.f}, 1},
        {"at the edge of the view, its size reaching in", {17.f, 0.f, 10.f}, 1},
        {"far, in view", {0.f, 0.f, 45.f}, 2},
        {"farther, in view", {5.f, 0.f, 100.f}, 4},
        {"behind the camera", {0.f, 0.f, -20.f}, 8},
    };
    std::vector<Object*> legs;
    for (const Case& c : cases) {
        Object& walker = engine.world().create(c.what);
        walker.transform().setPosition(c.at);
        walker.add<engine::Animator>(controller);
        Object& model = buildCreatureModel(engine.world(), CreatureKind::Cow, &walker);
        legs.push_back(model.find("Leg"));
        ASSERT_NE(legs.back(), nullptr);
    }
    // Without a camera (a test scene, a headless tool) every creature is posed every frame.
    engine.frame(1.f / 60.f);
    engine.frame(1.f / 60.f);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(legs[i]->parent()->get<CreaturePose>()->poseInterval(), 1) << cases[i].what;

    Object& eye = engine.world().create("Eye");
    eye.add<engine::Camera>();
    // Views are looked at every other frame, by stagger. This frame updates half of the possible
    // staggers and the first counted frame the rest, before they are posed, so no count includes a
    // pose at the old rate.
    engine.frame(1.f / 60.f);
    std::vector<int> posed(std::size(cases), 0);
    // A multiple of the longest interval, 8, makes the counts exact whatever a walker's stagger:
    // 16, 8, 4 or 2 poses.
    constexpr int kFrames = 16;
    for (int f = 0; f < kFrames; ++f) {
        std::vector<uint64_t> before;
        for (Object* leg : legs)
            before.push_back(leg->transform().lastChangeInChain());
        engine.frame(1.f / 60.f);
        // The walkers themselves stand still, so a new stamp on a leg comes from its pose being
        // written.
        for (size_t i = 0; i < legs.size(); ++i)
            if (legs[i]->transform().lastChangeInChain() != before[i]) ++posed[i];
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(legs[i]->parent()->get<CreaturePose>()->poseInterval(), cases[i].interval) << cases[i].what;
        EXPECT_EQ(posed[i], kFrames / cases[i].interval) << cases[i].what;
    }
}

// A pose that cannot have changed (the animator frozen) writes nothing to the parts.
TEST(CreatureModels, AFrozenAnimatorLeavesThePartsAlone) {
    engine::Engine engine;
    auto controller = std::make_shared<engine::AnimatorController>("walker");
    controller->addState("Walk", 1.f, true);
    controller->setDefaultState("Walk");
    controller->finalize("test");
    Object& walker = engine.world().create("Walker");
    auto& animator = walker.add<engine::Animator>(controller);
    Object& model = buildCreatureModel(engine.world(), CreatureKind::Horse, &walker);
    Object* leg = model.find("Leg");
    ASSERT_NE(leg, nullptr);
    engine.frame(1.f / 60.f);
    engine.frame(1.f / 60.f);
    animator.setSpeed(0.f);
    // One frame at speed 0 lets the pose settle on the frozen time before the stamp is taken.
    engine.frame(1.f / 60.f);
    const uint64_t stamp = leg->transform().lastChangeInChain();
    engine.frame(1.f / 60.f);
    engine.frame(1.f / 60.f);
    EXPECT_EQ(leg->transform().lastChangeInChain(), stamp);
    animator.setSpeed(1.f);
    // One frame is enough for a new pose, since without a camera the interval is 1.
    engine.frame(1.f / 60.f);
    EXPECT_GT(leg->transform().lastChangeInChain(), stamp);
}

}  // namespace

namespace silhouettes {

engine::Vec3 scaleOf(Object& model, const char* path) {
    Object* part = model.find(path);
    EXPECT_NE(part, nullptr) << path;
    return part ? part->transform().localScale() : engine::Vec3(0.f);
}

// The parts that make each kind recognisable by its outline, not only by its colour.
TEST(CreatureModels, EachKindHasThePartsItIsKnownBy) {
    engine::Engine engine;
    const std::pair<CreatureKind, std::vector<const char*>> kinds[] = {
        {CreatureKind::Shark,
         {"Body/Dorsal", "Body/Tail/TailFin/UpperLobe", "Body/Tail/TailFin/LowerLobe", "Body/Belly",
          "Body/Jaw", "Body/Tooth"}},
        {CreatureKind::Dolphin, {"Body/Beak", "Body/Dorsal", "Body/Tail/TailFin/Fluke"}},
        {CreatureKind::Whale, {"Body/Throat", "Body/Fin/Flipper", "Body/Tail/TailFin/Fluke"}},
        {CreatureKind::Turtle, {"Body/Shell", "Body/Flipper/Blade", "Body/RearFlipper", "Body/Head/Beak"}},
        {CreatureKind::Frog, {"FrontLeg/Hand", "Leg/Thigh", "Leg/Foot", "EyeBall"}},
        {CreatureKind::Diver, {"Head/Mask", "Tank", "Leg/Flipper"}},
        {CreatureKind::Snake, {"Coil/Segment", "Coil/Tail/Tail/Tail/Tail/Head/Skull"}},
        {CreatureKind::Stag, {"Head/Antler", "Head/Tine"}},
        {CreatureKind::Horse, {"Head/Mane", "Tail/Hair"}},
        {CreatureKind::Cow, {"Head/Horn", "Udder"}},
    };
    for (const auto& [kind, parts] : kinds) {
        Object& model = buildCreatureModel(engine.world(), kind);
        for (const char* path : parts)
            EXPECT_NE(model.find(path), nullptr) << creatureKindName(kind) << ": " << path;
    }
    // The whale is far larger than the dolphin, and only the dolphin has a beak.
    Object& whale = buildCreatureModel(engine.world(), CreatureKind::Whale);
    Object& dolphin = buildCreatureModel(engine.world(), CreatureKind::Dolphin);
    EXPECT_GT(scaleOf(whale, "Body/Back").z, 2.5f * scaleOf(dolphin, "Body/Back").z);
    EXPECT_EQ(whale.find("Body/Beak"), nullptr);
    // The jellyfish's bell lets the light through.
    EXPECT_TRUE(buildCreatureModel(engine.world(), CreatureKind::JellyFish)
                    .find("Bell")
                    ->get<engine::MeshRenderer>()
                    ->material->transparent);
    // Civilians differ in more than the colour of their shirt: no two looks have the same parts.
    std::vector<std::vector<std::string>> looks;
    for (int v = 1; v <= 6; ++v) {
        ModelOptions o;
        o.variant = v;
        Object& c = buildCreatureModel(engine.world(), CreatureKind::Civilian, nullptr, o);
        std::vector<std::string> names;
        for (Object* part : c.find("Head")->children())
            names.push_back(part->name());
        names.push_back(c.find("Skirt") ? "Skirt" : c.find("Leg/Calf") ? "Calf" : "Trousers");
        names.push_back(c.find("Arm/Forearm") ? "ShortSleeves" : "LongSleeves");
        looks.push_back(names);
    }
    for (size_t a = 0; a < looks.size(); ++a)
        for (size_t b = a + 1; b < looks.size(); ++b)
            if (looks[a] == looks[b])
                ADD_FAILURE() << "civilian looks " << a + 1 << " and " << b + 1 << " share a build";
}

// The store's three crocodiles differ in build, and the hostile ones are heavier than any of them.
TEST(CreatureModels, CrocodilesDifferInBuild) {
    engine::Engine engine;
    struct Build {
        float width, snout, tail;
    };
    std::vector<Build> builds;
    for (CreatureKind k : {CreatureKind::Crocodile1, CreatureKind::Crocodile2, CreatureKind::Crocodile3,
                           CreatureKind::HostileCrocodile}) {
        Object& m = buildCreatureModel(engine.world(), k);
        builds.push_back({scaleOf(m, "Body/Trunk").x, scaleOf(m, "Body/Head/Snout").z,
                          scaleOf(m, "Body/Tail/TailSegment").z});
    }
    for (size_t a = 0; a < 3; ++a)
        for (size_t b = a + 1; b < 3; ++b) {
            EXPECT_NE(builds[a].snout, builds[b].snout) << a + 1 << " and " << b + 1;
            EXPECT_NE(builds[a].width, builds[b].width) << a + 1 << " and " << b + 1;
        }
    for (size_t a = 0; a < 3; ++a)
        EXPECT_GT(builds[3].width, builds[a].width) << "the hostile crocodile against crocodile " << a + 1;
}

// A creature posed in a state of its animator, `frames` frames after the state was entered at `t`.
struct Posed {
    engine::Engine engine;
    std::shared_ptr<engine::AnimatorController> controller;
    Object* holder = nullptr;
    engine::Animator* animator = nullptr;
    Object* model = nullptr;

    explicit Posed(CreatureKind kind) {
        controller = std::make_shared<engine::AnimatorController>("poses");
        for (const char* s : {"Idle", "Swim", "Run", "Attack"})
            controller->addState(s, 1.f, true);
        controller->addState("Death", 1.f, false);
        controller->setDefaultState("Idle");
        controller->finalize("test");
        holder = &engine.world().create("Creature");
        animator = &holder->add<engine::Animator>(controller);
        model = &buildCreatureModel(engine.world(), kind, holder);
    }
    void at(const char* state, float t) {
        animator->play(state, 0, t);
        engine.frame(1.f / 600.f);
    }
    Object& part(const char* path) { return *model->find(path); }
};

// The largest turn of a part about its local up axis over one cycle of `state`.
float widestSwing(Posed& p, const char* state, const char* path) {
    float widest = 0.f;
    for (int i = 0; i < 16; ++i) {
        p.at(state, i / 16.f);
        const float yaw = p.part(path).transform().localEulerAngles().y;
        widest = std::max(widest, std::min(yaw, 360.f - yaw));
    }
    return widest;
}

TEST(CreatureModels, MotionsReadAsSwimmingRunningAttackingAndDying) {
    {
        // A fish that flees ("Run") strokes harder than one that swims along; both stroke.
        Posed fish(CreatureKind::Fish);
        const float cruising = widestSwing(fish, "Swim", "Body/Tail");
        EXPECT_GT(cruising, 5.f);
        EXPECT_GT(widestSwing(fish, "Run", "Body/Tail"), cruising * 1.2f);
    }
    {
        // The jellyfish's bell squeezes and opens again over a cycle.
        Posed jelly(CreatureKind::JellyFish);
        float low = 10.f, high = 0.f;
        for (int i = 0; i < 16; ++i) {
            jelly.at("Swim", i / 16.f);
            const float y = jelly.part("Bell").transform().localScale().y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
        EXPECT_GT(high - low, 0.05f);
    }
    {
        // A diver's legs kick in turn.
        Posed diver(CreatureKind::Diver);
        diver.at("Swim", 0.25f);
        const auto& legs = diver.model->children();
        std::vector<float> pitch;
        for (Object* c : legs)
            if (c->name() == "Leg") pitch.push_back(c->transform().localEulerAngles().x);
        ASSERT_EQ(pitch.size(), 2u);
        EXPECT_GT(std::abs(std::remainder(pitch[0] - pitch[1], 360.f)), 20.f);
    }
    {
        // The snake's reared neck straightens into a strike: the head comes forward and down.
        Posed snake(CreatureKind::Snake);
        snake.at("Idle", 0.5f);
        const engine::Vec3 rest = snake.part("Coil/Tail/Tail/Tail/Tail/Head").transform().position();
        snake.at("Attack", 0.5f);
        const engine::Vec3 strike = snake.part("Coil/Tail/Tail/Tail/Tail/Head").transform().position();
        EXPECT_GT(strike.z - rest.z, 0.15f);
        EXPECT_LT(strike.y, rest.y);
    }
    {
        // A land animal dies on its side, and its shadow goes with it.
        Posed cow(CreatureKind::Cow);
        cow.at("Death", 0.9f);
        EXPECT_NEAR(cow.model->transform().localEulerAngles().z, 90.f, 1.f);
        EXPECT_LT(cow.part("Shadow").transform().localScale().x, 0.01f);
        cow.at("Idle", 0.f);
        EXPECT_NEAR(std::remainder(cow.model->transform().localEulerAngles().z, 360.f), 0.f, 0.01f);
        EXPECT_GT(cow.part("Shadow").transform().localScale().x, 0.5f);
    }
}

}  // namespace silhouettes
