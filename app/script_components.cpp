#include "app/script_components.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/operation_registry.h"
#include "engine/core/world.h"

namespace app {

namespace {

// The class name of `type` without its namespace: "engine::Camera" is "Camera".
const std::string& shortName(const std::type_info& type) {
    static std::unordered_map<std::type_index, std::string> names;
    auto [it, added] = names.try_emplace(std::type_index(type));
    if (added) {
        int status = 0;
        char* full = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        std::string name = status == 0 && full ? full : type.name();
        std::free(full);
        if (size_t colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
        it->second = std::move(name);
    }
    return it->second;
}

// Calls `visit` with `type` and each of its base classes up to (not including) Component; stops
// early when it returns true.
template <class Visit>
bool forEachClass(const std::type_info& type, Visit&& visit) {
    if (type == typeid(engine::Component)) return false;
    if (visit(type)) return true;
    if (auto* single = dynamic_cast<const abi::__si_class_type_info*>(&type))
        return forEachClass(*single->__base_type, visit);
    if (auto* multiple = dynamic_cast<const abi::__vmi_class_type_info*>(&type))
        for (unsigned i = 0; i < multiple->__base_count; ++i)
            if (forEachClass(*multiple->__base_info[i].__base_type, visit)) return true;
    return false;
}

bool isA(const engine::Component& c, const std::string& type) {
    return forEachClass(typeid(c), [&](const std::type_info& t) { return shortName(t) == type; });
}

// The engine's component classes, known by name even in a scene that has none of them.
constexpr std::string_view kEngineComponents[] = {
    "Animator",
    "AudioSource",
    "BoxCollider",
    "Button",
    "Camera",
    "Canvas",
    "CapsuleCollider",
    "ClipPlayer",
    "Collider",
    "Image",
    "Joystick",
    "Light",
    "MeshRenderer",
    "MinimapMarker",
    "NavAgent",
    "ParticleBurst",
    "PathFollower",
    "Rigidbody",
    "ScrollBar",
    "Slider",
    "SphereCollider",
    "TerrainCollider",
    "Text",
    "ThirdPersonCamera",
    "ThirdPersonController",
    "TouchButton",
    "TouchDragArea",
    "UiRect",
    "WaypointPath",
};

// Is `type` the name of a component class: one of the engine's, one with bindable operations, or
// the class (or a base) of a component somewhere in the world?
bool knownType(const engine::World& world, const std::string& type) {
    for (std::string_view name : kEngineComponents)
        if (name == type) return true;
    for (const engine::Operation& op : engine::OperationRegistry::all())
        if (op.type == type) return true;
    bool found = false;
    auto search = [&](auto&& self, const engine::Object& o) -> void {
        for (const auto& c : o.components())
            if (!found && isA(*c, type)) found = true;
        for (const engine::Object* child : o.children())
            if (!found) self(self, *child);
    };
    for (auto slot : {engine::World::kRunning, engine::World::kPersistent})
        for (const engine::Object* root : world.roots(slot))
            if (!found) search(search, *root);
    return found;
}

}  // namespace

engine::Component* componentNamed(const engine::World& world, const engine::Object& object,
                                  const std::string& path, const std::string& type, std::string& why) {
    for (const auto& c : object.components())
        if (!c->destroyed() && isA(*c, type)) return c.get();
    why = knownType(world, type)
              ? path + " has no " + type
              : "no component type is called " + type + " (looking for it on " + path + ")";
    return nullptr;
}

}  // namespace app
