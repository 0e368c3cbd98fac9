// World: owns every object, runs the lifecycle and dispatches the per-frame hooks.
//
// Objects live in one of three scene slots: the persistent slot (objects kept across scene loads),
// the running scene, and the staging slot where a background load builds the next scene before it
// is switched in. Only the first two are active; staged objects are invisible to every query.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {

// A recipe that builds an object (and its children and components) in place.
struct Prefab {
    std::string name;
    std::function<void(Object& root)> build;
};

class World {
  public:
    enum SceneSlot : int { kPersistent = 0, kRunning = 1, kStaging = 2 };

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Creates an active object under `parent` (or as a root of the scene being built / running).
    Object& create(std::string name, Object* parent = nullptr);
    // Builds a prefab at a world pose, optionally under a parent; its components are created only
    // after the whole recipe has run, so every create sees the complete object.
    Object& instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Object* parent = nullptr);

    // Destroys at the end of this frame (delays are the engine's business, see Engine::destroy).
    void destroy(Object* object);
    void destroy(Component* component);
    // Keeps a root object (and its subtree) alive across scene loads.
    void keepAcrossLoads(Object& object);

    // The first active object with the tag, in scene order (persistent objects last).
    Object* findWithTag(std::string_view tag) const;
    void findAllWithTag(std::string_view tag, std::vector<Object*>& out) const;
    // An object by its path from the scene root, "/StartCanvas/Play"; inactive objects are found too.
    Object* findPath(std::string_view path) const;
    template <class T>
    T* findFirst(bool includeInactive = false) const {
        for (int slot : {kRunning, kPersistent})
            for (Object* r : roots_[slot])
                if (T* t = r->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    const std::vector<Object*>& roots(SceneSlot slot = kRunning) const { return roots_[slot]; }
    // Visits every object active in the hierarchy, in scene order (the running scene's roots first,
    // each depth first, then the persistent objects), until `visit` returns true.
    template <class Visit>
    bool forEachActive(Visit&& visit) const {
        std::vector<Object*> stack;
        for (int slot : {kRunning, kPersistent})
            for (Object* r : roots_[slot]) {
                stack.assign(1, r);
                while (!stack.empty()) {
                    Object* o = stack.back();
                    stack.pop_back();
                    if (!o->activeInHierarchy() || o->destroyQueued()) continue;
                    if (visit(*o)) return true;
                    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
                        stack.push_back(*it);
                }
            }
        return false;
    }
    size_t objectCount() const { return all_.size(); }

    // --- Used by the engine. ---
    // While building (a scene or a prefab), components are not created until the build ends.
    void beginBuild(SceneSlot slot);
    void endBuild();
    SceneSlot buildSlot() const { return buildSlot_; }
    void runStarts();
    void dispatchUpdate();
    void dispatchPhysics();
    void dispatchLate();
    void flushDestroys();
    void compactLists();
    // Destroys every object of a slot at once, with hooks (scene unload) or silently (a cancelled stage).
    void clearSlot(SceneSlot slot, bool runHooks);
    // Moves the staged objects into the running slot and brings them to life.
    void promoteStaging();
    // Tears everything down, persistent objects included.
    void clearAll();
    void activateRoots(SceneSlot slot);

    size_t updateCount() const { return update_.items.size() - update_.holes; }

  private:
    friend class Object;
    friend class Component;

    struct DispatchList {
        std::vector<Component*> items;
        size_t holes = 0;
        void add(Component* c, int32_t& index);
        void remove(int32_t& index);
        template <class IndexOf>
        void compact(IndexOf indexOf);
    };

    void attachComponent(Object& o, std::unique_ptr<Component> c, uint8_t hookMask);
    void setObjectActive(Object& o, bool active);
    void reparent(Object& o, Object* parent, bool keepWorldPose);
    void refreshHierarchy(Object& root);
    void collectHierarchy(Object& o, bool parentActive, std::vector<Object*>& changed);
    void awaken(Object& o);
    void refreshLive(Component& c);
    void setComponentEnabled(Component& c, bool enabled);
    void queueStart(Component& c);
    void destroyNow(Object& o);
    void collectSubtree(Object& o, std::vector<Object*>& out);
    void eraseRoot(Object& o);
    // Frees the handles of an object and its components; sweep() then frees the memory.
    void release(Object& o);
    void sweep();
    bool parentActiveOf(const Object& o) const;

    std::vector<std::unique_ptr<Object>> all_;
    std::vector<Object*> roots_[3];
    SceneSlot buildSlot_ = kRunning;
    int buildDepth_ = 0;
    std::vector<SceneSlot> outerSlots_;
    std::vector<Object*> pendingAwake_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Component>> startBatch_;
    std::vector<ObjectRef> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    DispatchList update_, physics_, late_;
    bool stagingActive_ = false;
    bool needsSweep_ = false;
    bool clearingSlot_ = false;
    uint64_t nextSerial_ = 1;
};

}  // namespace engine
