/*
 * Owns the frame loop and the process-wide pointer to the current engine. Each call to frame()
 * advances the clocks, runs the owed physics steps, then updates, timers, late updates and
 * drawing, and leaves destroys and scene changes to the end, when no update is running. Registered
 * systems are called at fixed points between these stages, in the order they were added. The free
 * functions and the Time and Scenes statics forward to the current engine, and fall back to a
 * neutral value or do nothing when there is none.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <chrono>

#include "engine/core/log.h"
#include "engine/core/operation_registry.h"
#include "engine/core/random.h"

namespace engine {

namespace {
Engine* currentEngine = nullptr;
}

Engine::Engine() {
    if (currentEngine) Log::error("a second engine was created while one runs; the newer one is current");
    currentEngine = this;
    // The clock looks up currentEngine on every call instead of capturing this, so logging after
    // the engine is gone reads 0 rather than a dead object.
    Log::setClock([] { return currentEngine ? currentEngine->time_.time : 0.0; });
}

Engine::~Engine() {
    // The world is cleared while this engine is still current, so code run by the teardown can
    // still reach it through the facade. Timers go next, and the pointer last.
    world_.clearAll();
    timers_.clear();
    // A newer engine may have taken over; it must stay current when the older one goes.
    if (currentEngine == this) currentEngine = nullptr;
}

Engine* Engine::current() {
    return currentEngine;
}

// Null and duplicates are ignored, so a system is called once per stage. The engine does not
// delete systems.
void Engine::addSystem(EngineSystem* system) {
    if (system && std::find(systems_.begin(), systems_.end(), system) == systems_.end())
        systems_.push_back(system);
}

void Engine::removeSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

// Applies the load at once, outside any frame; a load requested during a frame waits for the end
// of frame().
void Engine::startWith(std::string_view scene) {
    scenes_.load(scene);
    scenes_.applyPending(world_, [this] {
        for (EngineSystem* s : systems_)
            s->sceneUnloading();
    });
}

void Engine::frame(float realDeltaTime) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point frameStart = Clock::now();
    TimeState& t = time_;
    const auto started = std::chrono::steady_clock::now();
    // A zero time point means no frame has run yet, so there is no interval to measure.
    if (t.lastFrameStart.time_since_epoch().count() != 0)
        t.measuredIntervalSeconds = std::chrono::duration<double>(started - t.lastFrameStart).count();
    t.lastFrameStart = started;
    t.inFrame = true;
    // Negative input becomes 0, and a long stall counts as at most maxRealDeltaTime.
    float real = std::clamp(realDeltaTime, 0.f, t.maxRealDeltaTime);
    t.unscaledDeltaTime = real;
    t.deltaTime = real * t.timeScale;
    t.unscaledTime += real;
    t.time += t.deltaTime;

    for (EngineSystem* s : systems_)
        s->beginFrame();

    // Physics steps owed by scaled time.
    t.accumulator += t.deltaTime;
    int steps = 0;
    const float frameDelta = t.deltaTime;
    // With a fixed step of 0.02 s and an empty accumulator, a 0.05 s frame runs two steps and
    // carries 0.01 s over to the next frame. A frame shorter than one step may run none.
    while (t.accumulator >= t.fixedDeltaTime && steps < kMaxPhysicsSteps) {
        t.accumulator -= t.fixedDeltaTime;
        ++steps;
        t.fixedTime += t.fixedDeltaTime;
        t.inPhysicsStep = true;
        // Code run inside a step reads the fixed step from Time::deltaTime(); the frame's own
        // value is put back after each step, before the updates need it.
        t.deltaTime = t.fixedDeltaTime;
        world_.dispatchPhysics();
        for (EngineSystem* s : systems_)
            s->physicsStep(t.fixedDeltaTime);
        t.inPhysicsStep = false;
        t.deltaTime = frameDelta;
    }
    // A frame that owed more steps than allowed drops the excess instead of spiralling.
    if (steps == kMaxPhysicsSteps && t.accumulator > t.fixedDeltaTime) t.accumulator = t.fixedDeltaTime;

    world_.runStarts();
    world_.dispatchUpdate();
    for (EngineSystem* s : systems_)
        s->update();
    // Timers run after update and before lateUpdate, so late updates see what they changed. Their
    // clock is scaled time, which stands still at time scale 0.
    timers_.runDue(t.time, &t.time);
    world_.dispatchLate();
    for (EngineSystem* s : systems_)
        s->afterUpdate();

    const Clock::time_point drawStart = Clock::now();
    for (EngineSystem* s : systems_)
        s->render();
    const Clock::time_point drawEnd = Clock::now();

    // This order matters: a destroy requested by a sequence resumed here is still flushed in this
    // frame, and a pending scene is applied only after those destroys.
    timers_.runEndOfFrame();
    world_.flushDestroys();
    scenes_.applyPending(world_, [this] {
        for (EngineSystem* s : systems_)
            s->sceneUnloading();
    });
    world_.compactLists();
    for (EngineSystem* s : systems_)
        s->endOfFrame();
    // Counted last, so everything called during the frame, endOfFrame included, sees the same
    // number.
    ++t.frameCount;
    t.inFrame = false;
    // Logic time is the frame without its drawing: if drawing runs from 4 ms to 9 ms of a 10 ms
    // frame, logic is 4 + 1 = 5 ms and drawing 5 ms.
    const std::chrono::duration<double> logic = (drawStart - frameStart) + (Clock::now() - drawEnd);
    t.logicSeconds = logic.count();
    t.drawSeconds = std::chrono::duration<double>(drawEnd - drawStart).count();
    t.measuredFrameSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// A delayed destroy stores the id, not the pointer, since the object may be gone before the delay
// ends. The flag tells the queue whether the id names a component. A zero or negative delay goes
// straight to the world.
void Engine::destroy(Object* object, float delay) {
    if (!object) return;
    if (delay > 0.f)
        timers_.scheduleDestroy(object->id(), false, delay);
    else
        world_.destroy(object);
}

void Engine::destroy(Component* component, float delay) {
    if (!component) return;
    if (delay > 0.f)
        timers_.scheduleDestroy(component->id(), true, delay);
    else
        world_.destroy(component);
}

// ---------------------------------------------------------------- facade

float Time::deltaTime() {
    return currentEngine ? currentEngine->time().deltaTime : 0.f;
}
float Time::unscaledDeltaTime() {
    return currentEngine ? currentEngine->time().unscaledDeltaTime : 0.f;
}
double Time::measuredFrameTime() {
    return currentEngine ? currentEngine->time().measuredFrameSeconds : 0.0;
}
double Time::measuredFrameInterval() {
    return currentEngine ? currentEngine->time().measuredIntervalSeconds : 0.0;
}
float Time::timeScale() {
    return currentEngine ? currentEngine->time().timeScale : 1.f;
}
void Time::setTimeScale(float scale) {
    // Negative scales become 0. frame() computes deltaTime at its start, so a change made during
    // an update shows from the next frame.
    if (currentEngine) currentEngine->time().timeScale = std::max(0.f, scale);
}
double Time::time() {
    return currentEngine ? currentEngine->time().time : 0.0;
}
double Time::unscaledTime() {
    return currentEngine ? currentEngine->time().unscaledTime : 0.0;
}
float Time::fixedDeltaTime() {
    return currentEngine ? currentEngine->time().fixedDeltaTime : 0.02f;
}
uint64_t Time::frameCount() {
    return currentEngine ? currentEngine->time().frameCount : 0;
}

void Scenes::load(std::string_view name) {
    if (currentEngine) currentEngine->scenes().load(name);
}
void Scenes::load(int buildIndex) {
    if (currentEngine) currentEngine->scenes().load(buildIndex);
}
std::shared_ptr<SceneLoad> Scenes::loadAsync(std::string_view name) {
    return currentEngine ? currentEngine->scenes().loadAsync(name) : nullptr;
}
std::string Scenes::activeName() {
    return currentEngine ? currentEngine->scenes().activeName() : std::string();
}
int Scenes::activeIndex() {
    return currentEngine ? currentEngine->scenes().activeIndex() : -1;
}

Object* createObject(std::string name, Object* parent) {
    // Null when no engine is current, so callers that may run without one must check.
    return currentEngine ? &currentEngine->world().create(std::move(name), parent) : nullptr;
}
Object* instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Object* parent) {
    return currentEngine ? &currentEngine->world().instantiate(prefab, position, rotation, parent) : nullptr;
}
void destroy(Object* object, float delay) {
    if (currentEngine) currentEngine->destroy(object, delay);
}
void destroy(Component* component, float delay) {
    if (currentEngine) currentEngine->destroy(component, delay);
}
Object* findWithTag(std::string_view tag) {
    return currentEngine ? currentEngine->world().findWithTag(tag) : nullptr;
}
void keepAcrossLoads(Object& object) {
    if (currentEngine) currentEngine->world().keepAcrossLoads(object);
}
void quitApplication() {
    if (currentEngine) currentEngine->requestQuit();
}

namespace {
// A function-local static is built on first use, so other files can register resets during their
// own static initialisation, whatever the order.
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

// Entries are never removed and run on every reset, so whatever a callback captures must outlive
// them all.
void onProcessReset(std::function<void()> reset) {
    resets().push_back(std::move(reset));
}

void resetProcessState() {
    // Callbacks run in registration order and must not register another, as growing the list would
    // invalidate this loop. The log and the random seed come last, so nothing a callback logs or
    // draws carries over.
    for (auto& r : resets())
        r();
    Log::clear();
    Random::seed(0);
}

}  // namespace engine
