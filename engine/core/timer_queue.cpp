/*
 * Runs delayed and repeating calls, delayed destroys and coroutine sequences against the frame
 * clock. Timers live in reusable slots, and a binary heap of slot indices gives the next one due,
 * while calls and sequences are also chained to their owning component so they can be cancelled
 * with it. A sequence waits either through a timer or by parking in a list, and both ways lead
 * back to resume(). runDue() fires what is due and then the next-frame waits; runEndOfFrame()
 * resumes the end-of-frame ones. Callbacks may schedule or cancel freely, so slot references must
 * not be used after one runs.
 */
#include "engine/core/timer_queue.h"

#include <cmath>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/state_hash.h"

namespace engine {

TimerQueue::~TimerQueue() {
    clear();
}

// Owners go in by serial number, not by address, so the hash can match between processes. Slots
// are walked by index, so the same timers held in different slots give a different hash.
void TimerQueue::checksum(StateHash& hash) const {
    hash.add(now_);
    hash.add(order_);
    for (const Timer& t : timers_) {
        if (!t.live) continue;
        hash.add(t.due);
        hash.add(t.order);
        hash.add(static_cast<uint32_t>(t.kind));
        hash.add(t.period);
        hash.add(t.owner ? t.owner->object().serial() : uint64_t{0});
        hash.add(static_cast<int32_t>(t.sequence));
    }
    for (const SequenceRecord& r : sequences_) {
        if (!r.live) continue;
        hash.add(r.owner ? r.owner->object().serial() : uint64_t{0});
        hash.add(r.running);
        hash.add(r.stopRequested);
        hash.add(static_cast<int32_t>(r.timer));
    }
    hash.add(static_cast<uint64_t>(endOfFrame_.size()));
    hash.add(static_cast<uint64_t>(nextFrame_.size()));
}

// ---------------------------------------------------------------- heap

bool TimerQueue::before(const HeapEntry& x, const HeapEntry& y) {
    // Equal due times fall back to the order number, which keeps the firing order the same on
    // every run.
    return x.due < y.due || (x.due == y.due && x.order < y.order);
}

// Every entry moved here or in siftDown() must have its timer's heapPos updated, since
// removeFromHeap() relies on it to find an entry without searching.
void TimerQueue::siftUp(size_t i) {
    const HeapEntry e = heap_[i];
    while (i > 0) {
        size_t parent = (i - 1) / 2;
        if (!before(e, heap_[parent])) break;
        heap_[i] = heap_[parent];
        timers_[static_cast<size_t>(heap_[i].timer)].heapPos = static_cast<int32_t>(i);
        i = parent;
    }
    heap_[i] = e;
    timers_[static_cast<size_t>(e.timer)].heapPos = static_cast<int32_t>(i);
}

void TimerQueue::siftDown(size_t i) {
    const HeapEntry e = heap_[i];
    size_t n = heap_.size();
    for (;;) {
        size_t l = 2 * i + 1;
        if (l >= n) break;
        size_t best = (l + 1 < n && before(heap_[l + 1], heap_[l])) ? l + 1 : l;
        if (!before(heap_[best], e)) break;
        heap_[i] = heap_[best];
        timers_[static_cast<size_t>(heap_[i].timer)].heapPos = static_cast<int32_t>(i);
        i = best;
    }
    heap_[i] = e;
    timers_[static_cast<size_t>(e.timer)].heapPos = static_cast<int32_t>(i);
}

void TimerQueue::push(int32_t t) {
    const Timer& timer = timers_[static_cast<size_t>(t)];
    heap_.push_back({timer.due, timer.order, t});
    siftUp(heap_.size() - 1);
}

void TimerQueue::removeFromHeap(int32_t t) {
    Timer& timer = timers_[static_cast<size_t>(t)];
    // A timer already out of the heap, such as a deferred one, has position -1, so freeing it is
    // harmless.
    if (timer.heapPos < 0) return;
    size_t i = static_cast<size_t>(timer.heapPos);
    timer.heapPos = -1;
    const HeapEntry last = heap_.back();
    heap_.pop_back();
    if (i == heap_.size()) return;
    heap_[i] = last;
    timers_[static_cast<size_t>(last.timer)].heapPos = static_cast<int32_t>(i);
    // The last entry, moved into the gap, may belong lower or higher than the removed one, so both
    // directions are tried. Its position is read again for the second, as siftDown() may have
    // moved it.
    siftDown(i);
    siftUp(static_cast<size_t>(timers_[static_cast<size_t>(last.timer)].heapPos));
}

// ---------------------------------------------------------------- timer slots

int32_t TimerQueue::allocTimer() {
    int32_t t;
    if (!freeTimers_.empty()) {
        t = freeTimers_.back();
        freeTimers_.pop_back();
    } else {
        t = static_cast<int32_t>(timers_.size());
        timers_.emplace_back();
    }
    // A reused slot still holds its last user's values. Growing timers_ can also move every timer,
    // so callers take their reference after this returns.
    timers_[static_cast<size_t>(t)] = Timer{};
    timers_[static_cast<size_t>(t)].live = true;
    return t;
}

// Expects a live timer: freeing one twice would put its slot on the free list twice and hand it to
// two users.
void TimerQueue::freeTimer(int32_t t) {
    removeFromHeap(t);
    unlinkOwner(t);
    timers_[static_cast<size_t>(t)].live = false;
    freeTimers_.push_back(t);
}

// The owner's list is linked by slot index, not by pointer, so it survives timers_ growing. Timers
// without an owner stay out of it.
void TimerQueue::linkOwner(int32_t t) {
    Timer& timer = timers_[static_cast<size_t>(t)];
    if (!timer.owner) return;
    timer.prev = -1;
    timer.next = timer.owner->firstTimer_;
    if (timer.next >= 0) timers_[static_cast<size_t>(timer.next)].prev = t;
    timer.owner->firstTimer_ = t;
}

void TimerQueue::unlinkOwner(int32_t t) {
    Timer& timer = timers_[static_cast<size_t>(t)];
    if (!timer.owner) return;
    if (timer.prev >= 0)
        timers_[static_cast<size_t>(timer.prev)].next = timer.next;
    else
        timer.owner->firstTimer_ = timer.next;
    if (timer.next >= 0) timers_[static_cast<size_t>(timer.next)].prev = timer.prev;
    timer.prev = timer.next = -1;
    timer.owner = nullptr;
}

// ---------------------------------------------------------------- calls

void TimerQueue::scheduleCall(Component& owner, OperationFn fn, float delay, float period) {
    if (!fn) return;
    int32_t t = allocTimer();
    Timer& timer = timers_[static_cast<size_t>(t)];
    timer.kind = Kind::Call;
    timer.owner = &owner;
    timer.fn = fn;
    timer.period = period;
    timer.due = now_ + (delay > 0.f ? delay : 0.f);
    timer.order = order_++;
    // A repeating timer gets a new order each time it is re-armed, but scheduled keeps the first
    // one. runDue() uses it to tell timers made during the run from older ones that are due again.
    timer.scheduled = timer.order;
    linkOwner(t);
    push(t);
}

int TimerQueue::cancel(Component& owner, OperationFn fn) {
    int count = 0;
    for (int32_t t = owner.firstTimer_; t >= 0;) {
        // Read before freeTimer(), which resets the links to -1 and would end the walk early.
        int32_t next = timers_[static_cast<size_t>(t)].next;
        if (timers_[static_cast<size_t>(t)].fn == fn) {
            freeTimer(t);
            ++count;
        }
        t = next;
    }
    return count;
}

bool TimerQueue::isScheduled(const Component& owner, OperationFn fn) const {
    for (int32_t t = owner.firstTimer_; t >= 0; t = timers_[static_cast<size_t>(t)].next)
        if (timers_[static_cast<size_t>(t)].fn == fn) return true;
    return false;
}

void TimerQueue::cancelAll(Component& owner) {
    while (owner.firstTimer_ >= 0)
        freeTimer(owner.firstTimer_);
    // Sequence wait timers have no owner and so are not in the list emptied above; they are freed
    // with their sequences.
    stopSequences(owner);
}

void TimerQueue::scheduleDestroy(HandleId target, bool isComponent, float delay) {
    int32_t t = allocTimer();
    Timer& timer = timers_[static_cast<size_t>(t)];
    timer.kind = isComponent ? Kind::DestroyComponent : Kind::DestroyObject;
    // Holding a handle and no owner, this timer is out of reach of cancel() and cancelAll().
    timer.target = target;
    timer.due = now_ + (delay > 0.f ? delay : 0.f);
    timer.order = order_++;
    timer.scheduled = timer.order;
    push(t);
}

// ---------------------------------------------------------------- sequences

void TimerQueue::startSequence(Component& owner, Sequence::Handle h) {
    if (!h) return;
    int32_t s;
    if (!freeSequences_.empty()) {
        s = freeSequences_.back();
        freeSequences_.pop_back();
    } else {
        s = static_cast<int32_t>(sequences_.size());
        sequences_.emplace_back();
    }
    SequenceRecord& rec = sequences_[static_cast<size_t>(s)];
    // The generation is carried over the reset below, so entries parked by an earlier sequence in
    // this slot cannot match the new one.
    uint32_t generation = rec.generation + 1;
    rec = SequenceRecord{};
    rec.generation = generation;
    rec.handle = h;
    rec.owner = &owner;
    rec.live = true;
    // Must be set before resume(), because the waits find their record through the promise's slot.
    h.promise().slot = s;
    rec.next = owner.firstSequence_;
    if (rec.next >= 0) sequences_[static_cast<size_t>(rec.next)].prev = s;
    owner.firstSequence_ = s;
    resume(s);  // runs up to its first wait
}

void TimerQueue::resume(int32_t s) {
    SequenceRecord& rec = sequences_[static_cast<size_t>(s)];
    // While this is set, destroySequence() only notes the request, since a coroutine cannot be
    // destroyed while it is executing.
    rec.running = true;
    rec.handle.resume();
    SequenceRecord& after = sequences_[static_cast<size_t>(s)];  // the vector may have grown
    after.running = false;
    if (after.stopRequested || after.handle.done()) destroySequence(s);
}

void TimerQueue::destroySequence(int32_t s) {
    SequenceRecord& rec = sequences_[static_cast<size_t>(s)];
    if (!rec.live) return;
    if (rec.running) {
        rec.stopRequested = true;  // destroyed once it suspends
        return;
    }
    if (rec.timer >= 0) {
        Timer& t = timers_[static_cast<size_t>(rec.timer)];
        // The timer's slot may have been reused, so it is freed only if it still belongs to this
        // sequence.
        if (t.live && t.kind == Kind::Resume && t.sequence == s) freeTimer(rec.timer);
        rec.timer = -1;
    }
    if (rec.owner) {
        if (rec.prev >= 0)
            sequences_[static_cast<size_t>(rec.prev)].next = rec.next;
        else
            rec.owner->firstSequence_ = rec.next;
        if (rec.next >= 0) sequences_[static_cast<size_t>(rec.next)].prev = rec.prev;
    }
    // The frame is destroyed last, from a copy of the handle: destructors of the coroutine's
    // locals run then, and the record must already be unlinked and free.
    Sequence::Handle h = rec.handle;
    rec.handle = {};
    rec.owner = nullptr;
    rec.live = false;
    rec.generation++;  // parked end-of-frame entries no longer match
    freeSequences_.push_back(s);
    if (h) h.destroy();
}

void TimerQueue::stopSequences(Component& owner) {
    for (int32_t s = owner.firstSequence_; s >= 0;) {
        int32_t next = sequences_[static_cast<size_t>(s)].next;
        destroySequence(s);
        s = next;
    }
}

void TimerQueue::waitSeconds(Sequence::Handle h, float seconds) {
    int32_t s = h.promise().slot;
    if (s < 0) return;
    SequenceRecord& rec = sequences_[static_cast<size_t>(s)];
    int32_t t = allocTimer();
    Timer& timer = timers_[static_cast<size_t>(t)];
    timer.kind = Kind::Resume;
    timer.sequence = s;
    timer.owner = nullptr;
    timer.due = now_ + (seconds > 0.f ? seconds : 0.f);
    timer.order = order_++;
    timer.scheduled = timer.order;
    rec.timer = t;
    push(t);
}

void TimerQueue::park(std::vector<Parked>& list, Sequence::Handle h) {
    int32_t s = h.promise().slot;
    if (s < 0) return;
    list.push_back({s, sequences_[static_cast<size_t>(s)].generation});
}

void TimerQueue::waitEndOfFrame(Sequence::Handle h) {
    park(endOfFrame_, h);
}
void TimerQueue::waitNextFrame(Sequence::Handle h) {
    park(nextFrame_, h);
}

void TimerQueue::runParked(std::vector<Parked>& list, std::vector<Parked>& scratch) {
    scratch.clear();
    // The two lists trade storage, so their capacity is kept from frame to frame.
    scratch.swap(list);  // what parks while these run waits for the next round
    for (const Parked& p : scratch) {
        SequenceRecord& rec = sequences_[static_cast<size_t>(p.sequence)];
        if (rec.live && rec.generation == p.generation) resume(p.sequence);
    }
    scratch.clear();
}

// ---------------------------------------------------------------- running

void TimerQueue::runDue(double frameNow, double* clock) {
    now_ = frameNow;
    ++runs_;
    uint64_t limit = order_;  // timers scheduled from here on wait for the next frame
    while (!heap_.empty()) {
        int32_t t = heap_.front().timer;
        Timer& timer = timers_[static_cast<size_t>(t)];
        if (timer.due > frameNow) break;
        // Without this, a call that schedules itself with no delay would keep this loop going
        // forever.
        if (timer.scheduled >= limit) {
            removeFromHeap(t);
            deferred_.push_back({t, timer.order});
            continue;
        }
        switch (timer.kind) {
            case Kind::Call: {
                Component* owner = timer.owner;
                OperationFn fn = timer.fn;
                if (timer.period < 0.f) {
                    // Freed before the call, so the function can schedule again and may be given
                    // this same slot; owner and fn were copied for that reason.
                    freeTimer(t);
                    (owner->*fn)();
                    break;
                }
                // A repeating call runs at the time it was due and is re-armed before it runs, so
                // it may cancel itself. Periods shorter than the frame fire again in this run.
                const double due = timer.due;
                // The burst count starts afresh in each run, which limits the calls of one frame
                // and not of the timer's whole life.
                if (timer.burstRun != runs_) {
                    timer.burstRun = runs_;
                    timer.burst = 0;
                }
                ++timer.burst;
                removeFromHeap(t);
                // The new number puts this timer behind others due at the same time, and lets the
                // deferred list recognise this arming.
                timer.order = order_++;
                if (timer.period == 0.f) {
                    deferred_.push_back({t, timer.order});  // once a frame
                } else {
                    timer.due += timer.period;
                    if (timer.due <= frameNow && timer.burst >= kMaxRepeatsPerFrame) {
                        // Skips the periods still owed, landing on the first due time after this
                        // frame. With frameNow 10, due 9.75 and period 0.1, floor(2.5) + 1 gives
                        // 3, so due becomes 10.05.
                        const double owed = std::floor((frameNow - timer.due) / timer.period) + 1.0;
                        timer.due += owed * timer.period;
                    }
                    push(t);
                }
                // During the call both clocks show the due time, so a delay scheduled inside it
                // counts from there and not from the frame's end.
                now_ = due;
                if (clock) *clock = due;
                (owner->*fn)();
                now_ = frameNow;
                if (clock) *clock = frameNow;
                break;
            }
            case Kind::Resume: {
                int32_t s = timer.sequence;
                freeTimer(t);
                SequenceRecord& rec = sequences_[static_cast<size_t>(s)];
                // Resumes only if the sequence is still waiting on this very timer, so a stopped
                // or reused record is left alone.
                if (rec.live && rec.timer == t) {
                    rec.timer = -1;
                    resume(s);
                }
                break;
            }
            case Kind::DestroyObject:
            case Kind::DestroyComponent: {
                HandleId target = timer.target;
                bool isComponent = timer.kind == Kind::DestroyComponent;
                freeTimer(t);
                if (Engine* e = Engine::current()) {
                    if (isComponent)
                        e->world().destroy(componentSlots().get(target));
                    else
                        e->world().destroy(objectSlots().get(target));
                }
                break;
            }
        }
    }
    // Pushed back only after the loop, which would otherwise meet them again while still due. A
    // timer cancelled meanwhile is not live, and a reused slot has another order number.
    for (const Deferred& d : deferred_) {
        const Timer& timer = timers_[static_cast<size_t>(d.timer)];
        if (timer.live && timer.order == d.order && timer.heapPos < 0) push(d.timer);
    }
    deferred_.clear();
    runParked(nextFrame_, nextFrameScratch_);
}

void TimerQueue::runEndOfFrame() {
    runParked(endOfFrame_, endOfFrameScratch_);
}

void TimerQueue::clear() {
    for (size_t s = 0; s < sequences_.size(); ++s)
        if (sequences_[s].live) {
            // Clears the flag so that destroySequence() destroys the sequence now instead of
            // waiting for it to suspend.
            sequences_[s].running = false;
            destroySequence(static_cast<int32_t>(s));
        }
    // Sequences went first and took their wait timers with them, which leaves the calls and
    // delayed destroys.
    for (size_t t = 0; t < timers_.size(); ++t)
        if (timers_[t].live) freeTimer(static_cast<int32_t>(t));
    heap_.clear();
    endOfFrame_.clear();
    nextFrame_.clear();
}

}  // namespace engine
