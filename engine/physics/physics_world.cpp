#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/spatial_hash.h"
#include "engine/physics/world_shape.h"

namespace engine {

namespace {

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
// Solid shapes closer than this still count as touching, so a body resting on the ground or
// leaning on a wall keeps one contact instead of flickering in and out of it.
constexpr float kContactSkin = 0.005f;

// Colliders and bodies that are enabled on active objects, by slot. They live outside any one
// PhysicsWorld so that components enabled before the world is added are still seen.
struct Tables {
    std::vector<Collider*> colliders;
    std::vector<uint32_t> freeColliders;
    std::vector<Rigidbody*> bodies;
    std::vector<uint32_t> freeBodies;
    uint64_t bodyEpoch = 1;
};

Tables& tables() {
    static Tables t;
    return t;
}

PhysicsWorld* gInstance = nullptr;

// A collider takes part while it is live and neither it nor any of its objects waits to be destroyed.
bool participates(const Collider* c) {
    if (!c || !c->isActiveAndEnabled() || c->destroyQueued()) return false;
    for (const Object* o = &c->object(); o; o = o->parent())
        if (o->destroyQueued()) return false;
    return true;
}

uint64_t pairKey(uint32_t a, uint32_t b) {
    return (static_cast<uint64_t>(a) << 32) | b;
}

}  // namespace

struct PhysicsWorld::Impl {
    enum Kind : uint8_t { kTrigger = 1, kSolid = 2 };
    enum EventType : uint8_t { kEnter, kStay, kExit, kCollisionEnter };

    struct Pair {
        uint64_t key = 0;
        uint32_t a = 0, b = 0;
        Kind kind = kTrigger;
        bool alive = true;
        bool announced = false;  // its enter has been delivered
        physics::Contact contact;  // normal from b towards a
        Vec3 relativeVelocity{0.f};  // a's velocity minus b's
    };
    struct Event {
        EventType type;
        uint32_t pair;  // index into prev for enter, stay and collision enter
        Ref<Collider> a, b;
    };
    struct BodyState {
        Vec3 correction{0.f};
        float inverseMass = 0.f;
        uint8_t freeze = 0;
    };

    Vec3 gravity{0.f, -9.81f, 0.f};
    float cellSize = 0.f;
    uint32_t layerMatrix[32];

    // Per collider slot, rebuilt each step.
    std::vector<physics::WorldShape> shapes;
    std::vector<Bounds> bounds;
    std::vector<uint8_t> include;  // in the broadphase this step
    std::vector<uint8_t> trigger;
    std::vector<uint32_t> bodyOf;
    std::vector<int> layer;
    std::vector<uint32_t> pairCount;  // alive pairs in `prev`
    std::vector<uint32_t> terrains;
    std::vector<uint32_t> bodied;  // active non-terrain colliders that belong to a body

    std::vector<BodyState> bodyState;
    physics::SpatialHash hash;
    std::vector<ColliderPair> candidates;
    std::vector<float> extents;

    std::vector<Pair> prev, cur;
    std::vector<Event> events;
    bool delivering = false;

    Impl() { std::fill(std::begin(layerMatrix), std::end(layerMatrix), 0xffffffffu); }

    bool layersCollide(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return true;
        return (layerMatrix[a] >> b) & 1u;
    }

    // Shapes, bodies and broadphase flags of every collider as they are now.
    void prepare() {
        Tables& t = tables();
        size_t n = t.colliders.size();
        shapes.resize(n);
        bounds.resize(n);
        include.assign(n, 0);
        trigger.resize(n);
        bodyOf.resize(n);
        layer.resize(n);
        pairCount.resize(n, 0);
        bodyState.resize(t.bodies.size());
        terrains.clear();
        bodied.clear();
        extents.clear();
        for (uint32_t i = 0; i < n; ++i) {
            Collider* c = t.colliders[i];
            bodyOf[i] = kNone;
            if (!participates(c)) continue;
            physics::buildShape(*c, shapes[i]);
            bounds[i] = shapes[i].aabb;
            trigger[i] = c->isTrigger;
            layer[i] = c->object().layer();
            if (c->shape() == Collider::Shape::Terrain) {
                if (shapes[i].field && !shapes[i].field->empty()) terrains.push_back(i);
                continue;
            }
            if (Rigidbody* b = c->attachedRigidbody(); b && b->slot_ != kNone) {
                bodyOf[i] = b->slot_;
                bodied.push_back(i);
            }
            include[i] = 1;
            Vec3 size = bounds[i].size();
            extents.push_back(std::max({size.x, size.y, size.z}));
        }
    }

