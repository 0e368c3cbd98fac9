#include "app/game_app.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/engine_services.h"
#include "app/game_store.h"
#include "content/scenes/data_file.h"
#include "content/scenes/scene_list.h"
#include "content/scenes/scene_paths.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/kits/app_services/screen_capture.h"
#include "engine/prefs/memory_pref_store.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"
#include "engine/ui/text.h"
#include "game/state/pref_keys.h"

namespace app {

std::optional<engine::PrefKind> gameKindOf(std::string_view key) {
    const game::state::keys::KeyInfo* info = game::state::keys::keyInfo(key);
    return info ? std::optional<engine::PrefKind>(info->kind) : std::nullopt;
}

struct GameApp::Services {
    explicit Services(const EngineServiceOptions& o) : engine(o) {}
    EngineServices engine;
    std::unique_ptr<engine::RenderSystem> offscreen;  // made on the first headless screenshot
};

std::string sceneErrorMessage(const engine::World& world) {
    const engine::Object* message = world.findPath(content::paths::kErrorMessageText.c_str());
    const engine::Text* text = message ? message->get<engine::Text>() : nullptr;
    if (!text) return {};
    std::string out = text->text;
    for (char& c : out)
        if (c == '\n') c = ' ';
    return out;
}

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    if (engine_) {
        if (services_ && services_->offscreen)
            services_->engine.detachRenderer(*engine_, *services_->offscreen);
        engine_.reset();  // components go first, while the services still exist
        engine::Prefs::shutdown();
    }
    // The headless reader below points at this app.
    if (options_.headless) engine::ScreenCapture::setProvider(nullptr);
    services_.reset();
}

bool GameApp::init(std::string& error) {
    engine::Log::setEcho(options_.log);
    // Every scene is built from the content's data: without it the game has nothing to show.
    const std::filesystem::path content = content::contentDir();
    std::error_code ec;
    const char* named = std::getenv("SNAPMIRE_CONTENT_DIR");
    const std::string where = content.string() + (named && *named ? " (SNAPMIRE_CONTENT_DIR)" : "");
    if (!std::filesystem::is_directory(content, ec)) {
        error = "the content folder " + where + " is missing or not a folder";
        return false;
    }
    if (::access(content.c_str(), R_OK | X_OK) != 0) {
        error = "the content folder " + where + " cannot be read: " + std::strerror(errno);
        return false;
    }
    engine::Random::seed(options_.seed);

    if (options_.fresh) {
        engine::Prefs::use(std::make_unique<engine::MemoryPrefStore>());
    } else {
        // Never refuses to run: an unusable store is set aside, an unreachable one gives a memory store.
        engine::Prefs::use(openGamePrefStore(options_.prefsPath));
    }
    // The game's key table decides each key's kind: a value another build or tool stored with the
    // other kind is converted now, so later writes of it are not refused.
    engine::Prefs::store().convertKinds(gameKindOf);

    EngineServiceOptions serviceOptions;
    serviceOptions.soundCard = !options_.headless;
    serviceOptions.offline = options_.offline;
    services_ = std::make_unique<Services>(serviceOptions);
    engine_ = std::make_unique<engine::Engine>();
    services_->engine.attach(*engine_);
    services_->engine.input().setScreenSize(options_.width, options_.height);
    EngineServices::registerOperations();
    content::registerGame(engine_->scenes());
    if (options_.headless) {
        // Headless runs draw nothing until a picture is asked for: a screen capture (the screenshot
        // share) starts the offscreen renderer, whose own reader then serves it and every later one.
        engine::ScreenCapture::setProvider([this](engine::RgbaImage& out) {
            std::string why;
            if (!startDrawing(why)) {
                engine::Log::warning("screen capture: ", why);
                return false;
            }
            return EngineServices::readFrame(out);
        });
    }
    return true;
}

bool GameApp::startFirstScene(std::string& error) {
    engine::SceneManager& scenes = engine_->scenes();
    if (!options_.scene.empty()) {
        if (!scenes.has(options_.scene)) {
            error = "there is no scene named '" + options_.scene + "'; the scenes are:";
            for (int i = 0; i < scenes.count(); ++i)
                error += " " + scenes.nameAt(i);
            return false;
        }
        engine_->startWith(options_.scene);
        return true;
    }
    engine_->startWith(scenes.nameAt(0));
    return true;
}

engine::RenderSystem* GameApp::startDrawing(std::string& error) {
    if (engine::RenderSystem* renderer = engine::RenderSystem::instance()) return renderer;
    services_->offscreen = engine::RenderSystem::createOffscreen(options_.width, options_.height, &error);
    if (!services_->offscreen) {
        error = "cannot render offscreen: " + error;
        return nullptr;
    }
    services_->engine.attachRenderer(*engine_, *services_->offscreen);
    // --no-render: the renderer draws only the frames of screenshots.
    services_->offscreen->drawEnabled = !options_.noRender;
    return services_->offscreen.get();
}

bool GameApp::screenshot(const std::string& path, std::string& error) {
    // Headless runs draw nothing until a picture is asked for; from then on every frame is drawn.
    engine::RenderSystem* renderer = startDrawing(error);
    if (!renderer) return false;
    const bool drawing = renderer->drawEnabled;
    renderer->drawEnabled = true;
    renderer->render();
    renderer->drawEnabled = drawing;
    if (!renderer->saveScreenshot(path)) {
        error = "could not write the screenshot " + path;
        return false;
    }
    engine::Log::info("screenshot written: ", path);
    return true;
}

}  // namespace app

namespace app {

void GameApp::attachRenderer(engine::RenderSystem& renderer) {
    services_->engine.attachRenderer(*engine_, renderer);
}
void GameApp::detachRenderer(engine::RenderSystem& renderer) {
    services_->engine.detachRenderer(*engine_, renderer);
}

}  // namespace app
