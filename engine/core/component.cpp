/*
 * Turns a component's timer and sequence requests into calls on the current engine's TimerQueue.
 * Operation names are first looked up in OperationRegistry, and the function found there, paired
 * with the component, identifies a delayed call when it is cancelled or queried later. With no
 * current engine, requests are dropped and isInvoking answers false. The awaiters at the end pass
 * a suspended coroutine's handle to the same queue.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/operation_registry.h"

namespace engine {

namespace {
// Null tells the caller to schedule nothing: the name is unknown for this component, or its
// operation has no plain function. Both cases are logged here, so callers need no message of their
// own.
OperationFn resolve(const Component& c, std::string_view operation) {
    const Operation* op = OperationRegistry::find(c, operation);
    if (!op) {
        Log::error("no operation \"", operation, "\" is registered for the component on ", c.object().path());
        return nullptr;
    }
    if (!op->fn)
        Log::error("\"", operation, "\" is made for a number and cannot be a delayed call (",
                   c.object().path(), ")");
    return op->fn;
}
}  // namespace

// Only destroyed_ refuses the call; a disabled component may still schedule.
void Component::invoke(std::string_view operation, float delay) {
    Engine* e = Engine::current();
    if (!e || destroyed_) return;
    if (OperationFn fn = resolve(*this, operation)) e->timers().scheduleCall(*this, fn, delay);
}

void Component::invokeRepeating(std::string_view operation, float first, float period) {
    Engine* e = Engine::current();
    if (!e || destroyed_) return;
    if (OperationFn fn = resolve(*this, operation)) e->timers().scheduleCall(*this, fn, first, period);
}

void Component::cancelInvoke(std::string_view operation) {
    Engine* e = Engine::current();
    if (!e) return;
    if (const Operation* op = OperationRegistry::find(*this, operation)) e->timers().cancel(*this, op->fn);
}

void Component::cancelInvoke() {
    Engine* e = Engine::current();
    if (!e) return;
    // Only the delayed calls: the sequences keep running.
    TimerQueue& q = e->timers();
    // The queue cancels by function, so this walks the whole registry and cancels each operation
    // that matches this component.
    for (const Operation& op : OperationRegistry::all())
        if (op.fn && op.matches(*this)) q.cancel(*this, op.fn);
}

bool Component::isInvoking(std::string_view operation) const {
    Engine* e = Engine::current();
    if (!e) return false;
    const Operation* op = OperationRegistry::find(*this, operation);
    return op && e->timers().isScheduled(*this, op->fn);
}

void Component::startSequence(Sequence sequence) {
    Engine* e = Engine::current();
    // A sequence needs a live owner; otherwise it is dropped unrun.
    if (!e || destroyed_ || !object_->activeInHierarchy()) return;
    // release() gives the coroutine up to the queue, so the parameter's destructor no longer deals
    // with it.
    e->timers().startSequence(*this, sequence.release());
}

void Component::stopAllSequences() {
    if (Engine* e = Engine::current()) e->timers().stopSequences(*this);
}

// ---------------------------------------------------------------- sequence awaiters

void WaitSeconds::await_suspend(Sequence::Handle h) const {
    if (Engine* e = Engine::current()) e->timers().waitSeconds(h, seconds);
}
void WaitEndOfFrame::await_suspend(Sequence::Handle h) const {
    if (Engine* e = Engine::current()) e->timers().waitEndOfFrame(h);
}
void WaitNextFrame::await_suspend(Sequence::Handle h) const {
    if (Engine* e = Engine::current()) e->timers().waitNextFrame(h);
}

}  // namespace engine
