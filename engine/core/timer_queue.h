// TimerQueue: delayed calls, repeating calls, delayed destroys and waiting timed sequences, all on
// scaled time.
//
// Timers sit in an indexed binary heap ordered by due time and then by scheduling order, so
// schedule and cancel are O(log n) and a frame with nothing due costs one comparison. Each timer is
// also linked into its owner component's list, so destroying the owner cancels its timers at once.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/sequence.h"

namespace engine {

class Component;
class StateHash;
// A component operation taking no arguments, as a member of the base class.
using OperationFn = void (Component::*)();

class TimerQueue {
  public:
    TimerQueue() = default;
    ~TimerQueue();
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    // Calls (owner.*fn)() after `delay` seconds, then every `period` seconds when period >= 0 (a
    // period of 0 repeats once a frame). A period shorter than the frame fires as many times as it
    // fits into the scaled time that passed, in due order, at most kMaxRepeatsPerFrame times.
    void scheduleCall(Component& owner, OperationFn fn, float delay, float period = -1.f);
    // A hitch longer than this many periods drops the calls it owes beyond them.
    static constexpr int kMaxRepeatsPerFrame = 64;
    // Cancels the owner's pending calls of fn; returns how many were cancelled.
    int cancel(Component& owner, OperationFn fn);
    bool isScheduled(const Component& owner, OperationFn fn) const;
    // Cancels every call and stops every sequence of the owner.
    void cancelAll(Component& owner);

    void scheduleDestroy(HandleId objectOrComponent, bool isComponent, float delay);

    void startSequence(Component& owner, Sequence::Handle h);
    void stopSequences(Component& owner);
    void waitSeconds(Sequence::Handle h, float seconds);
    void waitEndOfFrame(Sequence::Handle h);
    void waitNextFrame(Sequence::Handle h);

    // Runs everything due at scaled time `now` that was scheduled before this call began. While a
    // repeating call runs, now() (and `*clock`, the engine's scaled time, when given) read the time
    // it was due, so what it schedules and what it reads of the time are as if it had run on time.
    void runDue(double now, double* clock = nullptr);
    void runEndOfFrame();
    // Destroys every timer and sequence (engine shutdown).
    void clear();

    double now() const { return now_; }
    // Adds every pending timer (due time, kind, period, its owner's object) and waiting sequence to
    // the world checksum, in slot order.
    void checksum(StateHash& hash) const;
    size_t pendingCount() const { return heap_.size(); }
    size_t sequenceCount() const { return sequences_.size() - freeSequences_.size(); }

  private:
    enum class Kind : uint8_t { Call, Resume, DestroyObject, DestroyComponent };
    struct Timer {
        double due = 0;
        uint64_t order = 0;
        Kind kind = Kind::Call;
        Component* owner = nullptr;
        OperationFn fn = nullptr;
        float period = -1.f;
        // The order it was scheduled with: what was scheduled during a run waits for the next one,
        // but a repeating call's re-arm keeps its first order here, so it may fire again at once.
        uint64_t scheduled = 0;
        uint64_t burstRun = 0;  // the run its burst count belongs to
        int32_t burst = 0;      // fires in that run
        int32_t sequence = -1;
        HandleId target{};
        int32_t heapPos = -1;
        int32_t prev = -1, next = -1;  // owner's list
        bool live = false;
    };
    struct SequenceRecord {
        Sequence::Handle handle{};
        Component* owner = nullptr;
        int32_t prev = -1, next = -1;
        int32_t timer = -1;  // the wait it is parked on, if a timed wait
        bool running = false;
        bool stopRequested = false;
        bool live = false;
        uint32_t generation = 0;
    };
    struct Parked {
        int32_t sequence;
        uint32_t generation;
    };

    int32_t allocTimer();
    void freeTimer(int32_t t);
    void push(int32_t t);
    void removeFromHeap(int32_t t);
    void siftUp(size_t i);
    void siftDown(size_t i);
    // A heap entry carries its timer's due time and order (fixed while it is in the heap), so
    // keeping the heap in order reads only the heap.
    struct HeapEntry {
        double due;
        uint64_t order;
        int32_t timer;
    };
    static bool before(const HeapEntry& x, const HeapEntry& y);
    void linkOwner(int32_t t);
    void unlinkOwner(int32_t t);
    void resume(int32_t s);
    void destroySequence(int32_t s);
    void park(std::vector<Parked>& list, Sequence::Handle h);
    void runParked(std::vector<Parked>& list, std::vector<Parked>& scratch);

    std::vector<Timer> timers_;
    std::vector<int32_t> freeTimers_;
    std::vector<HeapEntry> heap_;
    struct Deferred {
        int32_t timer;
        uint64_t order;
    };
    std::vector<Deferred> deferred_;
    std::vector<SequenceRecord> sequences_;
    std::vector<int32_t> freeSequences_;
    std::vector<Parked> endOfFrame_, endOfFrameScratch_;
    std::vector<Parked> nextFrame_, nextFrameScratch_;
    uint64_t order_ = 0;
    uint64_t runs_ = 0;
    double now_ = 0;
};

}  // namespace engine
