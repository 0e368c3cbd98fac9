/*
 * Finds the colliders a ray or a sphere meets by narrowing the table to candidates and then
 * testing their exact shapes. The indexed queries refresh the index first, then draw on three
 * disjoint sources: terrains, loose colliders and hashed entries. The EveryCollider versions walk
 * the whole table instead, but share the filter and shape tests, so both ways can be compared.
 * Indexed queries write to the index's visit stamps and overlap buffer as they run.
 */
#include "engine/physics/queries.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/physics_tables.h"
#include "engine/physics/world_shape.h"

namespace engine::physics {

namespace {

// Nothing of c is read until participates() has accepted it.
bool passes(const Collider* c, const QueryFilter& filter) {
    if (!participates(c)) return false;
    if (c->isTrigger && !filter.includeTriggers) return false;
    // The mask keeps the shift within 0 to 31: layer 33 would test bit 1.
    if (!((filter.layerMask >> (c->object().layer() & 31)) & 1u)) return false;
    // Without the first check, a null ignoreBody would match the colliders that have no body and
    // drop them.
    if (filter.ignoreBody && c->attachedRigidbody() == filter.ignoreBody) return false;
    return true;
}

// The nearest hit wins; of hits at the same distance, the collider in the lower slot, so the index
// and the brute-force oracle agree.
struct RayBest {
    Vec3 origin, dir;
    // Starts as the ray's length and shrinks with every accepted hit, so later tests are cut off
    // sooner.
    float best;
    uint32_t slot = kNone;
    // Written only when a hit is accepted; a ray that meets nothing leaves the caller's struct as
    // it was.
    RaycastHit* hit;
    ShapeCache* shapes = nullptr;  // null: every shape built afresh (the oracle)
    physics::WorldShape shape;

