// Play scripts name components by their class name, as the game's code spells it ("Camera",
// "Canvas", "Animator", "Button", "SU_CameraFollow"), without its namespace. A name matches a
// component whose class, or one of whose base classes, has that name, so "Button" also finds the
// on-screen touch buttons.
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