    float chooseCellSize() {
        if (cellSize > 0.f) return cellSize;
        if (extents.empty()) return 1.f;
        auto mid = extents.begin() + extents.size() / 2;
        std::nth_element(extents.begin(), mid, extents.end());
        return std::clamp(*mid * 2.f, 0.25f, 256.f);
    }

    void findCandidates(bool bruteForce) {
        candidates.clear();
        if (bruteForce) {
            for (uint32_t i = 0; i < include.size(); ++i) {
                if (!include[i]) continue;
                for (uint32_t j = i + 1; j < include.size(); ++j)
                    if (include[j] && bounds[i].intersects(bounds[j])) candidates.push_back({i, j});
            }
            return;
        }
        hash.build(bounds, include, chooseCellSize());
        hash.findPairs(bounds, candidates);
    }

    bool mayInteract(uint32_t i, uint32_t j) const {
        uint32_t bi = bodyOf[i], bj = bodyOf[j];
        if (bi != kNone && bi == bj) return false;
        if (!trigger[i] && !trigger[j] && bi == kNone && bj == kNone) return false;
        return layersCollide(layer[i], layer[j]);
    }

    physics::WorldShape shapeNow(uint32_t i) const {
        physics::WorldShape s = shapes[i];
        if (bodyOf[i] != kNone) s.translate(bodyState[bodyOf[i]].correction);
        return s;
    }

    Vec3 velocityOf(uint32_t i) const {
        return bodyOf[i] != kNone ? tables().bodies[bodyOf[i]]->velocity_ : Vec3(0.f);
    }

    // Pushes apart the bodies of a solid contact (a along +normal) and cancels their approach.
    void resolve(uint32_t i, uint32_t j, const physics::Contact& c) {
        uint32_t bi = bodyOf[i], bj = bodyOf[j];
        float ia = bi != kNone ? bodyState[bi].inverseMass : 0.f;
        float ib = bj != kNone ? bodyState[bj].inverseMass : 0.f;
        float sum = ia + ib;
        if (sum <= 0.f) return;
        if (c.depth > 0.f) {
            if (ia > 0.f) bodyState[bi].correction += c.normal * (c.depth * ia / sum);
            if (ib > 0.f) bodyState[bj].correction -= c.normal * (c.depth * ib / sum);
        }
        Vec3 va = velocityOf(i), vb = velocityOf(j);
        float approach = glm::dot(va - vb, c.normal);
        if (approach >= 0.f) return;
        float impulse = -approach / sum;
        if (ia > 0.f) tables().bodies[bi]->velocity_ += c.normal * (impulse * ia);
        if (ib > 0.f) tables().bodies[bj]->velocity_ -= c.normal * (impulse * ib);
    }

    void addPair(uint32_t i, uint32_t j, Kind kind, const physics::Contact& c, Vec3 relativeVelocity) {
        Pair p;
        p.key = pairKey(i, j);
        p.a = i;
        p.b = j;
        p.kind = kind;
        p.contact = c;
        p.relativeVelocity = relativeVelocity;
        cur.push_back(p);
    }

    // Exact tests of the broadphase candidates and of bodies against the terrain; solid contacts are
    // resolved as they are found when `resolveContacts` is set.
    void narrowphase(bool resolveContacts) {
        physics::Contact c;
        for (const ColliderPair& cp : candidates) {
            uint32_t i = cp.a, j = cp.b;
            if (!mayInteract(i, j)) continue;
            bool isTrigger = trigger[i] || trigger[j];
            physics::WorldShape a = shapeNow(i), b = shapeNow(j);
            if (!physics::contact(a, b, isTrigger ? 0.f : kContactSkin, c)) continue;
            Vec3 rel = velocityOf(i) - velocityOf(j);
            addPair(i, j, isTrigger ? kTrigger : kSolid, c, rel);
            if (!isTrigger && resolveContacts) resolve(i, j, c);
        }
        for (uint32_t i : bodied) {
            for (uint32_t t : terrains) {
                if (!layersCollide(layer[i], layer[t])) continue;
                bool isTrigger = trigger[i] || trigger[t];
                physics::WorldShape a = shapeNow(i);
                if (!physics::terrainContact(a, shapes[t], isTrigger ? 0.f : kContactSkin, c)) continue;
                if (!isTrigger && resolveContacts) {
                    BodyState& bs = bodyState[bodyOf[i]];
                    if (bs.inverseMass > 0.f) {
                        // Lift straight up onto the ground and stop the fall into it.
                        if (c.depth > 0.f) bs.correction.y += c.depth;
                        Rigidbody* body = tables().bodies[bodyOf[i]];
                        float into = glm::dot(body->velocity_, c.normal);
                        if (into < 0.f) body->velocity_ -= c.normal * into;
                    }
                }
                Vec3 rel = velocityOf(i);
                if (i < t) {
                    addPair(i, t, isTrigger ? kTrigger : kSolid, c, rel);
                } else {
                    physics::Contact flipped = c;
                    flipped.normal = -c.normal;
                    addPair(t, i, isTrigger ? kTrigger : kSolid, flipped, -rel);
                }
            }
        }
    }

