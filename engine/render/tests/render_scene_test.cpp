// Renders small scenes offscreen and checks the picture: where the sky, the ground, objects, a UI
// button and a corner map view land, and with which colours.
#include <gtest/gtest.h>

#include <array>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/canvas_drawer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/scene_render_settings.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};
Rgb pixel(const RgbaImage& img, int x, int y) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return {0, 0, 0};
    const uint8_t* p = img.at(x, y);
    return {p[0], p[1], p[2]};
}

class RenderScene : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        engine_ = std::make_unique<Engine>();
        std::string error;
        render_ = RenderSystem::createOffscreen(kWidth, kHeight, &error);
        // No silent skip: without a GPU context the renderer cannot be trusted on any machine.
        ASSERT_TRUE(render_) << "no offscreen OpenGL context: " << error;
        engine_->addSystem(render_.get());
    }
    void TearDown() override {
        if (engine_ && render_) engine_->removeSystem(render_.get());
        engine_.reset();
        render_.reset();
    }

    // A flat ground of one colour with the camera 4 units up, looking slightly down along +Z.
    void buildGroundScene() {
        Heightfield field;
        field.origin = {-200.f, 0.f, -200.f};
        field.cellSize = 20.f;
        field.countX = field.countZ = 21;
        field.heights.assign(21 * 21, 0.f);
        meshes::TerrainColors colors;
        colors.sandBelow = -100.f;  // all grass
        colors.forestAbove = 100.f;
        auto& ground = engine_->world().create("Terrain");
        ground.add<MeshRenderer>(meshes::makeTerrain(field, colors), makeMaterial("ground", Vec4(1.f)));

        auto& sun = engine_->world().create("Sun");
        sun.transform().setEulerAngles({50.f, 30.f, 0.f});
        sun.add<Light>();

        auto& cam = engine_->world().create("Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0.f, 4.f, -30.f});
        cam.transform().setEulerAngles({8.f, 0.f, 0.f});
        camera_ = &cam.add<Camera>();
    }

    RgbaImage frame() {
        engine_->frame(1.f / 60.f);
        return render_->readPixels();
    }

    static constexpr int kWidth = 160, kHeight = 90;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<RenderSystem> render_;
    Camera* camera_ = nullptr;
};

TEST_F(RenderScene, SkyTerrainAndUiButtonLandWhereTheyShould) {
    buildGroundScene();
    UiDrawList buttons;
    buttons.reset(nullptr, 0, 1.f);
    const ScreenRect buttonRect{10.f, 60.f, 50.f, 20.f};
    UiDrawItem& face = buttons.add();
    face.rect = buttonRect;
    face.color = {0.9f, 0.1f, 0.1f, 1.f};
    face.cornerRadius = 4.f;
    UiDrawItem& label = buttons.add();  // may move `face`: it is not used below
    label.kind = UiDrawKind::Text;
    label.rect = buttonRect;
    label.text = "PLAY";
    label.textSize = 14.f;
    label.textAlign = UiTextAlign::Center;
    label.color = {1.f, 1.f, 1.f, 1.f};
    render_->addOverlay([&](UiPainter& p) { drawUiList(p, buttons); });

    RgbaImage img = frame();
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);
    EXPECT_EQ(Screen::width(), kWidth) << "offscreen, the screen is the frame";
    EXPECT_EQ(Screen::height(), kHeight);

    Rgb sky = pixel(img, 80, 3);
    EXPECT_GT(sky.b, sky.r + 40) << "sky at the top should be blue";
    EXPECT_GT(sky.b, 150);

    Rgb ground = pixel(img, 120, 85);
    EXPECT_GT(ground.g, ground.r + 20) << "terrain at the bottom should be grass green";
    EXPECT_GT(ground.g, ground.b + 20);

    // The button's face, clear of its label, is the button colour.
    Rgb button = pixel(img, 13, 63);
    EXPECT_GT(button.r, 200);
    EXPECT_LT(button.g, 50);
    EXPECT_LT(button.b, 50);
    // The label draws white glyph pixels inside the face.
    int white = 0;
    for (int y = 60; y < 80; ++y)
        for (int x = 10; x < 60; ++x) {
            Rgb p = pixel(img, x, y);
            white += (p.r > 200 && p.g > 200 && p.b > 200) ? 1 : 0;
        }
    EXPECT_GT(white, 10) << "the button label should show";
    // Outside the button the ground shows again.
    Rgb beside = pixel(img, 70, 70);
    EXPECT_GT(beside.g, beside.r);
}

