// The markers reach the picture through the renderer's overlay hook: drawn over a camera that shows
// them once the overlay is added, and not at all without it or once it is removed.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/kits/minimap/minimap_marker.h"
#include "engine/kits/minimap/minimap_overlay.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

using namespace engine;

TEST(MinimapOverlay, MarkersDrawThroughTheRenderersOverlayHook) {
    resetProcessState();
    Engine engine;
    std::string error;
    auto render = RenderSystem::createOffscreen(64, 64, &error);
    ASSERT_TRUE(render) << "no offscreen OpenGL context: " << error;
    engine.addSystem(render.get());

    // A map camera looking straight down on a plain black background, a red marker in its middle.
    Object& mapObject = engine.world().create("Map");
    mapObject.transform().setPosition({0.f, 50.f, 0.f});
    mapObject.transform().setEulerAngles({90.f, 0.f, 0.f});
    Camera& map = mapObject.add<Camera>();
    map.orthographic = true;
    map.orthographicSize = 10.f;
    map.clear = Camera::Clear::SolidColor;
    map.backgroundColor = {0.f, 0.f, 0.f, 1.f};
    map.showsMapMarkers = true;
    engine.world().create("Shark").add<MinimapMarker>(Vec4(1.f, 0.f, 0.f, 1.f), "dot", 4.f);

    auto centre = [&] {
        engine.frame(1.f / 60.f);
        RgbaImage img = render->readPixels();
        const uint8_t* p = img.at(32, 32);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_LT(centre()[0], 20) << "without the overlay the renderer draws no markers";

    int id = addMinimapOverlay(*render);
    auto red = centre();
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[1], 40);

    render->removeOverlay(id);
    EXPECT_LT(centre()[0], 20);
    engine.removeSystem(render.get());
}
