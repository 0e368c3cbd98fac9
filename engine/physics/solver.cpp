/*
 * Moves the bodies for one step and settles their contacts. integrate comes first: it advances the
 * transforms and fills bodyState with velocities, inverse masses and zeroed corrections.
 * solveContacts then works on that state alone, adding up pushes and changing velocities, and
 * applyCorrections finally writes both back to the bodies. Between the two, shapeNow shifts shapes
 * by the pushes so far, so each contact sees the effect of earlier ones.
 */
#include "engine/physics/solver.h"

#include "engine/core/transform.h"
#include "engine/physics/physics_tables.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics {

// The result may refer to scratch, so a caller holding two shapes at once needs two scratches.
const physics::WorldShape& Solver::shapeNow(uint32_t i, physics::WorldShape& scratch) const {
    uint32_t b = broadphase.proxies[i].body;
    if (b == kNone || bodyState[b].correction == Vec3(0.f)) return *broadphase.shapes[i];
    scratch = *broadphase.shapes[i];
    scratch.translate(bodyState[b].correction);
    return scratch;
}

Vec3 Solver::velocityOf(uint32_t i) const {
    uint32_t b = broadphase.proxies[i].body;
    return b != kNone ? bodyState[b].velocity : Vec3(0.f);
}

// The normal points from j towards i: i is pushed along it and j against it. A side without a
// body, or with a kinematic one, has inverse mass 0 and does not give way.
void Solver::resolve(uint32_t i, uint32_t j, const physics::Contact& c) {
    uint32_t bi = broadphase.proxies[i].body, bj = broadphase.proxies[j].body;
    float ia = bi != kNone ? bodyState[bi].inverseMass : 0.f;
    float ib = bj != kNone ? bodyState[bj].inverseMass : 0.f;
    float sum = ia + ib;
    if (sum <= 0.f) return;
    if (c.depth > 0.f) {
        // The push is shared by inverse mass: with masses 1 and 3 and depth 0.4, i moves 0.3 and j
        // 0.1.
        if (ia > 0.f) bodyState[bi].correction += c.normal * (c.depth * ia / sum);
        if (ib > 0.f) bodyState[bj].correction -= c.normal * (c.depth * ib / sum);
    }
    Vec3 va = velocityOf(i), vb = velocityOf(j);
    float approach = glm::dot(va - vb, c.normal);
    // Already parting or sliding past each other, so the velocities stay as they are.
    if (approach >= 0.f) return;
    // Just enough to cancel the approach, with no bounce: at -4 with masses 1 and 3 the impulse is
    // 3, so i gains 3 and j loses 1 along the normal.
    float impulse = -approach / sum;
    if (ia > 0.f) bodyState[bi].velocity += c.normal * (impulse * ia);
    if (ib > 0.f) bodyState[bj].velocity -= c.normal * (impulse * ib);
}

void Solver::solveContacts(bool resolveContacts, std::vector<ContactPair>& found) {
    physics::Contact c;
    physics::WorldShape scratchA, scratchB;
    // The resting colliders touching each other, as found when they came to rest (no body on
    // either side, so nothing to resolve). The pairs are sorted by key before anything reads them.
    if (broadphase.restingPairsDue)
        found.insert(found.end(), broadphase.resting.touching.begin(), broadphase.resting.touching.end());
    for (const ColliderPair& cp : broadphase.candidates) {
        uint32_t i = cp.a, j = cp.b;
        if (!broadphase.mayInteract(i, j)) continue;
        bool isTrigger = broadphase.proxies[i].trigger || broadphase.proxies[j].trigger;
        const physics::WorldShape& a = shapeNow(i, scratchA);
        const physics::WorldShape& b = shapeNow(j, scratchB);
        if (!physics::contact(a, b, isTrigger ? 0.f : kContactSkin, c)) continue;
        // Taken before resolve changes the velocities, so the pair carries the speed at which the
        // two met.
        Vec3 rel = velocityOf(i) - velocityOf(j);
        addPair(found, i, j, isTrigger ? kTrigger : kSolid, c, rel);
        if (!isTrigger && resolveContacts) resolve(i, j, c);
    }
    // Terrains come after the pairs, so the lift starts from where the other contacts pushed the
    // body.
    for (uint32_t i : broadphase.bodied) {
        for (uint32_t t : broadphase.terrains) {
            if (!broadphase.layersCollide(broadphase.proxies[i].layer, broadphase.proxies[t].layer)) continue;
            bool isTrigger = broadphase.proxies[i].trigger || broadphase.proxies[t].trigger;
            // Fetched anew for each terrain, to include the lift from the one before.
            const physics::WorldShape& a = shapeNow(i, scratchA);
            if (!physics::terrainContact(a, *broadphase.shapes[t], isTrigger ? 0.f : kContactSkin, c))
                continue;
            if (!isTrigger && resolveContacts) {
                BodyState& bs = bodyState[broadphase.proxies[i].body];
                if (bs.inverseMass > 0.f) {
                    // Lift straight up onto the ground and stop the fall into it.
                    if (c.depth > 0.f) bs.correction.y += c.depth;
                    float into = glm::dot(bs.velocity, c.normal);
                    // Only the part into the ground goes: (1, -3, 0) on a normal of (0, 1, 0)
                    // becomes (1, 0, 0), and sliding goes on.
                    if (into < 0.f) bs.velocity -= c.normal * into;
                }
            }
            addPair(found, i, t, isTrigger ? kTrigger : kSolid, c, velocityOf(i));
        }
    }
}