TEST_F(RenderScene, CanvasesOfTheUiSystemDrawOverTheScene) {
    // The real UI path: input (screen size), the UI layout, then the renderer drawing its lists.
    Input input;
    input.setScreenSize(kWidth, kHeight);
    UiSystem ui;
    engine_->removeSystem(render_.get());
    engine_->addSystem(&input);
    engine_->addSystem(&ui);
    engine_->addSystem(render_.get());
    buildGroundScene();
    auto& canvas = engine_->world().create("Hud");
    canvas.add<Canvas>();
    auto& button = engine_->world().create("Play", &canvas);
    // Reference pixels of 1280 x 720, scaled to the 160 x 90 picture: 8 to 1.
    button.add<UiRect>().pin({0.f, 0.f}, {80.f, 80.f}, {400.f, 160.f}, {0.f, 0.f});
    button.add<Image>().color = {0.1f, 0.2f, 0.95f, 1.f};
    auto& label = engine_->world().create("Label", &button);
    auto& text = label.add<Text>();
    text.text = "GO";
    text.fontSize = 100.f;

    RgbaImage img = frame();
    // Button: x 10..60, y 60..80 in the picture (bottom-left anchored, y down in pictures).
    Rgb face = pixel(img, 12, 77);
    EXPECT_GT(face.b, 200);
    EXPECT_LT(face.r, 60);
    int white = 0;
    for (int y = 60; y < 80; ++y)
        for (int x = 10; x < 60; ++x) {
            Rgb p = pixel(img, x, y);
            white += (p.r > 200 && p.g > 200 && p.b > 200) ? 1 : 0;
        }
    EXPECT_GT(white, 5) << "the label should show on the button";
    // Disabling the canvas removes the button from the picture.
    canvas.get<Canvas>()->setEnabled(false);
    img = frame();
    face = pixel(img, 12, 77);
    EXPECT_GT(face.g, face.b) << "the ground shows where the button was";
    engine_->removeSystem(&ui);
    engine_->removeSystem(&input);
}

TEST_F(RenderScene, SharedMaterialTextureAndHiddenRenderers) {
    buildGroundScene();
    auto skin = makeMaterial("skin", Vec4(1.f, 0.1f, 0.1f, 1.f));
    auto& left = engine_->world().create("Left");
    left.transform().setPosition({-3.f, 3.f, -20.f});
    left.transform().setLocalScale(Vec3(3.f));
    left.add<MeshRenderer>(meshes::box(), skin);
    auto& right = engine_->world().create("Right");
    right.transform().setPosition({3.f, 3.f, -20.f});
    right.transform().setLocalScale(Vec3(3.f));
    auto& rightRenderer = right.add<MeshRenderer>(meshes::sphere(), skin);

    auto isRed = [](Rgb p) { return p.r > 120 && p.r > p.g * 2 && p.r > p.b * 2; };
    RgbaImage img = frame();
    // Left of centre shows the box, right of centre the sphere, both red.
    ASSERT_TRUE(isRed(pixel(img, 57, 40))) << pixel(img, 57, 40).r << "," << pixel(img, 57, 40).g;
    ASSERT_TRUE(isRed(pixel(img, 103, 40)));

    // A colour scheme set on the shared material shows on every renderer using it.
    skin->color = Vec4(1.f);
    skin->mainTexture = Texture::solid({0.1f, 0.2f, 1.f, 1.f});
    img = frame();
    for (int x : {57, 103}) {
        Rgb p = pixel(img, x, 40);
        EXPECT_GT(p.b, p.r * 2) << "x=" << x;
    }

    // A disabled renderer (a net nobody touched) draws nothing.
    rightRenderer.setEnabled(false);
    img = frame();
    EXPECT_GT(pixel(img, 57, 40).b, pixel(img, 57, 40).r * 2);
    Rgb behind = pixel(img, 103, 40);
    EXPECT_FALSE(behind.b > behind.r * 2 && behind.b > behind.g * 2);

    // Destroyed objects disappear too, with no dangling renderer.
    engine::destroy(&left);
    frame();  // the destroy takes effect at the end of this frame
    img = frame();
    Rgb gone = pixel(img, 57, 40);
    EXPECT_FALSE(gone.b > gone.r * 2 && gone.b > gone.g * 2);
}

TEST_F(RenderScene, CamerasDrawByDepthAndTheMapViewSitsInItsCorner) {
    buildGroundScene();
    auto& mapObject = engine_->world().create("MapCamera");
    mapObject.transform().setPosition({0.f, 100.f, 0.f});
    mapObject.transform().setEulerAngles({90.f, 0.f, 0.f});
    Camera& map = mapObject.add<Camera>();
    map.depth = 5;
    map.orthographic = true;
    map.viewport = {0.75f, 0.7f, 0.25f, 0.3f};
    map.clear = Camera::Clear::SolidColor;
    map.backgroundColor = {1.f, 0.f, 1.f, 1.f};
    map.farClip = 50.f;  // sees nothing but its background: a clean colour to find

    RgbaImage img = frame();
    Rgb corner = pixel(img, 150, 5);  // top right
    EXPECT_GT(corner.r, 240);
    EXPECT_LT(corner.g, 15);
    EXPECT_GT(corner.b, 240);
    Rgb outside = pixel(img, 100, 5);
    EXPECT_LT(outside.r, 240) << "the map view must stay inside its viewport";

    // Looking down at the ground from close by, the map view shows the terrain instead.
    map.farClip = 500.f;
    img = frame();
    corner = pixel(img, 150, 5);
    EXPECT_GT(corner.g, corner.r);

    // Disabling it leaves the main camera's sky in the corner.
    map.setEnabled(false);
    img = frame();
    corner = pixel(img, 150, 5);
    EXPECT_GT(corner.b, corner.r + 40);
    EXPECT_EQ(render_->stats().cameras, 1);
}

