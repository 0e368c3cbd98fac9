// The steady frame of a level's camera and ads makes no heap allocations: the free-look camera
// turned by a held drag axis, a banner kept off the on-screen controls, and the map view.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/testing/allocation_count.h"
#include "engine/input/input.h"
#include "engine/kits/ads/ad_service.h"
#include "engine/kits/character/third_person_camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "game/ads/ad_keep_out.h"
#include "game/pause_camera/pause_operations.h"
#include "game/pause_camera/su_camera_follow.h"

using namespace engine;

TEST(PauseCameraSteadyFrame, CameraAndKeptOffBannerAllocateNothing) {
    resetProcessState();
    game::registerPauseOperations();
    Input input;
    ads::AdServiceSettings settings;
    // A tenth of a second is 6 frames, so the banner loads well within the 60 warm-up frames and
    // none of its loading falls in the measured part.
    settings.loadLatencySeconds = 0.1;
    ads::AdService service(settings);
    Engine engine;
    engine.addSystem(&input);
    engine.addSystem(&service);
    engine.scenes().add("Level", [] {
        Object* target = createObject("Player");
        Object* cam = createObject("PlayCamera");
        cam->add<ThirdPersonCamera>().target = target;
        auto& follow = cam->add<game::SU_CameraFollow>();
        follow.target = target;
        follow.LockCamera = false;
        Object* controls = createObject("Controls");
        controls->add<Canvas>();
        // Sits in the bottom left corner, the same one the banner asks for, so the banner has to
        // be moved.
        createObject("Joystick", controls)->add<UiRect>().pin({0.f, 0.f}, {180.f, 180.f}, {260.f, 260.f});
        controls->add<game::AdKeepOut>();
    });
    engine.startWith("Level");
    ads::BannerView banner("unit", ads::AdSize{280, 250}, ads::AdPosition::BottomLeft);
    banner.loadAd(ads::AdRequest{});
    // Stays set through both loops, so the camera is still turning while allocations are counted.
    input.setScriptAxis("Mouse X", 0.5f);
    for (int i = 0; i < 60; ++i)
        engine.frame(1.f / 60.f);
    // These two checks stop the test from passing emptily: a banner that never appeared, or was
    // never moved to the top left, would leave that work unmeasured.
    ASSERT_TRUE(banner.visible());
    ASSERT_EQ(service.placedPosition(banner.id()), ads::AdPosition::TopLeft);

    // Counting starts after the warm-up, so one-time allocations from loading and first use are
    // left out.
    long before = engine::testing::allocationCount();
    for (int i = 0; i < 60; ++i)
        engine.frame(1.f / 60.f);
    EXPECT_EQ(engine::testing::allocationCount() - before, 0);
    engine.removeSystem(&service);
    engine.removeSystem(&input);
}
