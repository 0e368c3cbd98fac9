/*
 * Turns the overlaps found in two successive steps into queued events, then calls the handlers of
 * the objects involved. mergePairs walks the sorted lists of both steps side by side, and the new
 * list then becomes `prev`, into which queued events index. colliderLeaving ends pairs between
 * steps by marking them dead in place, so those indexes hold. deliver drains the queue through
 * deliverSide and dispatchTo, which check the pair again before each handler.
 */
#include "engine/physics/contact_events.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/physics/physics_tables.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics {

void ContactEvents::queue(EventType type, uint32_t pair, uint32_t a, uint32_t b, uint8_t sides) {
    PhysicsTables& t = tables();
    events.push_back({type, pair, sides, Ref<Collider>(t.colliders[a]), Ref<Collider>(t.colliders[b])});
}

void ContactEvents::mergePairs() {
    std::sort(cur.begin(), cur.end(),
              [](const ContactPair& x, const ContactPair& y) { return x.key < y.key; });
    // Only a side that heard the enter is owed an exit; solid pairs end silently.
    auto ended = [&](const ContactPair& o) {
        if (o.alive && o.kind == kTrigger && o.heard) queue(kExit, kNone, o.a, o.b, o.heard);
    };
    size_t p = 0;
    for (size_t ci = 0; ci < cur.size(); ++ci) {
        ContactPair& c = cur[ci];
        while (p < prev.size() && prev[p].key < c.key)
            ended(prev[p++]);
        if (p < prev.size() && prev[p].key == c.key) {
            const ContactPair& o = prev[p++];
            // A pair that died or changed kind counts as new: `heard` stays 0, so an enter is
            // queued below.
            if (o.alive && o.kind == c.kind)
                c.heard = o.heard;
            else
                ended(o);
        }
        auto index = static_cast<uint32_t>(ci);
        if (c.kind == kTrigger)
            queue(c.heard ? kStay : kEnter, index, c.a, c.b);
        else if (!c.heard)
            queue(kCollisionEnter, index, c.a, c.b);
    }
    while (p < prev.size())
        ended(prev[p++]);
    std::swap(prev, cur);
    cur.clear();
    std::fill(pairCount.begin(), pairCount.end(), 0u);
    for (const ContactPair& q : prev) {
        ++pairCount[q.a];
        ++pairCount[q.b];
    }
}

void ContactEvents::colliderLeaving(uint32_t id) {
    // A slot added since the counts were last sized has no kept pairs yet.
    if (id >= pairCount.size() || pairCount[id] == 0) return;
    for (ContactPair& q : prev) {
        if (!q.alive || (q.a != id && q.b != id)) continue;
        q.alive = false;
        --pairCount[q.a];
        --pairCount[q.b];
        if (q.kind == kTrigger && q.heard) queue(kExit, kNone, q.a, q.b, q.heard);
        if (pairCount[id] == 0) break;
    }
}

bool ContactEvents::pairLive(const Event& e) const {
    // The leaving collider is already disabled when its exit is delivered, so an exit asks only
    // that both still exist.
    if (e.type == kExit) return e.a && e.b;
    return e.pair < prev.size() && prev[e.pair].alive && participates(e.a.get()) && participates(e.b.get());
}

void ContactEvents::dispatchTo(const ObjectRef& target, const Event& e, bool sideA,
                               const Collision* collision) {
    for (size_t k = 0;; ++k) {
        // Object and component count are read afresh each round, since the previous handler may
        // have changed either.
        Object* o = target.get();
        if (!o || k >= o->components().size()) return;
        if (!pairLive(e)) return;
        Component* comp = o->components()[k].get();
        // A component of an object being torn down may still read as live for a moment.
        if (!comp->isActiveAndEnabled() || comp->destroyed() || !o->activeInHierarchy()) continue;
        Collider& other = sideA ? *e.b.get() : *e.a.get();
        switch (e.type) {
            case kEnter:
                comp->onTriggerEnter(other);
                break;
            case kStay:
                comp->onTriggerStay(other);
                break;
            case kExit:
                comp->onTriggerExit(other);
                break;
            case kCollisionEnter:
                comp->onCollisionEnter(*collision);
                break;
        }
    }
}

void ContactEvents::deliverSide(const Event& e, bool sideA) {
    if (!pairLive(e)) return;
    uint8_t bit = sideA ? 1 : 2;
    if (e.type == kExit && !(e.sides & bit)) return;
    // Marked before the handlers run: if a's handler disables a collider of the pair, `heard` is
    // 1, so the exit goes to side a alone and b's enter is dropped.
    if (e.type == kEnter || e.type == kCollisionEnter) prev[e.pair].heard |= bit;
    Collider& self = sideA ? *e.a.get() : *e.b.get();
    Collider& other = sideA ? *e.b.get() : *e.a.get();
    ObjectRef own(&self.object());
    ObjectRef owner;
    Rigidbody* body = self.attachedRigidbody();
    if (body && &body->object() != &self.object()) owner = ObjectRef(&body->object());
    Collision collision;
    if (e.type == kCollisionEnter) {
        const ContactPair& p = prev[e.pair];
        collision.collider = &other;
        collision.rigidbody = other.attachedRigidbody();
        collision.point = p.contact.point;
        // The stored normal points from b to a: if a receives (0, 1, 0), b receives (0, -1, 0).
        collision.normal = sideA ? p.contact.normal : -p.contact.normal;
        collision.relativeVelocity = sideA ? p.relativeVelocity : -p.relativeVelocity;
        collision.depth = p.contact.depth;
    }
    dispatchTo(own, e, sideA, &collision);
    if (owner) dispatchTo(owner, e, sideA, &collision);
}

void ContactEvents::deliver() {
    // A handler that disables a collider gets here again; the outer loop delivers the exits just
    // queued.
    if (delivering) return;
    delivering = true;
    for (size_t i = 0; i < events.size(); ++i) {
        // A copy, because handlers may queue events and so reallocate the vector.
        Event e = events[i];
        deliverSide(e, true);
        deliverSide(e, false);
    }
    events.clear();
    delivering = false;
}

void ContactEvents::clear() {
    prev.clear();
    cur.clear();
    events.clear();
    std::fill(pairCount.begin(), pairCount.end(), 0u);
}

size_t ContactEvents::alivePairs() const {
    size_t n = 0;
    for (const ContactPair& p : prev)
        n += p.alive;
    return n;
}

}  // namespace engine::physics
