/*
 * Finds a component on an object by the class name a script wrote. componentNamed builds a
 * TypeTest, which settles once how that name is judged: by the engine table, else by a registered
 * operation, else by comparing demangled class names. The same test then runs over the object's
 * components and, only when none fits, over the whole world, to tell a missing component from a
 * name nothing bears. Demangled names are kept for the life of the process, one per class.
 */
#include "app/script_components.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/operation_registry.h"
#include "engine/core/world.h"
#include "engine/kits/character/third_person_camera.h"
#include "engine/kits/character/third_person_controller.h"
#include "engine/kits/minimap/minimap_marker.h"
#include "engine/kits/path_follower/path_follower.h"
#include "engine/kits/path_follower/waypoint_path.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/scroll_bar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_button.h"
#include "engine/ui/touch_drag_area.h"
#include "engine/ui/ui_rect.h"

namespace app {

namespace {

// The pointer form of dynamic_cast gives null on a mismatch instead of throwing. Each
// instantiation is a plain function, so its address can stand in the constexpr table below.
template <class T>
bool is(const engine::Component& c) {
    return dynamic_cast<const T*>(&c) != nullptr;
}

// The engine's component classes: known by name in any scene, and matched with the classes built
// on them ("Button" finds the touch buttons, "Collider" every collider).
struct EngineType {
    std::string_view name;
    bool (*matches)(const engine::Component&);
};
// The names are distinct, so the order of the rows does not matter. A class without a row or an
// operation is still found, but by its exact name only, not through the classes built on it.
constexpr EngineType kEngineTypes[] = {
    {"Animator", is<engine::Animator>},
    {"AudioSource", is<engine::AudioSource>},
    {"BoxCollider", is<engine::BoxCollider>},
    {"Button", is<engine::Button>},
    {"Camera", is<engine::Camera>},
    {"Canvas", is<engine::Canvas>},
    {"CapsuleCollider", is<engine::CapsuleCollider>},
    {"ClipPlayer", is<engine::ClipPlayer>},
    {"Collider", is<engine::Collider>},
    {"Image", is<engine::Image>},
    {"Joystick", is<engine::Joystick>},
    {"Light", is<engine::Light>},
    {"MeshRenderer", is<engine::MeshRenderer>},
    {"MinimapMarker", is<engine::MinimapMarker>},
    {"NavAgent", is<engine::NavAgent>},
    {"ParticleBurst", is<engine::ParticleBurst>},
    {"PathFollower", is<engine::PathFollower>},
    {"Rigidbody", is<engine::Rigidbody>},
    {"ScrollBar", is<engine::ScrollBar>},
    {"Slider", is<engine::Slider>},
    {"SphereCollider", is<engine::SphereCollider>},
    {"TerrainCollider", is<engine::TerrainCollider>},
    {"Text", is<engine::Text>},
    {"ThirdPersonCamera", is<engine::ThirdPersonCamera>},
    {"ThirdPersonController", is<engine::ThirdPersonController>},
    {"TouchButton", is<engine::TouchButton>},
    {"TouchDragArea", is<engine::TouchDragArea>},
    {"UiRect", is<engine::UiRect>},
    {"WaypointPath", is<engine::WaypointPath>},
};

// The class name of `c` without its namespace: a game component's "SU_CameraFollow".
const std::string& className(const engine::Component& c) {
    // Callers get a reference into this map. That holds because an unordered_map keeps its
    // elements in place when it grows, and entries are never erased.
    static std::unordered_map<std::type_index, std::string> names;
    // On a reference to a polymorphic object typeid gives the class it was created as, not
    // Component.
    const std::type_info& type = typeid(c);
    auto [it, added] = names.try_emplace(std::type_index(type));
    if (added) {
        int status = 0;
        // Given no buffer, the demangler allocates one with malloc, so it is released with free
        // after the text is copied. If it fails, the raw type name is used instead.
        char* full = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        std::string name = status == 0 && full ? full : type.name();
        std::free(full);
        // Cuts after the last "::": in "game::SU_CameraFollow" it is found at 4, so 6 characters
        // go and "SU_CameraFollow" stays.
        if (size_t colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
        it->second = std::move(name);
    }
    return it->second;
}

// What decides whether a component is of the type named `type`, and whether that name is known at
// all: an engine class, a class with bindable operations (and the classes built on it), or else a
// class of that very name.
struct TypeTest {
    // Only a reference, so the string handed to the constructor must outlive the test.
    const std::string& type;
    bool (*engineMatch)(const engine::Component&) = nullptr;
    const engine::Operation* operation = nullptr;

    explicit TypeTest(const std::string& name) : type(name) {
        for (const EngineType& t : kEngineTypes)
            if (t.name == type) engineMatch = t.matches;
        // Operations are looked at only when the engine table lacks the name, so an engine class
        // keeps its own test.
        if (!engineMatch)
            for (const engine::Operation& op : engine::OperationRegistry::all())
                if (op.type == type) {
                    operation = &op;
                    break;
                }
    }
    // False does not mean the name is wrong: a class with neither may still sit in the scene,
    // which is why componentNamed also asks inWorld.
    bool known() const { return engineMatch || operation; }
    bool matches(const engine::Component& c) const {
        if (engineMatch) return engineMatch(c);
        if (operation) return operation->matches(c);
        return className(c) == type;
    }
};

// Does a component of a class called `type` exist anywhere in the world?
bool inWorld(const engine::World& world, const TypeTest& test) {
    // Depth first, an object before its children. A lambda cannot name itself, so it receives
    // itself as `self` to recurse.
    auto search = [&](auto&& self, const engine::Object& o) -> bool {
        for (const auto& c : o.components())
            if (test.matches(*c)) return true;
        for (const engine::Object* child : o.children())
            if (self(self, *child)) return true;
        return false;
    };
    for (auto slot : {engine::World::kRunning, engine::World::kPersistent})
        for (const engine::Object* root : world.roots(slot))
            if (search(search, *root)) return true;
    return false;
}

}  // namespace

engine::Component* componentNamed(const engine::World& world, const engine::Object& object,
                                  const std::string& path, const std::string& type, std::string& why) {
    const TypeTest test(type);
    // With several matches the first in the object's order wins; destroyed components are passed
    // over.
    for (const auto& c : object.components())
        if (!c->destroyed() && test.matches(*c)) return c.get();
    // known() is asked first because it spares the walk through the world. A mistyped "Camra" on
    // /Player gives "no component type is called Camra (looking for it on /Player)".
    why = test.known() || inWorld(world, test)
              ? path + " has no " + type
              : "no component type is called " + type + " (looking for it on " + path + ")";
    return nullptr;
}

}  // namespace app