TEST_F(RenderScene, AScaledViewFillsTheFrameUnderAUiAtFullResolution) {
    // The 3D view drawn at half size is stretched over the whole frame; the UI on top is drawn at
    // the frame's own size, pixel for pixel as at full scale.
    buildGroundScene();
    UiDrawList box;
    box.reset(nullptr, 0, 1.f);
    UiDrawItem& face = box.add();
    face.rect = {11.f, 7.f, 21.f, 13.f};  // odd edges: a half-size UI would blur or move them
    face.color = {1.f, 0.f, 1.f, 1.f};
    render_->addOverlay([&](UiPainter& p) { drawUiList(p, box); });

    const RgbaImage sharp = frame();
    render_->viewScale = 0.5f;
    const RgbaImage scaled = frame();
    EXPECT_FLOAT_EQ(render_->drawnViewScale(), 0.5f);
    ASSERT_EQ(scaled.width, kWidth);
    ASSERT_EQ(scaled.height, kHeight);
    // The view covers the frame: sky at the top, ground at the bottom, in every corner.
    for (int x : {1, kWidth - 2}) {
        EXPECT_GT(pixel(scaled, x, 2).b, pixel(scaled, x, 2).r + 40) << "sky at x " << x;
        EXPECT_GT(pixel(scaled, x, kHeight - 2).g, pixel(scaled, x, kHeight - 2).r) << "ground at x " << x;
    }
    double diff = 0.0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            diff += std::abs(pixel(scaled, x, y).g - pixel(sharp, x, y).g);
    EXPECT_LT(diff / (kWidth * kHeight), 12.0) << "the scaled view shows the same picture";
    // The box's edges sit on the same pixels in both.
    for (int y = 5; y < 22; ++y)
        for (int x = 9; x < 34; ++x) {
            const bool inside = x >= 11 && x < 32 && y >= 7 && y < 20;
            if (!inside) continue;
            EXPECT_EQ(pixel(scaled, x, y).r, pixel(sharp, x, y).r) << x << "," << y;
            EXPECT_EQ(pixel(scaled, x, y).g, 0) << x << "," << y;
        }
    EXPECT_NE(pixel(sharp, 10, 6).g, 0) << "outside the box the view shows";
}

// The map view draws the ground and what is on the map, and leaves out renderers off the map (a
// creature, shown there by its marker); the main camera still draws them.
TEST_F(RenderScene, MapViewLeavesOutWhatIsOffTheMapAndKeepsTheGround) {
    buildGroundScene();
    auto box = [&](const char* name, float x, Vec4 colour, bool onMap) {
        auto& o = engine_->world().create(name);
        o.transform().setPosition({x, 1.f, 0.f});
        o.transform().setLocalScale({8.f, 2.f, 8.f});
        auto& r = o.add<MeshRenderer>(meshes::box(), makeMaterial(name, colour));
        r.onMap = onMap;
        return &r;
    };
    box("Rock", -15.f, {1.f, 0.f, 0.f, 1.f}, true);
    MeshRenderer* creature = box("Creature", 15.f, {0.f, 0.f, 1.f, 1.f}, false);
    auto& mapObject = engine_->world().create("MapCamera");
    mapObject.transform().setPosition({0.f, 100.f, 0.f});
    mapObject.transform().setEulerAngles({90.f, 0.f, 0.f});
    Camera& map = mapObject.add<Camera>();
    map.depth = 5;
    map.orthographic = true;
    map.orthographicSize = 30.f;
    map.viewport = {0.5f, 0.5f, 0.5f, 0.5f};  // the top-right quarter: 80 x 45 pixels
    map.useFog = false;
    map.showsMapMarkers = true;

    // 45 pixels span 60 world units, so the quarter's middle (120, 22) is the origin and a world
    // unit along x is 0.75 pixel; the middle itself is bare ground.
    auto at = [&](const RgbaImage& img, float worldX) {
        return pixel(img, 120 + static_cast<int>(std::lround(worldX * 0.75f)), 22);
    };
    RgbaImage img = frame();
    Rgb rock = at(img, -15.f), creatureSpot = at(img, 15.f), ground = at(img, 0.f);
    EXPECT_GT(rock.r, rock.g + 60) << "a renderer on the map is drawn";
    EXPECT_GT(ground.g, ground.r) << "the ground is drawn";
    EXPECT_GT(ground.g, ground.b);
    EXPECT_GT(creatureSpot.g, creatureSpot.b) << "a renderer off the map is left out: ground shows";
    EXPECT_NEAR(creatureSpot.g, ground.g, 20);

    // The same renderer on the map shows; and the main view draws it either way.
    creature->onMap = true;
    img = frame();
    EXPECT_GT(at(img, 15.f).b, at(img, 15.f).g + 60);
    creature->onMap = false;
    map.setEnabled(false);
    camera_->transform().setPosition({15.f, 30.f, 0.f});
    camera_->transform().setEulerAngles({90.f, 0.f, 0.f});
    img = frame();
    Rgb below = pixel(img, kWidth / 2, kHeight / 2);
    EXPECT_GT(below.b, below.g + 60) << "the main camera still draws what is off the map";
}

