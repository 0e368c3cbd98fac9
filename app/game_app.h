// GameApp: one running game: the engine, its services in frame order, the preference store, the
// build list and the operations, set up from the command line.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_options.h"
#include "engine/core/engine.h"
#include "engine/prefs/pref_value.h"

namespace engine {
class RenderSystem;
}

namespace app {

// The kind the game keeps `key` in, from its key table; nullopt for a key the game does not use.
std::optional<engine::PrefKind> gameKindOf(std::string_view key);

// The message of the error screen that stands in for a scene whose data could not be read ("Beach
// level 3 could not be loaded: .../land_level.json: terrain.undulation: ..."), or empty.
std::string sceneErrorMessage(const engine::World& world);

class GameApp {
  public:
    explicit GameApp(AppOptions options);
    ~GameApp();

    // Opens the preference store and builds the services. False with a message on failure (the
    // content folder is missing or unreadable).
    bool init(std::string& error);
    // Loads the first scene: --scene, or the splash at build position 0.
    bool startFirstScene(std::string& error);

    engine::Engine& engine() { return *engine_; }
    const AppOptions& options() const { return options_; }
    // Renders and writes a PNG of the current frame (headless: an offscreen renderer is made on
    // first use). False with a message when no renderer can be had.
    bool screenshot(const std::string& path, std::string& error);
    // Headless: makes the offscreen renderer and draws every frame from now on (a screenshot does it
    // on first use). Returns the renderer drawing the frames, or null with a message.
    engine::RenderSystem* startDrawing(std::string& error);
    // Places a renderer among the services (just before the preference flush) with the ads and
    // minimap drawing and the screen capture connected, or takes it out.
    void attachRenderer(engine::RenderSystem& renderer);
    void detachRenderer(engine::RenderSystem& renderer);

  private:
    struct Services;
    AppOptions options_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<Services> services_;
    std::string freshStoreDir_;
};

}  // namespace app
