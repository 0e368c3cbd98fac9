// Fill tweens reach their target exactly and call back once, unless their owner is gone.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/testing/run_frames.h"
#include "engine/kits/tween/tween.h"

using namespace engine;
using engine::testing::runFrames;

// The constructor body runs once both members exist, so the system registered is already
// constructed.
class TweenTest : public ::testing::Test {
  protected:
    TweenTest() { engine.addSystem(&tween); }
    Engine engine;
    Tween tween;
};

// Checks a point partway and one past the end. Exact equality holds at the end because the last
// update writes the target itself, not an eased result.
TEST_F(TweenTest, FillReachesTargetExactlyAndCallsBackOnce) {
    Image& img = engine.world().create("Bar").add<Image>();
    img.setFillAmount(0.25f);
    int done = 0;
    Tween::Id id = tween.fillAmount(&img, 1.f, 1.f);
    // A null owner means the callback depends on completion alone.
    tween.onComplete(id, nullptr, [&] { ++done; });
    runFrames(engine, 30);
    EXPECT_GT(img.fillAmount(), 0.25f);
    EXPECT_LT(img.fillAmount(), 1.f);
    runFrames(engine, 40);
    EXPECT_EQ(img.fillAmount(), 1.f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(tween.running(id));
}

// Tween a loses its target and is dropped. Tween b loses only its callback's owner, so it still
// runs down to 0 but must not call back.
TEST_F(TweenTest, DestroyedTargetOrOwnerStopsQuietly) {
    Object& bar = engine.world().create("Bar");
    Image& img = bar.add<Image>();
    Object& owner = engine.world().create("Owner");
    Component& ownerComp = owner.add<Image>();
    int done = 0;
    Tween::Id a = tween.fillAmount(&img, 0.f, 0.5f);
    Image& other = engine.world().create("Other").add<Image>();
    Tween::Id b = tween.fillAmount(&other, 0.f, 0.5f);
    tween.onComplete(b, &ownerComp, [&] { ++done; });
    destroy(&bar);
    destroy(&owner);
    runFrames(engine, 60);
    EXPECT_FALSE(tween.running(a));
    EXPECT_EQ(other.fillAmount(), 0.f);
    EXPECT_EQ(done, 0);
}

TEST(Ease, EndsAreFixed) {
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InOutQuad}) {
        EXPECT_FLOAT_EQ(applyEase(e, 0.f), 0.f);
        EXPECT_FLOAT_EQ(applyEase(e, 1.f), 1.f);
        // Input past the end tests the clamp: without it, OutQuad at 2 would give 0 and InOutQuad
        // -1.
        EXPECT_FLOAT_EQ(applyEase(e, 2.f), 1.f);
    }
}