// A view drawn every nth frame shows its last drawing in between, redraws on its nth frame, and
// draws at once when it comes back on or changes size.
TEST_F(RenderScene, AViewDrawnEveryFewFramesShowsItsLastDrawingInBetween) {
    buildGroundScene();
    auto& mapObject = engine_->world().create("MapCamera");
    Camera& map = mapObject.add<Camera>();
    map.depth = 5;
    map.viewport = {0.75f, 0.7f, 0.25f, 0.3f};
    map.clear = Camera::Clear::SolidColor;
    map.farClip = 1.f;  // its background only
    map.redrawEvery = 3;
    auto corner = [&](const RgbaImage& img) { return pixel(img, 150, 5); };
    const Vec4 red{1.f, 0.f, 0.f, 1.f}, blue{0.f, 0.f, 1.f, 1.f};

    map.backgroundColor = red;
    EXPECT_GT(corner(frame()).r, 240);  // drawn at once
    map.backgroundColor = blue;
    EXPECT_GT(corner(frame()).r, 240) << "shown again, not redrawn";
    EXPECT_GT(corner(frame()).r, 240);
    EXPECT_GT(corner(frame()).b, 240) << "redrawn on its third frame";

    map.setEnabled(false);
    frame();
    map.backgroundColor = red;
    map.setEnabled(true);
    EXPECT_GT(corner(frame()).r, 240) << "back on: drawn at once";
    map.backgroundColor = blue;
    map.viewport = {0.5f, 0.7f, 0.5f, 0.3f};
    EXPECT_GT(corner(frame()).b, 240) << "a new size: drawn at once";
}

// Paused, the 3D view is drawn once and kept under the UI: a change in the scene does not show
// until the game runs again, a camera moves or the frame changes size, while the UI over it is drawn
// every frame.
TEST_F(RenderScene, ThePausedViewIsDrawnOnceAndKeptUnderTheUi) {
    buildGroundScene();
    auto& boxObject = engine_->world().create("Box");
    boxObject.transform().setPosition({0.f, 4.f, -20.f});
    boxObject.transform().setLocalScale(Vec3(3.f));
    auto material = makeMaterial("box", Vec4(1.f, 0.f, 0.f, 1.f));
    boxObject.add<MeshRenderer>(meshes::box(), material);
    Vec4 uiColor{1.f, 0.f, 1.f, 1.f};
    render_->addOverlay([&](UiPainter& p) { p.rect({0.f, 0.f, 10.f, 10.f}, uiColor); });
    auto middle = [&](const RgbaImage& img) { return pixel(img, kWidth / 2, kHeight / 2); };
    auto corner = [&](const RgbaImage& img) { return pixel(img, 2, 2); };

    Time::setTimeScale(0.000001f);
    RgbaImage img = frame();
    EXPECT_EQ(render_->stats().cameras, 1) << "the first paused frame draws the view";
    EXPECT_GT(middle(img).r, 150);
    material->color = {0.f, 1.f, 0.f, 1.f};
    uiColor = {1.f, 1.f, 0.f, 1.f};
    img = frame();
    EXPECT_EQ(render_->stats().cameras, 0) << "then it is kept";
    EXPECT_GT(middle(img).r, 150);
    EXPECT_LT(middle(img).g, 100);
    EXPECT_GT(corner(img).g, 200) << "the UI over it is drawn every frame";
    uiColor = {0.f, 0.f, 0.f, 0.f};
    EXPECT_LT(corner(frame()).r, 150) << "and only over it: the kept view holds no UI";

    camera_->object().transform().setPosition({0.f, 4.f, -29.f});
    img = frame();
    EXPECT_EQ(render_->stats().cameras, 1) << "a camera that moves draws afresh";
    EXPECT_GT(middle(img).g, 150);
    render_->resize(kWidth / 2, kHeight / 2);
    frame();
    EXPECT_EQ(render_->stats().cameras, 1) << "a new size draws afresh";
    render_->resize(kWidth, kHeight);

    Time::setTimeScale(1.f);
    frame();
    EXPECT_EQ(render_->stats().cameras, 1);
    frame();
    EXPECT_EQ(render_->stats().cameras, 1) << "running, every frame draws the view";
}

