/*
 * Finds an operation by its full name and runs it on a component of an object. The lookup result
 * is passed back in by the caller, and a null one means no call.
 */
#include "engine/animation/animation_event.h"

#include "engine/core/object.h"
#include "engine/core/operation_registry.h"

namespace engine {

const Operation* findEventOperation(std::string_view fullName) {
    return OperationRegistry::find(fullName);
}

bool callEventOperation(Object& object, const Operation* op, std::string_view fullName) {
    if (!op) return false;
    // Index loop: the call may add components to the object.
    const auto& components = object.components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        // The first live match takes the call; later matching components are not called.
        if (c && !c->destroyed() && op->matches(*c)) {
            OperationRegistry::call(*op, *c);
            return true;
        }
    }
    return false;
}

}  // namespace engine
