// Object: a named, tagged node of a scene with a transform, children and components.
//
// Objects are created through the World (createObject, instantiate) and destroyed through destroy();
// keep ObjectRef in fields, never raw pointers across frames.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class World;

class Object {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    // This object and all its ancestors are active (and its scene is the running one).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    Object* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    // Reparents, keeping the world pose (default) or the local pose. nullptr makes it a scene root.
    void setParent(Object* parent, bool keepWorldPose = true);
    // Finds a descendant by a path of names relative to this object ("Panel/Play").
    Object* find(std::string_view path) const;
    // Path of names from the scene root, "/StartCanvas/Play".
    std::string path() const;
    bool isDescendantOf(const Object& other) const;

    HandleId id() const { return id_; }
    // The object's place in its world's creation order, from 1: the same in every run that created
    // the same objects (handles are not, as their slots are shared by every world of the process).
    uint64_t serial() const { return serial_; }
    ObjectRef ref() { return ObjectRef(this); }
    // True once destroy() has been asked for and is waiting for the end of the frame.
    bool destroyQueued() const { return destroyQueued_; }

    template <class T, class... Args>
    T& add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& c = *owned;
        attach(std::move(owned), hooks::of<T>());
        return c;
    }
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    void getAll(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
    // This object first, then its descendants depth first; inactive ones only when asked for.
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = get<T>()) return t;
        for (Object* ch : children_)
            if (T* t = ch->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        getAll<T>(out);
        for (Object* ch : children_)
            ch->getAllInChildren<T>(out, includeInactive);
    }
    // The nearest T on this object or among its ancestors.
    template <class T>
    T* getInParent(bool includeInactive = false) const {
        for (const Object* o = this; o; o = o->parent_)
            if (includeInactive || o->activeInHierarchy_)
                if (T* t = o->get<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class World;
    friend class Component;
    explicit Object(World& world, std::string name);
    void attach(std::unique_ptr<Component> c, uint8_t hookMask);

    World& world_;
    // What a walk up the hierarchy reads of each object (a pose's change stamps, the physics step's
    // checks) comes first, close together: the transform's owner and change stamp lead it.
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    bool persistent_ = false;
    int sceneSlot_ = 0;
    Object* parent_ = nullptr;
    Transform transform_{*this};
    HandleId id_{};
    uint64_t serial_ = 0;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