// A still screen (a kept paused view, or no 3D view, under a UI that does not change) draws no new
// frames and keeps the last one; anything that changes draws at once.
TEST_F(RenderScene, AStillScreenDrawsNoNewFramesUntilSomethingChanges) {
    buildGroundScene();
    Vec4 uiColor{1.f, 0.f, 1.f, 1.f};
    render_->addOverlay([&](UiPainter& p) { p.rect({0.f, 0.f, 10.f, 10.f}, uiColor); });
    auto corner = [&](const RgbaImage& img) { return pixel(img, 2, 2); };

    frame();
    EXPECT_TRUE(render_->drewLastFrame());
    frame();
    EXPECT_TRUE(render_->drewLastFrame()) << "a running 3D view draws every frame";

    Time::setTimeScale(0.000001f);
    frame();
    frame();
    RgbaImage img = frame();
    EXPECT_FALSE(render_->drewLastFrame()) << "paused under a still UI";
    EXPECT_GT(corner(img).r, 200) << "the last frame stays";
    frame();
    EXPECT_FALSE(render_->drewLastFrame());

    uiColor = {0.f, 1.f, 0.f, 1.f};
    img = frame();
    EXPECT_TRUE(render_->drewLastFrame()) << "a UI change draws at once";
    EXPECT_GT(corner(img).g, 200);
    EXPECT_LT(corner(img).r, 100);
    frame();
    EXPECT_FALSE(render_->drewLastFrame());
    render_->requestRedraw();
    frame();
    EXPECT_TRUE(render_->drewLastFrame()) << "asked for (the window was uncovered)";
    camera_->object().transform().setPosition({0.f, 5.f, -30.f});
    frame();
    EXPECT_TRUE(render_->drewLastFrame()) << "a camera that moves";
    render_->resize(kWidth / 2, kHeight / 2);
    frame();
    EXPECT_TRUE(render_->drewLastFrame()) << "a new size";
    render_->resize(kWidth, kHeight);
    frame();
    Time::setTimeScale(1.f);
    frame();
    EXPECT_TRUE(render_->drewLastFrame()) << "running again";

    // Without any camera the UI alone decides.
    camera_->setEnabled(false);
    frame();
    frame();
    EXPECT_FALSE(render_->drewLastFrame()) << "a menu that does not move";
    uiColor = {0.f, 0.f, 1.f, 1.f};
    frame();
    EXPECT_TRUE(render_->drewLastFrame());
}

// The sky is drawn from just under the horizon up; the rest of the view, where no ground covers it,
// shows the frame's clear in the horizon's colour. Whichever way the camera turns, nothing above
// the horizon is left without its sky and nothing under it is darker than the horizon.
TEST_F(RenderScene, TheSkyCoversEverythingAboveTheHorizonHoweverTheCameraTurns) {
    auto& cam = engine_->world().create("Camera");
    cam.setTag("MainCamera");
    camera_ = &cam.add<Camera>();
    const Vec3 horizon = RenderSettings::active().skyHorizon * 255.f;
    struct Pose {
        const char* name;
        Vec3 euler;      // pitch (positive looks down), yaw, roll
        int skyX, skyY;  // a pixel well above the horizon
        int lowX, lowY;  // a pixel under the horizon
    };
    const Pose poses[] = {
        {"level", {0.f, 0.f, 0.f}, 80, 2, 80, 87},
        {"looking up", {-25.f, 0.f, 0.f}, 80, 2, 80, 87},
        {"looking down", {25.f, 40.f, 0.f}, 80, 2, 80, 87},
        {"rolled", {5.f, 0.f, 30.f}, 158, 2, 2, 87},
        {"rolled the other way", {5.f, 0.f, -30.f}, 2, 2, 158, 87},
    };
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.name);
        cam.transform().setPosition({0.f, 3.f, 0.f});
        cam.transform().setEulerAngles(pose.euler);
        RgbaImage img = frame();
        const Rgb high = pixel(img, pose.skyX, pose.skyY), low = pixel(img, pose.lowX, pose.lowY);
        EXPECT_LT(high.r, horizon.x - 12) << "above the horizon the sky deepens towards its top colour";
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; x += 4) {
                const Rgb c = pixel(img, x, y);
                ASSERT_GT(c.b, 150) << "no dark pixel at " << x << ", " << y;
            }
        EXPECT_NEAR(low.r, horizon.x, 20) << "under the horizon: the horizon's colour";
        EXPECT_NEAR(low.b, horizon.z, 20);
    }
}

TEST_F(RenderScene, FogAndTintColourTheUnderwaterView) {
    buildGroundScene();
    const RenderSettings& rs = engine_->world()
                                   .create("RenderSettings")
                                   .add<SceneRenderSettings>(RenderSettings::underwater())
                                   .settings;
    RgbaImage img = frame();
    // Far ground just under the horizon is the fog colour seen through the tint.
    const Vec3 expected = glm::mix(rs.fogColor, Vec3(rs.tint), rs.tint.w) * 255.f;
    Rgb far = pixel(img, 80, 36);
    EXPECT_NEAR(far.r, expected.x, 25);
    EXPECT_NEAR(far.g, expected.y, 25);
    EXPECT_NEAR(far.b, expected.z, 25);
    // Near ground keeps some of its own green.
    Rgb near = pixel(img, 80, 88);
    EXPECT_GT(near.g, far.g);
}

