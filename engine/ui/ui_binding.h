// UiBinding: one operation a UI control calls, "Type.operation" on a component of a target object.
//
// The scene author wires bindings; the operation is looked up in the operation registry when the
// control fires, and runs on the first component of the target that has it (enabled or not). A
// target that is gone leaves the binding without effect; an unknown operation is logged.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Object;

struct UiBinding {
    ObjectRef target;
    std::string operation;  // "PlayScreen.play"
};

// Calls every binding in order; `source` names the control in log lines. An operation may change
// the list while it runs; each binding is read just before it is called.
void invokeBindings(const std::vector<UiBinding>& bindings, const Object& source);

}  // namespace engine
