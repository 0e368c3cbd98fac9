// Component: the unit of behaviour placed on an object.
//
// The engine calls the hooks below; a component overrides the ones it needs. Components that do not
// override update, physicsStep or lateUpdate are never visited for them. Hook order and the exact
// moments are described in ARCHITECTURE.md ("Lifecycle").
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/handle.h"
#include "engine/core/ref.h"

namespace engine {

class Object;
class Transform;
class Collider;
struct Collision;
class Sequence;
class World;
class StateHash;

class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    Transform& transform() const;
    HandleId id() const { return id_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, created and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }
    // True from the moment a destroy of this component (or its object) took effect.
    bool destroyed() const { return destroyed_; }
    // True from the moment destroy() was asked for (it takes effect at the end of the frame).
    bool destroyQueued() const { return destroyQueued_; }

    // --- Lifecycle hooks, called by the engine only. ---
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void physicsStep() {}
    virtual void lateUpdate() {}
    virtual void onDestroy() {}

    // --- Physics events, delivered after each physics step. ---
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerStay(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    virtual void onCollisionEnter(const Collision& collision) {}

    // --- The world checksum (recorded sessions compare it on replay). A component adds the state
    // that its transform and its object's flags do not already show: counters, values, texts.
    // Only values, never pointers. ---
    virtual void checksum(StateHash& hash) const {}

    // --- Timers, all on scaled time. They belong to this component: destroying it cancels them.
    // Delayed and repeating calls keep running while the component is disabled or its object is
    // inactive; timed sequences stop when the object becomes inactive. ---

    // Calls the registered operation `operation` of this component's type after `delay` seconds.
    void invoke(std::string_view operation, float delay);
    // Calls it after `first` seconds and then every `period` seconds until cancelled.
    void invokeRepeating(std::string_view operation, float first, float period);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;
    // Runs a timed sequence owned by this component; it runs at once up to its first wait.
    void startSequence(Sequence sequence);
    void stopAllSequences();

  private:
    friend class World;
    friend class Object;
    friend class TimerQueue;

    Object* object_ = nullptr;
    HandleId id_{};
    uint8_t hooks_ = 0;  // which of update / physicsStep / lateUpdate are overridden
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    int32_t updateIndex_ = -1;
    int32_t physicsIndex_ = -1;
    int32_t lateIndex_ = -1;
    int32_t firstTimer_ = -1;     // intrusive list of this component's timers
    int32_t firstSequence_ = -1;  // intrusive list of this component's running sequences
};

namespace hooks {
inline constexpr uint8_t kUpdate = 1;
inline constexpr uint8_t kPhysics = 2;
inline constexpr uint8_t kLate = 4;

// Which per-frame hooks T overrides, found at compile time so the engine never visits the others.
template <class T>
constexpr uint8_t of() {
    uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) mask |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::physicsStep), void (Component::*)()>) mask |= kPhysics;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) mask |= kLate;
    return mask;
}
}  // namespace hooks

}  // namespace engine