// Each scene draws with its own look: a scene staged in the background leaves the running one's
// alone, and after the switch the new scene has its fog and tint; a scene without a look of its own
// gets the clear-day defaults, not the last scene's.
TEST_F(RenderScene, EachSceneDrawsWithItsOwnLookWhileAnotherIsStaged) {
    RenderSettings land;
    land.fog = true;
    land.fogStart = 120.f;
    land.fogEnd = 420.f;
    engine_->scenes().add("Land", [&] {
        buildGroundScene();
        createObject("RenderSettings")->add<SceneRenderSettings>(land);
    });
    engine_->scenes().add("Water", [&] {
        buildGroundScene();
        createObject("RenderSettings")->add<SceneRenderSettings>(RenderSettings::underwater());
    });
    engine_->scenes().add("Plain", [&] { buildGroundScene(); });
    const RenderSettings water = RenderSettings::underwater();
    auto farPixel = [&] { return pixel(frame(), 80, 36); };

    engine_->startWith("Land");
    const Rgb landFar = farPixel();
    EXPECT_GT(landFar.g, landFar.b) << "the land's far ground is still green";

    auto op = Scenes::loadAsync("Water");
    op->allowSwitch = false;
    for (int i = 0; i < 3; ++i) {
        Rgb staged = farPixel();
        EXPECT_EQ(staged.r, landFar.r);
        EXPECT_EQ(staged.g, landFar.g);
        EXPECT_EQ(staged.b, landFar.b);
    }
    EXPECT_EQ(RenderSettings::active().fogStart, land.fogStart);
    EXPECT_EQ(RenderSettings::active().tint.w, 0.f);

    op->allowSwitch = true;
    engine_->frame(1.f / 60.f);  // the switch happens at the end of this frame
    ASSERT_EQ(engine_->scenes().activeName(), "Water");
    EXPECT_TRUE(RenderSettings::active().fog);
    EXPECT_EQ(RenderSettings::active().fogStart, water.fogStart);
    EXPECT_EQ(RenderSettings::active().tint, water.tint);
    const Vec3 expected = glm::mix(water.fogColor, Vec3(water.tint), water.tint.w) * 255.f;
    Rgb waterFar = farPixel();
    EXPECT_NEAR(waterFar.r, expected.x, 25);
    EXPECT_NEAR(waterFar.g, expected.y, 25);
    EXPECT_NEAR(waterFar.b, expected.z, 25);

    // A scene that sets no look of its own draws a clear day.
    Scenes::load("Plain");
    engine_->frame(1.f / 60.f);
    EXPECT_FALSE(RenderSettings::active().fog);
    EXPECT_EQ(RenderSettings::active().tint.w, 0.f);
}

}  // namespace

namespace {

// A square terrain of `samples` a side, 2 units apart and centred on the origin, in waves of the
// given height and frequencies along x and z.
Heightfield wavyField(int samples, float height, float fx, float fz) {
    Heightfield field;
    const float half = (samples - 1) * 1.f;
    field.origin = {-half, 0.f, -half};
    field.cellSize = 2.f;
    field.countX = field.countZ = samples;
    field.heights.resize(static_cast<size_t>(samples) * samples);
    for (int z = 0; z < samples; ++z)
        for (int x = 0; x < samples; ++x)
            field.heights[static_cast<size_t>(z) * samples + x] =
                height * std::sin(x * fx) * std::cos(z * fz);
    return field;
}

// A terrain comes in square blocks that are culled apart: a camera in the middle of the map, looking
// one way, draws only the blocks in front of it, and the picture is the same as with the whole mesh.
TEST_F(RenderScene, TerrainBlocksOutOfViewAreLeftOut) {
    const Heightfield field = wavyField(65, 1.f, 0.4f, 0.3f);
    MeshPtr mesh = meshes::makeTerrain(field, {});
    ASSERT_EQ(mesh->parts.size(), 16u);  // 64 x 64 cells in blocks of 16
    mesh->coarse = nullptr;              // far blocks in full detail too: this is about culling alone
    engine_->world().create("Terrain").add<MeshRenderer>(mesh, makeMaterial("ground", Vec4(1.f)));
    engine_->world().create("Sun").add<Light>();
    auto& cam = engine_->world().create("Camera");
    cam.transform().setPosition({0.f, 3.f, 0.f});
    cam.transform().setEulerAngles({10.f, 0.f, 0.f});
    cam.add<Camera>();

    RgbaImage culled = frame();
    const int64_t drawn = render_->stats().triangles;
    std::vector<Mesh::Part> parts = std::move(mesh->parts);
    mesh->parts.clear();
    RgbaImage whole = frame();
    EXPECT_EQ(render_->stats().triangles, static_cast<int64_t>(mesh->triangleCount()));
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, static_cast<int64_t>(mesh->triangleCount()) * 3 / 4);  // the half behind is out
    EXPECT_EQ(culled.pixels, whole.pixels);
}

