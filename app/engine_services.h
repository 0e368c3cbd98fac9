// EngineServices: every engine service a running game needs, created in the order they take part in
// the frame, and the engine's own bindable operations.
#pragma once

#include <memory>

#include "engine/core/engine.h"

namespace engine {
class Input;
class UiSystem;
class PhysicsWorld;
class NavMeshSystem;
class Tween;
class Mixer;
class PrefsSystem;
class RenderSystem;
struct RgbaImage;
namespace ads {
class AdService;
}
}  // namespace engine

namespace app {

struct EngineServiceOptions {
    bool soundCard = false;  // a real audio device (windowed runs); else a silent one that keeps time
    bool offline = false;
};

class EngineServices {
  public:
    explicit EngineServices(const EngineServiceOptions& options);
    ~EngineServices();
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    // Adds the services to the engine in frame order: input, UI, physics, navigation, tweens, ads,
    // audio; the preference flush is added last so that it sees every write of the frame.
    void attach(engine::Engine& engine);
    void detach(engine::Engine& engine);
    // Adds a service just before the preference flush.
    void attachLate(engine::Engine& engine, engine::EngineSystem& system);
    // Adds the renderer just before the preference flush and connects what draws or reads through
    // it: the minimap markers (under the UI), the ads (over it) and the screen capture of the share.
    void attachRenderer(engine::Engine& engine, engine::RenderSystem& renderer);
    // Takes the renderer out again; the screen capture then has nothing to read.
    void detachRenderer(engine::Engine& engine, engine::RenderSystem& renderer);

    // The engine's own operations (audio sources, clip players, path followers, agents, the
    // character kit, particle bursts), registered once per process.
    static void registerOperations();
    // The current renderer's frame as the screen shows it (drawn first when the loop skipped
    // drawing it); false without a renderer or a drawn frame.
    static bool readFrame(engine::RgbaImage& out);

    engine::Input& input() { return *input_; }
    engine::UiSystem& ui() { return *ui_; }
    engine::ads::AdService& ads() { return *ads_; }

  private:
    std::unique_ptr<engine::Input> input_;
    std::unique_ptr<engine::UiSystem> ui_;
    std::unique_ptr<engine::PhysicsWorld> physics_;
    std::unique_ptr<engine::NavMeshSystem> navigation_;
    std::unique_ptr<engine::Tween> tween_;
    std::unique_ptr<engine::ads::AdService> ads_;
    std::unique_ptr<engine::Mixer> mixer_;
    std::unique_ptr<engine::PrefsSystem> prefs_;
};

}  // namespace app
