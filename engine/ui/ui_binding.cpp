/*
 * Runs a control's bindings in order; one that cannot run is skipped, with a log line unless its
 * target is gone, and the rest still run.
 */
#include "engine/ui/ui_binding.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/operation_registry.h"

namespace engine {

void invokeBindings(const std::vector<UiBinding>& bindings, const Object& source) {
    // The size is read again on each pass, so the loop follows a list that an operation grows or
    // shrinks.
    for (size_t i = 0; i < bindings.size(); ++i) {
        const UiBinding b = bindings[i];
        Object* target = b.target.get();
        // A target waiting to be destroyed counts as gone already.
        if (!target || target->destroyQueued()) continue;
        const Operation* op = OperationRegistry::find(b.operation);
        if (!op) {
            Log::warning("UI: ", source.path(), " is bound to \"", b.operation,
                         "\", which is not a registered operation");
            continue;
        }
        Component* found = nullptr;
        for (const auto& c : target->components())
            if (!c->destroyed() && op->matches(*c)) {
                found = c.get();
                break;
            }
        if (!found) {
            Log::warning("UI: ", source.path(), " calls \"", b.operation, "\" but ", target->path(),
                         " has no ", op->type);
            continue;
        }
        OperationRegistry::call(*op, *found);
    }
}

}  // namespace engine