TEST_F(RenderScene, PlainColoursDrawAsOneBatchEachInItsOwnColour) {
    buildGroundScene();
    const Vec4 colours[3] = {{1.f, 0.1f, 0.1f, 1.f}, {0.1f, 1.f, 0.1f, 1.f}, {0.1f, 0.1f, 1.f, 1.f}};
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 3; ++i) {
        auto& o = engine_->world().create("Box");
        o.transform().setPosition({-4.f + 4.f * i, 3.f, -20.f});
        o.transform().setLocalScale(Vec3(2.5f));
        boxes.push_back(&o.add<MeshRenderer>(meshes::box(), makeMaterial("plain", colours[i])));
    }
    RgbaImage img = frame();
    const int draws = render_->stats().drawCalls;
    const int xs[3] = {52, 80, 108};
    for (int i = 0; i < 3; ++i) {
        Rgb p = pixel(img, xs[i], 40);
        const int c[3] = {p.r, p.g, p.b};
        for (int k = 0; k < 3; ++k) {
            if (k == i) continue;
            EXPECT_GT(c[i], c[k] * 2) << "box " << i << " at x=" << xs[i];
        }
    }
    // Three colours cost what one shared material costs: one draw for the three boxes.
    auto shared = makeMaterial("shared", colours[0]);
    for (MeshRenderer* r : boxes)
        r->material = shared;
    frame();
    EXPECT_EQ(render_->stats().drawCalls, draws);
    // A textured material is a batch of its own.
    boxes[1]->material = makeMaterial("textured", Vec4(1.f), Texture::solid({0.1f, 1.f, 0.1f, 1.f}));
    img = frame();
    EXPECT_EQ(render_->stats().drawCalls, draws + 1);
    EXPECT_GT(pixel(img, 80, 40).g, pixel(img, 80, 40).r * 2);
}

TEST_F(RenderScene, AModelsDetailIsLeftOutUnderItsOwnLimit) {
    auto& cam = engine_->world().create("Camera");
    Camera& camera = cam.add<Camera>();
    camera.farClip = 2000.f;
    auto& ball = engine_->world().create("Ball");
    MeshRenderer& renderer = ball.add<MeshRenderer>(meshes::sphere(), makeMaterial("ball", Vec4(1.f)));
    const Mesh* last = meshes::sphere().get();
    while (last->coarse)
        last = last->coarse.get();
    const int64_t coarsest = static_cast<int64_t>(last->triangleCount());
    // 90 pixels high at 60 degrees: at 30 units the ball's half-unit radius covers about 1.3 pixels,
    // over the half pixel below which anything is left out, under a detail's limit of 1.5.
    cam.transform().setPosition({0.f, 0.f, -30.f});
    struct Case {
        float detailPixels;
        int64_t triangles;
    };
    const Case cases[] = {{0.f, coarsest}, {1.5f, 0}, {1.f, coarsest}};
    for (const Case& c : cases) {
        renderer.detailPixels = c.detailPixels;
        frame();
        EXPECT_EQ(render_->stats().triangles, c.triangles) << "detail limit " << c.detailPixels;
    }
}

}  // namespace

namespace {

// A shared primitive draws one of its three levels of detail by its size on screen, in perspective
// by its distance and in an orthographic view (the map) by the view's size; under half a pixel it is
// left out. A cylinder in perspective goes by its size across its axis, where its facets are, not by
// its length.
TEST_F(RenderScene, PrimitivesDrawTheirDetailBySizeOnScreen) {
    // The triangles of each level, finest first, then 0 for not drawn.
    auto levelsOf = [](const MeshPtr& fine) {
        std::vector<int64_t> levels;
        for (const Mesh* m = fine.get(); m; m = m->coarse.get()) {
            if (!levels.empty()) {
                EXPECT_LT(static_cast<int64_t>(m->triangleCount()), levels.back());
            }
            levels.push_back(static_cast<int64_t>(m->triangleCount()));
        }
        levels.push_back(0);
        return levels;
    };
    const MeshPtr sphere = meshes::sphere(), cylinder = meshes::cylinder();
    struct Case {
        const char* what;
        const MeshPtr& mesh;
        bool orthographic;
        float distance;
        Vec3 scale;
        size_t level;  // 0 fine, then each coarser level, then not drawn
    } cases[] = {
        // 160 x 90 at 60 degrees: a unit sphere is 24 pixels of radius at about 1.6 units, 12 at
        // 3.2 and 5 at 7.8 (a sphere has four levels, a cylinder three: 12 and 5 pixels).
        {"near", sphere, false, 1.2f, Vec3(1.f), 0},
        {"a couple of units off", sphere, false, 2.f, Vec3(1.f), 1},
        {"a few units off", sphere, false, 5.f, Vec3(1.f), 2},
        {"far", sphere, false, 20.f, Vec3(1.f), 3},
        {"under a pixel", sphere, false, 200.f, Vec3(1.f), 4},
        {"large on the map", sphere, true, 40.f, Vec3(60.f), 0},
        {"mid-sized on the map", sphere, true, 40.f, Vec3(20.f), 2},
        {"small on the map", sphere, true, 40.f, Vec3(6.f), 3},
        {"a speck on the map", sphere, true, 40.f, Vec3(0.5f), 4},
        {"a stretched sphere goes by its length", sphere, false, 3.f, {0.3f, 0.3f, 3.f}, 0},
        {"a wide, flat cylinder near", cylinder, false, 2.f, {1.f, 0.2f, 1.f}, 0},
        {"a long, thin cylinder near", cylinder, false, 6.f, {0.1f, 6.f, 0.1f}, 2},
        {"a long cylinder a few units off", cylinder, false, 6.f, {1.2f, 6.f, 1.2f}, 1},
        {"a cylinder under a pixel", cylinder, false, 300.f, Vec3(1.f), 3},
        // The map looks down the axis, where a cylinder's outline is its polygon.
        {"a tall, thin cylinder on the map goes by its whole size",
         cylinder,
         true,
         40.f,
         {1.f, 20.f, 1.f},
         0},
    };
    auto& thing = engine_->world().create("Thing");
    MeshRenderer& renderer = thing.add<MeshRenderer>(sphere, makeMaterial("thing", Vec4(1.f)));
    auto& cam = engine_->world().create("Camera");
    Camera& camera = cam.add<Camera>();
    camera.orthographicSize = 50.f;  // 0.9 pixels a unit on this frame
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera.orthographic = c.orthographic;
        renderer.mesh = c.mesh;
        thing.transform().setPosition({0.f, 0.f, c.distance});
        thing.transform().setLocalScale(c.scale);
        frame();
        EXPECT_EQ(render_->stats().triangles, levelsOf(c.mesh)[c.level]);
    }
}