    void integrate(float dt) {
        Tables& t = tables();
        bodyState.resize(t.bodies.size());
        for (uint32_t s = 0; s < t.bodies.size(); ++s) {
            Rigidbody* b = t.bodies[s];
            if (!b) continue;
            BodyState& st = bodyState[s];
            st.correction = Vec3(0.f);
            st.freeze = b->constraints;
            Transform& tr = b->transform();
            if (b->isKinematic) {
                st.inverseMass = 0.f;
                Vec3 p = tr.position();
                b->velocity_ = b->hasLastPosition_ && dt > 0.f ? (p - b->lastPosition_) / dt : Vec3(0.f);
                b->lastPosition_ = p;
                b->hasLastPosition_ = true;
                b->force_ = Vec3(0.f);
                continue;
            }
            st.inverseMass = b->mass > 0.f ? 1.f / b->mass : 1.f;
            Vec3 v = b->velocity_;
            if (b->useGravity) v += gravity * dt;
            v += b->force_ * (st.inverseMass * dt);
            b->force_ = Vec3(0.f);
            if (b->drag > 0.f) v *= 1.f / (1.f + b->drag * dt);
            for (int axis = 0; axis < 3; ++axis)
                if (st.freeze & (1u << axis)) v[axis] = 0.f;
            b->velocity_ = v;
            if (v != Vec3(0.f)) tr.setPosition(tr.position() + v * dt);

            Vec3 w = b->angularVelocity_;
            if (b->angularDrag > 0.f) w *= 1.f / (1.f + b->angularDrag * dt);
            for (int axis = 0; axis < 3; ++axis)
                if (st.freeze & (8u << axis)) w[axis] = 0.f;
            b->angularVelocity_ = w;
            float speed = glm::length(w);
            if (speed > 1e-6f) tr.setRotation(angleAxis(speed * dt, w / speed) * tr.rotation());
        }
    }

    void applyCorrections() {
        Tables& t = tables();
        for (uint32_t s = 0; s < bodyState.size() && s < t.bodies.size(); ++s) {
            BodyState& st = bodyState[s];
            if (st.correction == Vec3(0.f) || !t.bodies[s]) continue;
            for (int axis = 0; axis < 3; ++axis)
                if (st.freeze & (1u << axis)) st.correction[axis] = 0.f;
            Transform& tr = t.bodies[s]->transform();
            tr.setPosition(tr.position() + st.correction);
            st.correction = Vec3(0.f);
        }
    }

    void queue(EventType type, uint32_t pair, uint32_t a, uint32_t b) {
        Tables& t = tables();
        events.push_back({type, pair, Ref<Collider>(t.colliders[a]), Ref<Collider>(t.colliders[b])});
    }

