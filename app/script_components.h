// Play scripts name components by their class name, as the game's code spells it ("Camera",
// "Canvas", "Animator", "Button", "SU_CameraFollow"), without its namespace. A name matches a
// component of that class; the engine's classes and those with bindable operations also match the
// classes built on them ("Button" finds the on-screen touch buttons too).
#pragma once

#include <string>

namespace engine {
class Component;
class Object;
class World;
}  // namespace engine

namespace app {

// The first component of the type named `type` on `object`. Null with the reason in `why` when the
// object has none ("/Player has no Camera") or when no component type has that name.
engine::Component* componentNamed(const engine::World& world, const engine::Object& object,
                                  const std::string& path, const std::string& type, std::string& why);

}  // namespace app
