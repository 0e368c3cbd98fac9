#include "app/engine_services.h"

#include <cstdlib>
#include <filesystem>

#include "app/store_notice.h"
#include "content/sounds/game_sounds.h"
#include "engine/animation/animation_operations.h"
#include "engine/audio/audio_operations.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/mixer.h"
#include "engine/input/input.h"
#include "engine/kits/ads/ad_overlay.h"
#include "engine/kits/ads/ad_service.h"
#include "engine/kits/app_services/reachability.h"
#include "engine/kits/app_services/screen_capture.h"
#include "engine/kits/character/third_person_camera.h"
#include "engine/kits/character/third_person_controller.h"
#include "engine/kits/minimap/minimap_overlay.h"
#include "engine/kits/path_follower/path_follower.h"
#include "engine/kits/tween/tween.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs_system.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace app {

namespace {
// Navigation meshes built once are kept here, so every later load of a level reads its mesh:
// $XDG_CACHE_HOME/snapmire/navmesh, or ~/.cache/snapmire/navmesh; nowhere without a home.
std::filesystem::path navigationCacheFolder() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "snapmire" / "navmesh";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "snapmire" / "navmesh";
    return {};
}
}  // namespace

// The navigation crowd's places before any level scene asks for more.
constexpr int kCrowdPlaces = 16;

EngineServices::EngineServices(const EngineServiceOptions& options) {
    engine::Reachability::setOffline(options.offline);
    content::addGameSounds();
    engine::ClipLibrary::buildAll();
    input_ = std::make_unique<engine::Input>();
    ui_ = std::make_unique<engine::UiSystem>();
    physics_ = std::make_unique<engine::PhysicsWorld>();
    // The crowd's places are walked on every step, taken or not: the game starts it small, and each
    // level scene makes room for its busiest level when it loads (content::level::reserveCrowd).
    engine::NavMeshSystem::Settings navigation;
    navigation.maxAgents = kCrowdPlaces;
    navigation_ = std::make_unique<engine::NavMeshSystem>(navigation);
    navigation_->setCacheFolder(navigationCacheFolder());
    tween_ = std::make_unique<engine::Tween>();
    engine::ads::AdServiceSettings adSettings;
    adSettings.offline = options.offline;
    ads_ = std::make_unique<engine::ads::AdService>(adSettings);
    mixer_ = engine::Mixer::open(options.soundCard);
    prefs_ = std::make_unique<engine::PrefsSystem>();
}

EngineServices::~EngineServices() = default;

void EngineServices::attach(engine::Engine& engine) {
    engine.addSystem(input_.get());
    engine.addSystem(ui_.get());
    engine.addSystem(physics_.get());
    engine.addSystem(navigation_.get());
    engine.addSystem(tween_.get());
    engine.addSystem(ads_.get());
    engine.addSystem(mixer_.get());
    engine.addSystem(prefs_.get());
}

void EngineServices::attachLate(engine::Engine& engine, engine::EngineSystem& system) {
    engine.removeSystem(prefs_.get());
    engine.addSystem(&system);
    engine.addSystem(prefs_.get());
}

bool EngineServices::readFrame(engine::RgbaImage& out) {
    engine::RenderSystem* current = engine::RenderSystem::instance();
    if (!current) return false;
    // A frame the loop did not draw (a window's catch-up frame, a headless run that draws only its
    // screenshots) is drawn now, so the picture is the frame that just ran, with whatever it showed
    // for the picture (the screenshot share's overlay).
    if (!current->drewLastFrame()) {
        const bool drawing = current->drawEnabled;
        current->drawEnabled = true;
        current->render();
        current->drawEnabled = drawing;
    }
    out = current->readPixels();
    return out.valid();
}

void EngineServices::attachRenderer(engine::Engine& engine, engine::RenderSystem& renderer) {
    attachLate(engine, renderer);
    engine::addMinimapOverlay(renderer);
    engine::ads::addAdOverlay(renderer);
    addStoreNoticeOverlay(renderer);  // over the ads: a store that cannot save matters more
    // The screenshot share reads the frame of whichever renderer is current, so a renderer that is
    // gone is never read.
    engine::ScreenCapture::setProvider(readFrame);
}

void EngineServices::detachRenderer(engine::Engine& engine, engine::RenderSystem& renderer) {
    engine.removeSystem(&renderer);
    engine::ScreenCapture::setProvider(nullptr);
}

void EngineServices::detach(engine::Engine& engine) {
    for (engine::EngineSystem* s : std::initializer_list<engine::EngineSystem*>{
             input_.get(), ui_.get(), physics_.get(), navigation_.get(), tween_.get(), ads_.get(),
             mixer_.get(), prefs_.get()})
        engine.removeSystem(s);
}

void EngineServices::registerOperations() {
    engine::registerAudioOperations();
    engine::registerAnimationOperations();
    engine::registerPathFollowerOperations();
    engine::NavAgent::registerOperations();
    engine::ThirdPersonController::registerOperations();
    engine::ThirdPersonCamera::registerOperations();
    engine::ParticleBurst::registerOperations();
}

}  // namespace app