    // Compares this step's pairs with the last step's and queues the events; this step's pairs
    // become the kept ones.
    void mergePairs() {
        std::sort(cur.begin(), cur.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
        auto ended = [&](const Pair& o) {
            if (o.alive && o.kind == kTrigger && o.announced) queue(kExit, kNone, o.a, o.b);
        };
        size_t p = 0;
        for (size_t ci = 0; ci < cur.size(); ++ci) {
            Pair& c = cur[ci];
            while (p < prev.size() && prev[p].key < c.key)
                ended(prev[p++]);
            if (p < prev.size() && prev[p].key == c.key) {
                const Pair& o = prev[p++];
                if (o.alive && o.kind == c.kind)
                    c.announced = o.announced;
                else
                    ended(o);
            }
            auto index = static_cast<uint32_t>(ci);
            if (c.kind == kTrigger)
                queue(c.announced ? kStay : kEnter, index, c.a, c.b);
            else if (!c.announced)
                queue(kCollisionEnter, index, c.a, c.b);
        }
        while (p < prev.size())
            ended(prev[p++]);
        std::swap(prev, cur);
        cur.clear();
        std::fill(pairCount.begin(), pairCount.end(), 0u);
        for (const Pair& q : prev) {
            ++pairCount[q.a];
            ++pairCount[q.b];
        }
    }

    // Ends at once every kept pair of a collider that is leaving.
    void colliderLeaving(uint32_t id) {
        if (id >= pairCount.size() || pairCount[id] == 0) return;
        for (Pair& q : prev) {
            if (!q.alive || (q.a != id && q.b != id)) continue;
            q.alive = false;
            --pairCount[q.a];
            --pairCount[q.b];
            if (q.kind == kTrigger && q.announced) queue(kExit, kNone, q.a, q.b);
            if (pairCount[id] == 0) break;
        }
    }

    bool pairLive(const Event& e) const {
        if (e.type == kExit) return e.a && e.b;
        return e.pair < prev.size() && prev[e.pair].alive && participates(e.a.get()) && participates(e.b.get());
    }

    void dispatchTo(const ObjectRef& target, const Event& e, bool sideA, const Collision* collision) {
        for (size_t k = 0;; ++k) {
            Object* o = target.get();
            if (!o || k >= o->components().size()) return;
            if (!pairLive(e)) return;
            Component* comp = o->components()[k].get();
            if (!comp->isActiveAndEnabled()) continue;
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

    void deliverSide(const Event& e, bool sideA) {
        if (!pairLive(e)) return;
        Collider& self = sideA ? *e.a.get() : *e.b.get();
        Collider& other = sideA ? *e.b.get() : *e.a.get();
        ObjectRef own(&self.object());
        ObjectRef owner;
        Rigidbody* body = self.attachedRigidbody();
        if (body && &body->object() != &self.object()) owner = ObjectRef(&body->object());
        Collision collision;
        if (e.type == kCollisionEnter) {
            const Pair& p = prev[e.pair];
            collision.collider = &other;
            collision.rigidbody = other.attachedRigidbody();
            collision.point = p.contact.point;
            collision.normal = sideA ? p.contact.normal : -p.contact.normal;
            collision.relativeVelocity = sideA ? p.relativeVelocity : -p.relativeVelocity;
            collision.depth = p.contact.depth;
        }
        dispatchTo(own, e, sideA, &collision);
        if (owner) dispatchTo(owner, e, sideA, &collision);
    }

    // Delivers the queued events; events queued by handlers meanwhile are delivered in the same pass.
    void deliver() {
        if (delivering) return;
        delivering = true;
        for (size_t i = 0; i < events.size(); ++i) {
            Event e = events[i];
            if (!pairLive(e)) continue;
            if (e.type == kEnter || e.type == kCollisionEnter) prev[e.pair].announced = true;
            deliverSide(e, true);
            deliverSide(e, false);
        }
        events.clear();
        delivering = false;
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    gInstance = this;
}

PhysicsWorld::~PhysicsWorld() {
    if (gInstance == this) gInstance = nullptr;
}

PhysicsWorld* PhysicsWorld::instance() {
    return gInstance;
}

Vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}
void PhysicsWorld::setGravity(Vec3 g) {
    impl_->gravity = g;
}
void PhysicsWorld::setCellSize(float metres) {
    impl_->cellSize = std::max(0.f, metres);
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto set = [&](int x, int y) {
        if (collide)
            impl_->layerMatrix[x] |= 1u << y;
        else
            impl_->layerMatrix[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    return impl_->layersCollide(a, b);
}

void PhysicsWorld::physicsStep(float step) {
    Impl& m = *impl_;
    m.integrate(step);
    m.prepare();
    m.findCandidates(false);
    m.narrowphase(true);
    m.applyCorrections();
    m.mergePairs();
    m.deliver();
}

void PhysicsWorld::sceneUnloading() {
    impl_->prev.clear();
    impl_->cur.clear();
    impl_->events.clear();
    std::fill(impl_->pairCount.begin(), impl_->pairCount.end(), 0u);
}

void PhysicsWorld::findOverlaps(std::vector<ColliderPair>& out, bool bruteForce) {
    Impl& m = *impl_;
    m.bodyState.assign(tables().bodies.size(), {});
    m.prepare();
    m.findCandidates(bruteForce);
    m.cur.clear();
    m.narrowphase(false);
    out.clear();
    for (const Impl::Pair& p : m.cur)
        out.push_back({p.a, p.b});
    m.cur.clear();
    std::sort(out.begin(), out.end());
}

size_t PhysicsWorld::colliderCount() const {
    const Tables& t = tables();
    return t.colliders.size() - t.freeColliders.size();
}

size_t PhysicsWorld::bodyCount() const {
    const Tables& t = tables();
    return t.bodies.size() - t.freeBodies.size();
}

size_t PhysicsWorld::pairCount() const {
    size_t n = 0;
    for (const Impl::Pair& p : impl_->prev)
        n += p.alive;
    return n;
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           const QueryFilter& filter) const {
    float len = glm::length(direction);
    if (len < 1e-9f || !(maxDistance > 0.f)) return false;
    Vec3 dir = direction / len;
    bool found = false;
    float best = maxDistance;
    physics::WorldShape s;
    for (Collider* c : tables().colliders) {
        if (!participates(c)) continue;
        if (c->isTrigger && !filter.includeTriggers) continue;
        if (!((filter.layerMask >> (c->object().layer() & 31)) & 1u)) continue;
        if (filter.ignoreBody && c->attachedRigidbody() == filter.ignoreBody) continue;
        physics::buildShape(*c, s);
        if (c->shape() != Collider::Shape::Terrain && !physics::rayBounds(s.aabb, origin, dir, best)) continue;
        float t;
        Vec3 n;
        if (physics::raycast(s, origin, dir, best, t, n) && t <= best) {
            best = t;
            hit.point = origin + dir * t;
            hit.normal = n;
            hit.distance = t;
            hit.collider = c;
            found = true;
        }
    }
    return found;
}

int PhysicsWorld::overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, QueryFilter filter) const {
    physics::WorldShape ball, s;
    ball.type = Collider::Shape::Sphere;
    ball.center = ball.p0 = ball.p1 = center;
    ball.radius = std::max(0.f, radius);
    ball.aabb = {center - Vec3(ball.radius), center + Vec3(ball.radius)};
    int added = 0;
    physics::Contact contact;
    for (Collider* c : tables().colliders) {
        if (!participates(c)) continue;
        if (c->isTrigger && !filter.includeTriggers) continue;
        if (!((filter.layerMask >> (c->object().layer() & 31)) & 1u)) continue;
        if (filter.ignoreBody && c->attachedRigidbody() == filter.ignoreBody) continue;
        physics::buildShape(*c, s);
        if (!s.aabb.intersects(ball.aabb)) continue;
        bool touches = c->shape() == Collider::Shape::Terrain ? physics::terrainContact(ball, s, 0.f, contact)
                                                               : physics::contact(ball, s, 0.f, contact);
        if (touches) {
            out.push_back(c);
            ++added;
        }
    }
    return added;
}

bool PhysicsWorld::terrainHeight(float x, float z, float& height) const {
    bool found = false;
    physics::WorldShape s;
    for (Collider* c : tables().colliders) {
        if (!c || c->shape() != Collider::Shape::Terrain || !participates(c)) continue;
        physics::buildShape(*c, s);
        float h;
        if (physics::terrainHeight(s, x, z, h) && (!found || h > height)) {
            height = h;
            found = true;
        }
    }
    return found;
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.proxyId_ != kNone) return;
    Tables& t = tables();
    if (!t.freeColliders.empty()) {
        c.proxyId_ = t.freeColliders.back();
        t.freeColliders.pop_back();
        t.colliders[c.proxyId_] = &c;
    } else {
        c.proxyId_ = static_cast<uint32_t>(t.colliders.size());
        t.colliders.push_back(&c);
    }
}

void PhysicsWorld::removeCollider(Collider& c) {
    uint32_t id = c.proxyId_;
    if (id == kNone) return;
    Tables& t = tables();
    // The exits are queued while the collider is still in the table, then it leaves the table (so
    // a handler may even enable it again), then they are delivered.
    if (gInstance) gInstance->impl_->colliderLeaving(id);
    t.colliders[id] = nullptr;
    t.freeColliders.push_back(id);
    c.proxyId_ = kNone;
    if (gInstance) gInstance->impl_->deliver();
}

void PhysicsWorld::addBody(Rigidbody& b) {
    if (b.slot_ != kNone) return;
    Tables& t = tables();
    ++t.bodyEpoch;
    if (!t.freeBodies.empty()) {
        b.slot_ = t.freeBodies.back();
        t.freeBodies.pop_back();
        t.bodies[b.slot_] = &b;
    } else {
        b.slot_ = static_cast<uint32_t>(t.bodies.size());
        t.bodies.push_back(&b);
    }
}

void PhysicsWorld::removeBody(Rigidbody& b) {
    if (b.slot_ == kNone) return;
    Tables& t = tables();
    ++t.bodyEpoch;
    t.bodies[b.slot_] = nullptr;
    t.freeBodies.push_back(b.slot_);
    b.slot_ = kNone;
}

uint64_t PhysicsWorld::bodyEpoch() {
    return tables().bodyEpoch;
}

}  // namespace engine