// The velocity is updated before the position, so gravity, forces and drag of this step already
// count in its motion.
void Solver::integrate(float dt) {
    PhysicsTables& t = tables();
    // bodyState shares its indices with the body table; empty slots are passed over.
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
            // Distance covered since the last step over its time: 0.1 in 0.02 s is 5 per second.
            // The first step has no earlier position and gives zero.
            b->velocity_ = b->hasLastPosition_ && dt > 0.f ? (p - b->lastPosition_) / dt : Vec3(0.f);
            st.velocity = b->velocity_;
            b->lastPosition_ = p;
            b->hasLastPosition_ = true;
            b->force_ = Vec3(0.f);
            continue;
        }
        // A mass of zero or less counts as 1, so the division is always defined.
        st.inverseMass = b->mass > 0.f ? 1.f / b->mass : 1.f;
        Vec3 v = b->velocity_;
        if (b->useGravity) v += gravity * dt;
        v += b->force_ * (st.inverseMass * dt);
        b->force_ = Vec3(0.f);
        // Dividing keeps the factor between 0 and 1, so strong drag slows a body but cannot
        // reverse it: drag 2 over 0.5 s halves the velocity.
        if (b->drag > 0.f) v *= 1.f / (1.f + b->drag * dt);
        for (int axis = 0; axis < 3; ++axis)
            if (st.freeze & (1u << axis)) v[axis] = 0.f;
        b->velocity_ = v;
        st.velocity = v;
        if (v != Vec3(0.f)) tr.setPosition(tr.position() + v * dt);

        Vec3 w = b->angularVelocity_;
        if (b->angularDrag > 0.f) w *= 1.f / (1.f + b->angularDrag * dt);
        for (int axis = 0; axis < 3; ++axis)
            if (st.freeze & (8u << axis)) w[axis] = 0.f;
        b->angularVelocity_ = w;
        float speed = glm::length(w);
        // The threshold keeps w / speed from dividing by zero. Multiplying from the left turns the
        // body about the world axes.
        if (speed > 1e-6f) tr.setRotation(angleAxis(speed * dt, w / speed) * tr.rotation());
    }
}

void Solver::applyCorrections() {
    PhysicsTables& t = tables();
    // Bounded by both sizes, as a body added to the table since integrate has no state here.
    for (uint32_t s = 0; s < bodyState.size() && s < t.bodies.size(); ++s) {
        BodyState& st = bodyState[s];
        Rigidbody* b = t.bodies[s];
        if (!b) continue;
        // A kinematic body keeps the velocity measured from its motion.
        if (!b->isKinematic) b->velocity_ = st.velocity;
        if (st.correction == Vec3(0.f)) continue;
        for (int axis = 0; axis < 3; ++axis)
            if (st.freeze & (1u << axis)) st.correction[axis] = 0.f;
        Transform& tr = b->transform();
        tr.setPosition(tr.position() + st.correction);
        // Cleared once applied, so the same push cannot be added twice.
        st.correction = Vec3(0.f);
    }
}

}  // namespace engine::physics
