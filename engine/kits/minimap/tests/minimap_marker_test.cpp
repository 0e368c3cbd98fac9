/*
 * Checks that the marker list follows enabling, activation and destruction, and that it is empty
 * after the engine has gone. Markers are looked up by address in the public list, because their
 * order can change whenever one leaves.
 */
#include "engine/kits/minimap/minimap_marker.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {
namespace {

bool listed(const MinimapMarker& m) {
    auto all = MinimapMarker::enabledMarkers();
    return std::find(all.begin(), all.end(), &m) != all.end();
}

TEST(MinimapMarkerTest, ListsOnlyEnabledMarkersOfActiveObjects) {
    Engine engine;
    Object& shark = engine.world().create("Shark");
    Object& fish = engine.world().create("Fish");
    Object& whale = engine.world().create("Whale");
    auto& a = shark.add<MinimapMarker>(Vec4(1.f, 0.f, 0.f, 1.f), "shark", 2.f);
    auto& b = fish.add<MinimapMarker>();
    auto& c = whale.add<MinimapMarker>();
    engine.frame(1.f / 60.f);
    EXPECT_EQ(MinimapMarker::enabledCount(), 3u);
    EXPECT_EQ(a.icon, "shark");

    // No frame runs between these switches and their checks, so the list has to change within the
    // call itself.
    b.setEnabled(false);  // the species no longer counts: marker off
    EXPECT_FALSE(listed(b));
    EXPECT_TRUE(listed(a) && listed(c));
    b.setEnabled(true);
    EXPECT_TRUE(listed(b));

    whale.setActive(false);
    EXPECT_FALSE(listed(c));
    whale.setActive(true);
    EXPECT_TRUE(listed(c));

    fish.transform().setPosition({3.f, 1.f, 4.f});
    fish.transform().setEulerAngles({0.f, 90.f, 0.f});
    EXPECT_EQ(b.position(), Vec3(3.f, 1.f, 4.f));
    // A yaw of 90 degrees turns +Z towards +X; the tolerance covers rounding in the rotation.
    EXPECT_NEAR(b.heading(), 90.f, 1e-3f);

    engine.destroy(&shark);
    engine.frame(1.f / 60.f);
    EXPECT_EQ(MinimapMarker::enabledCount(), 2u);
    EXPECT_TRUE(listed(b) && listed(c));
}

TEST(MinimapMarkerTest, NothingIsLeftListedOnceTheEngineIsGone) {
    {
        // The inner block destroys the engine before the last check. The list is static and
        // outlives it, so a marker that failed to remove itself would remain as a dangling
        // pointer.
        Engine engine;
        engine.world().create("Croc").add<MinimapMarker>();
        engine.frame(1.f / 60.f);
        EXPECT_EQ(MinimapMarker::enabledCount(), 1u);
    }
    EXPECT_EQ(MinimapMarker::enabledCount(), 0u);
}

}  // namespace
}  // namespace engine
