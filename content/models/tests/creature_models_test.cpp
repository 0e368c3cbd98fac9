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
    EXPECT_EQ(trunkA->material, skin);
    EXPECT_EQ(trunkB->material, skin);
    EXPECT_NE(crocodileSkin(1), skin);
    // An explicit skin is used as given.
    auto scheme = engine::makeMaterial("Scheme", engine::Vec4(1.f));
    Object& c = buildCreatureModel(engine.world(), CreatureKind::Crocodile1, nullptr, {scheme});
    EXPECT_EQ(c.find("Body/Head/Jaw/LowerJaw")->get<engine::MeshRenderer>()->material, scheme);
}

TEST(CreatureModels, PoseFollowsTheAnimatorState) {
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
    auto& animator = croc.add<engine::Animator>(controller);
    Object& model = buildCreatureModel(engine.world(), CreatureKind::Crocodile1, &croc);
    Object* jaw = model.find("Body/Head/Jaw");
    Object* body = model.find("Body");
    ASSERT_TRUE(jaw && body);

    engine.frame(1.f / 60.f);
    float closed = jaw->transform().localEulerAngles().x;
    animator.play("Bite", 0, 0.5f);
    engine.frame(1.f / 60.f);
    float open = jaw->transform().localEulerAngles().x;
    EXPECT_GT(open - closed, 25.f) << "the jaw opens in the middle of a bite";
    EXPECT_EQ(model.get<CreaturePose>()->motion(), CreaturePose::Motion::Bite);

    animator.play("Death", 0, 0.9f);
    engine.frame(1.f / 60.f);
    EXPECT_NEAR(body->transform().localEulerAngles().z, 180.f, 1.f) << "a dead crocodile lies belly up";

    // The animator going away leaves the model idling, never a dangling reference.
    engine::destroy(&animator);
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
    engine.frame(1.f / 60.f);
    std::vector<int> posed(std::size(cases), 0);
    constexpr int kFrames = 16;
    for (int f = 0; f < kFrames; ++f) {
        std::vector<uint64_t> before;
        for (Object* leg : legs)
            before.push_back(leg->transform().lastChangeInChain());
        engine.frame(1.f / 60.f);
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
    engine.frame(1.f / 60.f);
    const uint64_t stamp = leg->transform().lastChangeInChain();
    engine.frame(1.f / 60.f);
    engine.frame(1.f / 60.f);
    EXPECT_EQ(leg->transform().lastChangeInChain(), stamp);
    animator.setSpeed(1.f);
    engine.frame(1.f / 60.f);
    EXPECT_GT(leg->transform().lastChangeInChain(), stamp);
}

}  // namespace