// The pixels of a picture in the magenta the crack tests clear to: where the surface left a gap.
int magentaPixels(const RgbaImage& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Rgb p = pixel(img, x, y);
            n += p.r > 200 && p.g < 60 && p.b > 200;
        }
    return n;
}

// Far terrain blocks draw with cells two, four and eight times as large, and leave no crack to see
// through where blocks of two levels meet: over a bumpy terrain that fills the view, no pixel shows
// the background, with fewer triangles the more levels there are.
TEST_F(RenderScene, FarTerrainBlocksDrawCoarseWithoutCracks) {
    const Heightfield field = wavyField(129, 3.f, 1.3f, 0.9f);
    MeshPtr mesh = meshes::makeTerrain(field, {});
    ASSERT_TRUE(mesh->coarse);
    ASSERT_EQ(mesh->coarse->parts.size(), mesh->parts.size());
    engine_->world().create("Terrain").add<MeshRenderer>(mesh, makeMaterial("ground", Vec4(1.f)));
    engine_->world().create("Sun").add<Light>();
    auto& cam = engine_->world().create("Camera");
    cam.transform().setPosition({0.f, 12.f, -120.f});
    cam.transform().setEulerAngles({45.f, 0.f, 0.f});
    Camera& camera = cam.add<Camera>();
    camera.clear = Camera::Clear::SolidColor;
    camera.backgroundColor = {1.f, 0.f, 1.f, 1.f};
    // The whole ladder (cells 1, 2, 4 and 8 samples across), then its first two levels, then the
    // fine mesh alone.
    const RgbaImage mixed = frame();
    const int64_t mixedTriangles = render_->stats().triangles;
    ASSERT_TRUE(mesh->coarse->coarse);
    const MeshPtr third = std::move(mesh->coarse->coarse);
    const RgbaImage twoLevels = frame();
    const int64_t twoLevelTriangles = render_->stats().triangles;
    mesh->coarse->coarse = third;
    const MeshPtr coarse = std::move(mesh->coarse);
    const RgbaImage full = frame();
    const int64_t fullTriangles = render_->stats().triangles;
    EXPECT_EQ(magentaPixels(full), 0) << "the view is all terrain";
    EXPECT_EQ(magentaPixels(twoLevels), 0) << "a crack between a coarse and a fine block";
    EXPECT_EQ(magentaPixels(mixed), 0) << "a crack between blocks of two coarse levels";
    EXPECT_LT(twoLevelTriangles, fullTriangles * 3 / 4);
    EXPECT_LT(mixedTriangles, twoLevelTriangles * 3 / 4) << "the far blocks draw from the coarser levels";
    mesh->coarse = coarse;
}

// A large water surface draws its far blocks with larger cells too: the waves its shader adds move
// the vertices of both levels alike, so where they meet no crack opens, with fewer triangles.
TEST_F(RenderScene, FarWaterBlocksDrawCoarseWithoutCracks) {
    MeshPtr mesh = meshes::makeGrid(256.f, 256.f, 128, 128);
    ASSERT_TRUE(mesh->coarse);
    auto water = makeMaterial("water", {0.2f, 0.4f, 0.6f, 1.f});
    water->shading = Material::Shading::Water;
    water->doubleSided = true;
    engine_->world().create("Water").add<MeshRenderer>(mesh, water);
    engine_->world().create("Sun").add<Light>();
    auto& cam = engine_->world().create("Camera");
    cam.transform().setPosition({0.f, 6.f, -100.f});
    cam.transform().setEulerAngles({35.f, 0.f, 0.f});  // water from under the camera to the view's top
    Camera& camera = cam.add<Camera>();
    camera.clear = Camera::Clear::SolidColor;
    camera.backgroundColor = {1.f, 0.f, 1.f, 1.f};
    const RgbaImage ladder = frame();
    const int64_t ladderTriangles = render_->stats().triangles;
    const MeshPtr coarse = std::move(mesh->coarse);
    const RgbaImage fine = frame();
    const int64_t fineTriangles = render_->stats().triangles;
    EXPECT_EQ(magentaPixels(fine), 0) << "the view is all water";
    EXPECT_EQ(magentaPixels(ladder), 0) << "a crack between blocks of two levels";
    EXPECT_LT(ladderTriangles, fineTriangles / 2);
    mesh->coarse = coarse;
}

}  // namespace