    void test(uint32_t id, const QueryFilter& filter) {
        Collider* c = tables().colliders[id];
        if (!passes(c, filter)) return;
        if (shapes)
            shapes->get(id, *c, shape);
        else
            physics::buildShape(*c, shape);
        if (c->shape() != Collider::Shape::Terrain && !physics::rayBounds(shape.aabb, origin, dir, best))
            return;
        float t;
        Vec3 n;
        if (!physics::raycast(shape, origin, dir, best, t, n) || t > best) return;
        // Candidates come in no fixed order, so ties are settled by slot: with slot 7 hit at
        // distance 5, slot 3 at 5 replaces it and slot 9 at 5 does not.
        if (slot != kNone && t == best && id > slot) return;
        best = t;
        slot = id;
        hit->point = origin + dir * t;
        hit->normal = n;
        hit->distance = t;
        hit->collider = c;
    }
};

// Where the ray enters and leaves the box, within [t0, t1]; false when it misses it.
bool clipRay(const Bounds& b, Vec3 origin, Vec3 dir, float& t0, float& t1) {
    // Each axis narrows [t0, t1] to the stretch between its two box planes; an empty stretch is a
    // miss. Both values are changed in place, even when the result is false.
    for (int axis = 0; axis < 3; ++axis) {
        // Nearly parallel to these planes, the ray is between them all along or not at all, and
        // dividing by dir would blow up.
        if (std::abs(dir[axis]) < 1e-12f) {
            if (origin[axis] < b.min[axis] || origin[axis] > b.max[axis]) return false;
            continue;
        }
        float inv = 1.f / dir[axis];
        float a = (b.min[axis] - origin[axis]) * inv, c = (b.max[axis] - origin[axis]) * inv;
        // A ray going down the axis meets the max plane first: box 2 to 4, origin 6, dir -1 gives
        // a = 4, c = 2.
        if (a > c) std::swap(a, c);
        t0 = std::max(t0, a);
        t1 = std::min(t1, c);
        if (t0 > t1) return false;
    }
    return true;
}

// `shapes` null: the shape is built afresh (the oracle).
bool touchesBall(const physics::WorldShape& ball, uint32_t id, Collider& c, physics::WorldShape& s,
                 ShapeCache* shapes) {
    if (shapes)
        shapes->get(id, c, s);
    else
        physics::buildShape(c, s);
    // The box test is cheap and spares most far colliders the exact contact test.
    if (!s.aabb.intersects(ball.aabb)) return false;
    physics::Contact contact;
    return c.shape() == Collider::Shape::Terrain ? physics::terrainContact(ball, s, 0.f, contact)
                                                 : physics::contact(ball, s, 0.f, contact);
}

// Builds the shape directly, without a collider. A negative radius becomes 0, which keeps the
// box's min from passing its max.
physics::WorldShape ballShape(Vec3 center, float radius) {
    physics::WorldShape ball;
    ball.type = Collider::Shape::Sphere;
    ball.center = ball.p0 = ball.p1 = center;
    ball.radius = std::max(0.f, radius);
    ball.aabb = {center - Vec3(ball.radius), center + Vec3(ball.radius)};
    return ball;
}

// Cells a query may walk before testing every entry is the cheaper way.
constexpr int64_t kMaxQueryCells = 4096;

}  // namespace

// Terrains, loose colliders and large entries are tested first, so the best hit they give can
// shorten the walk through the cells.
bool Queries::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                      const QueryFilter& filter, float cellSize, ShapeCache& shapes) {
    float len = glm::length(direction);
    // Written as a negated comparison so that a NaN distance is refused too.
    if (len < 1e-9f || !(maxDistance > 0.f)) return false;
    QueryIndex& q = index;
    q.refresh(cellSize, shapes);
    RayBest ray{origin, direction / len, maxDistance, kNone, &hit, &shapes, {}};
    for (uint32_t id : q.terrains)
        ray.test(id, filter);
    for (uint32_t id : q.looseSlot)
        ray.test(id, filter);
    // One number for the whole query: an entry filed in several cells, or met again in the
    // fallback loop below, is tested once.
    const uint32_t stamp = q.nextQuery();
    for (uint32_t e : q.hash.large())
        if (q.firstVisit(e, stamp)) ray.test(q.slot[e], filter);
    float t0 = 0.f, t1 = maxDistance;
    // q.all holds a meaningful box only when there are entries. A ray that misses it can still
    // have hit a terrain or a loose collider.
    if (q.bounds.empty() || !clipRay(q.all, origin, ray.dir, t0, t1)) return ray.slot != kNone;
    // Walk the cells the ray crosses, nearest first, until the next one starts beyond the best hit.
    const float cell = q.hash.cellSize();
    // The walk begins where the ray enters the box around all entries, not at the origin, so the
    // empty space before it costs nothing.
    const Vec3 start = origin + ray.dir * t0;
    int32_t c[3], step[3];
    float next[3], delta[3];
    for (int a = 0; a < 3; ++a) {
        c[a] = q.hash.cellCoordinate(start[a]);
        const float d = ray.dir[a];
        step[a] = d > 0.f ? 1 : (d < 0.f ? -1 : 0);
        if (step[a] == 0) {
            // An axis the ray does not move along is never the nearest crossing, since a unit
            // direction has at least one finite one.
            next[a] = delta[a] = std::numeric_limits<float>::infinity();
            continue;
        }
        const float boundary = static_cast<float>(c[a] + (step[a] > 0 ? 1 : 0)) * cell;
        // Distances count from the origin, not from start, so they compare directly with t1 and
        // the best hit. With cell size 2, origin 1, d 0.5 and start in cell 0, the first crossing
        // is at (2 - 1) / 0.5 = 2 and the next ones follow every 4.
        next[a] = (boundary - origin[a]) / d;
        delta[a] = cell / std::abs(d);
    }
    const Vec3 end = origin + ray.dir * t1;
    // One cell plus one for each boundary crossed: from (0, 0, 0) to (3, 1, 0) is 5 cells.
    int64_t cells = 1;
    for (int a = 0; a < 3; ++a)
        cells += std::abs(static_cast<int64_t>(q.hash.cellCoordinate(end[a])) - c[a]);
    if (cells > kMaxQueryCells || std::abs(c[0]) > 30000 || std::abs(c[1]) > 30000 ||
        std::abs(c[2]) > 30000) {
        for (uint32_t e = 0; e < q.slot.size(); ++e)
            if (q.firstVisit(e, stamp)) ray.test(q.slot[e], filter);
        return ray.slot != kNone;
    }
    // The break below is the usual end; the count bounds the walk even if rounding keeps that from
    // being reached.
    for (int64_t walked = 0; walked < cells + 3; ++walked) {
        q.hash.forEachInCell(c[0], c[1], c[2], [&](uint32_t e) {
            if (q.firstVisit(e, stamp)) ray.test(q.slot[e], filter);
        });
        // The axis whose boundary comes next; on a tie the lower axis steps first.
        const int a = next[0] <= next[1] ? (next[0] <= next[2] ? 0 : 2) : (next[1] <= next[2] ? 1 : 2);
        // Strictly greater, so a cell that begins exactly at the best hit is still searched for a
        // tie in a lower slot.
        if (next[a] > std::min(t1, ray.best)) break;
        c[a] += step[a];
        next[a] += delta[a];
    }
    return ray.slot != kNone;
}

