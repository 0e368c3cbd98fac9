// Creature models: every kind builds a drawable tree, crocodiles share their skin, and the pose
// follows the animator's state (the bite opens the jaw, death turns the body over).
#include <gtest/gtest.h>

#include <vector>

#include "content/models/creature_models.h"
#include "content/models/creature_pose.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/engine.h"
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
    for (int k = 0; k <= static_cast<int>(CreatureKind::Snake); ++k) {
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

}  // namespace
