// Engine: the frame loop and the services every component reaches.
//
// One engine runs at a time; Engine::current() is it. The frame (Engine::frame) runs, in order:
//   1. systems' beginFrame (input)
//   2. as many physics steps as the scaled time owes (fixed step, at most kMaxPhysicsSteps), each
//      running the components' physicsStep hooks and then the systems' physicsStep
//   3. starts that are due, frame updates, systems' update (tweens), delayed calls and timed
//      sequences that are due, after-frame updates, systems' afterUpdate
//   4. rendering
//   5. end of frame: sequences waiting for it resume, pending destroys take effect, a pending scene
//      load takes effect, the dispatch lists are compacted, systems' endOfFrame (preference flush)
#pragma once

#include <chrono>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/scene_manager.h"
#include "engine/core/timer_queue.h"
#include "engine/core/world.h"

namespace engine {

struct TimeState {
    float deltaTime = 0.f;  // scaled frame time (the fixed step inside physics steps)
    float unscaledDeltaTime = 0.f;
    float timeScale = 1.f;
    float fixedDeltaTime = 0.02f;
    float maxRealDeltaTime = 0.333f;
    double time = 0.0;  // scaled time since start
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    uint64_t frameCount = 0;
    bool inPhysicsStep = false;
    bool inFrame = false;  // Engine::frame is running (input injected now belongs to the next frame)
    double accumulator = 0.0;
    // Measured wall-clock cost of the last frame (for the developer overlay and benchmarks, never for
    // the game): its logic (everything but drawing) and its drawing (the render phase; a window loop
    // adds the present).
    double logicSeconds = 0.0;
    double drawSeconds = 0.0;
    // Measured by the wall clock, for the developer overlay only (never for the game): how long the
    // last frame took to run, drawing included, and the real time between the last two frame starts.
    double measuredFrameSeconds = 0.0;
    double measuredIntervalSeconds = 0.0;
    std::chrono::steady_clock::time_point lastFrameStart{};
};

class Engine {
  public:
    static constexpr int kMaxPhysicsSteps = 8;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();

    World& world() { return world_; }
    TimerQueue& timers() { return timers_; }
    SceneManager& scenes() { return scenes_; }
    TimeState& time() { return time_; }

    // Systems are not owned; they must outlive the engine or be removed first.
    void addSystem(EngineSystem* system);
    void removeSystem(EngineSystem* system);
    template <class T>
    T* system() const {
        for (EngineSystem* s : systems_)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    // Loads the scene at a build position (or by name) at once, before the first frame.
    void startWith(std::string_view scene);
    // Runs one frame of `realDeltaTime` seconds of real time.
    void frame(float realDeltaTime);

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Forgets a quit request, for a harness that plays one engine through many runs.
    void cancelQuit() { quitRequested_ = false; }

    // Destroy now (end of frame) or after a delay of scaled time.
    void destroy(Object* object, float delay = 0.f);
    void destroy(Component* component, float delay = 0.f);

  private:
    World world_;
    TimerQueue timers_;
    SceneManager scenes_{world_};
    TimeState time_;
    std::vector<EngineSystem*> systems_;
    bool quitRequested_ = false;
};

// ---- Facade used by game code; each call is a no-op (or a default) when no engine runs. ----

class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static double time();
    static double unscaledTime();
    static float fixedDeltaTime();
    static uint64_t frameCount();
    // Wall-clock measurements of the last frame (its run time, drawing included) and of the time
    // between the last two frames; the game's own time never depends on them.
    static double measuredFrameTime();
    static double measuredFrameInterval();
};

class Scenes {
  public:
    static void load(std::string_view name);
    static void load(int buildIndex);
    static std::shared_ptr<SceneLoad> loadAsync(std::string_view name);
    static std::string activeName();
    static int activeIndex();
};

Object* createObject(std::string name, Object* parent = nullptr);
Object* instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Object* parent = nullptr);
void destroy(Object* object, float delay = 0.f);
void destroy(Component* component, float delay = 0.f);
Object* findWithTag(std::string_view tag);
void keepAcrossLoads(Object& object);
void quitApplication();

// Process-wide state: static fields of the game and engine register a reset (through
// engine/core/process_reset.h, once each) so that tests can start from a clean process with one call.
void onProcessReset(std::function<void()> reset);
void resetProcessState();

}  // namespace engine