// A null cache makes RayBest build every shape from the collider, so neither the index nor the
// cache can influence the answer.
bool Queries::raycastEveryCollider(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                                   const QueryFilter& filter) {
    float len = glm::length(direction);
    if (len < 1e-9f || !(maxDistance > 0.f)) return false;
    RayBest ray{origin, direction / len, maxDistance, kNone, &hit, nullptr, {}};
    const PhysicsTables& t = tables();
    for (uint32_t id = 0; id < t.colliders.size(); ++id)
        ray.test(id, filter);
    return ray.slot != kNone;
}

// Gathers slots by bounding box, sorts them, then applies the filter and the exact test. Results
// are appended to out, which is not cleared; the return value counts only those added.
int Queries::overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, const QueryFilter& filter,
                           float cellSize, ShapeCache& shapes) {
    const physics::WorldShape ball = ballShape(center, radius);
    QueryIndex& q = index;
    q.refresh(cellSize, shapes);
    q.found.clear();
    const uint32_t stamp = q.nextQuery();
    auto candidate = [&](uint32_t e) {
        if (q.firstVisit(e, stamp) && q.bounds[e].intersects(ball.aabb)) q.found.push_back(q.slot[e]);
    };
    int64_t cells = 1;
    int32_t lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        lo[a] = q.hash.cellCoordinate(ball.aabb.min[a]);
        hi[a] = q.hash.cellCoordinate(ball.aabb.max[a]);
        // Cells in the box around the ball: spans of 3, 2 and 1 make 6. The 64-bit product leaves
        // room for wide spans.
        cells *= static_cast<int64_t>(hi[a]) - lo[a] + 1;
    }
    if (cells > kMaxQueryCells) {
        // Walks the entries by number, which covers the large ones as well.
        for (uint32_t e = 0; e < q.slot.size(); ++e)
            candidate(e);
    } else {
        for (int32_t z = lo[2]; z <= hi[2]; ++z)
            for (int32_t y = lo[1]; y <= hi[1]; ++y)
                for (int32_t x = lo[0]; x <= hi[0]; ++x)
                    q.hash.forEachInCell(x, y, z, candidate);
        for (uint32_t e : q.hash.large())
            candidate(e);
    }
    for (size_t k = 0; k < q.looseSlot.size(); ++k)
        if (q.looseBounds[k].intersects(ball.aabb)) q.found.push_back(q.looseSlot[k]);
    // Terrains join without a box check here; touchesBall makes it. No slot can appear twice,
    // since a collider is a terrain, loose or an active entry, never two of these.
    q.found.insert(q.found.end(), q.terrains.begin(), q.terrains.end());
    // In slot order, as a walk over every collider would find them.
    std::sort(q.found.begin(), q.found.end());
    int added = 0;
    physics::WorldShape s;
    for (uint32_t id : q.found) {
        Collider* c = tables().colliders[id];
        if (!passes(c, filter) || !touchesBall(ball, id, *c, s, &shapes)) continue;
        out.push_back(c);
        ++added;
    }
    return added;
}

int Queries::overlapSphereEveryCollider(Vec3 center, float radius, std::vector<Collider*>& out,
                                        const QueryFilter& filter) {
    const physics::WorldShape ball = ballShape(center, radius);
    int added = 0;
    physics::WorldShape s;
    for (Collider* c : tables().colliders) {
        // The slot number matters only to a cache, and none is passed here.
        if (!passes(c, filter) || !touchesBall(ball, c->proxyId(), *c, s, nullptr)) continue;
        out.push_back(c);
        ++added;
    }
    return added;
}

// Where terrains lie over each other the highest ground wins. The height is written only when some
// terrain answers, and its incoming value is never compared.
bool Queries::terrainHeight(float x, float z, float& height) {
    bool found = false;
    physics::WorldShape s;
    for (Collider* c : tables().colliders) {
        if (!c || c->shape() != Collider::Shape::Terrain || !participates(c)) continue;
        physics::placeTerrain(*c, s);  // the ground test needs no bounds
        float h;
        if (physics::terrainHeight(s, x, z, h) && (!found || h > height)) {
            height = h;
            found = true;
        }
    }
    return found;
}

}  // namespace engine::physics
