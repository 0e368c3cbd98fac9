// ContactEvents: the trigger and collision events of the physics world. The pairs a step finds are
// compared with those of the step before (sorted by their slots' key) to tell enter from stay and
// exit; the events are queued during the step and delivered after it, never from inside the solver.
// A collider leaving ends its pairs at once, with its exits. Internal to the physics module;
// PhysicsWorld documents who hears what.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/world_shape.h"

namespace engine::physics {

// Whether a pair reports overlaps (at least one side is a trigger) or is a solid contact.
enum PairKind : uint8_t { kTrigger = 1, kSolid = 2 };

inline uint64_t pairKey(uint32_t a, uint32_t b) {
    return (static_cast<uint64_t>(a) << 32) | b;
}

// Two colliders found overlapping or touching in a step, by slot (lower first), kept until the next
// step.
struct ContactPair {
    uint64_t key = 0;
    uint32_t a = 0, b = 0;
    PairKind kind = kTrigger;
    bool alive = true;
    uint8_t heard = 0;           // sides (1: a, 2: b) whose enter has been delivered
    physics::Contact contact;    // normal from b towards a
    Vec3 relativeVelocity{0.f};  // a's velocity minus b's
};

// The pair of the colliders in slots a and b with the contact found from a towards b, recorded
// under its lower slot first (the contact's normal and the relative velocity then turn round with
// it).
inline ContactPair makePair(uint32_t a, uint32_t b, PairKind kind, const physics::Contact& c,
                            Vec3 relativeVelocity) {
    ContactPair p;
    p.a = a;
    p.b = b;
    p.kind = kind;
    p.contact = c;
    p.relativeVelocity = relativeVelocity;
    if (p.a > p.b) {
        std::swap(p.a, p.b);
        p.contact.normal = -c.normal;
        p.relativeVelocity = -relativeVelocity;
    }
    p.key = pairKey(p.a, p.b);
    return p;
}

struct ContactEvents {
    enum EventType : uint8_t { kEnter, kStay, kExit, kCollisionEnter };
    struct Event {
        EventType type;
        uint32_t pair;  // index into prev for enter, stay and collision enter
        uint8_t sides;  // for an exit: the sides that heard the enter
        Ref<Collider> a, b;
    };

    std::vector<uint32_t> pairCount;  // per collider slot: alive pairs in `prev`
    std::vector<ContactPair> prev;    // the pairs kept since the last step, sorted by key
    std::vector<ContactPair> cur;     // the pairs this step finds, in the order found
    std::vector<Event> events;
    bool delivering = false;

    // Queues an event for the colliders in slots a and b.
    void queue(EventType type, uint32_t pair, uint32_t a, uint32_t b, uint8_t sides = 3);
    // Compares this step's pairs with the last step's and queues the events; this step's pairs
    // become the kept ones.
    void mergePairs();
    // Ends at once every kept pair of a collider that is leaving.
    void colliderLeaving(uint32_t id);
    // Whether the event may still be heard: its pair kept and alive and both colliders taking part
    // (an exit: both colliders still there).
    bool pairLive(const Event& e) const;
    // Hands the event to the live components of `target`, one by one, while it stays live.
    void dispatchTo(const ObjectRef& target, const Event& e, bool sideA, const Collision* collision);
    // One side of a pair hears an event; a side hears an exit only if it heard the enter.
    void deliverSide(const Event& e, bool sideA);
    // Delivers the queued events; events queued by handlers meanwhile are delivered in the same pass.
    void deliver();
    // Forgets every pair and queued event without a word (a scene went).
    void clear();
    // The pairs kept since the last step that are still alive.
    size_t alivePairs() const;
};

}  // namespace engine::physics
