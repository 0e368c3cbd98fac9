// Calling animation events: an event names an operation "Type.operation", which runs on the first
// live component of the animated object that is of that type.
#pragma once

#include <string_view>

namespace engine {

class Object;
struct Operation;

// Looks the operation up (null when nothing is registered under that name).
const Operation* findEventOperation(std::string_view fullName);
// Calls `op` on the first component of `object` it applies to. Returns false (and logs a warning
// naming the event) when the operation is unknown or the object has no such component.
bool callEventOperation(Object& object, const Operation* op, std::string_view fullName);

}  // namespace engine
