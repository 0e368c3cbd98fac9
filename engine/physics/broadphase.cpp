#include "engine/physics/broadphase.h"

#include <algorithm>
#include <iterator>

#include "engine/physics/rigidbody.h"

namespace engine::physics {

Broadphase::Broadphase(ShapeCache& cache) : shapeCache(cache) {
    std::fill(std::begin(layerMatrix), std::end(layerMatrix), 0xffffffffu);
}

void Broadphase::add(uint32_t id, Collider* c, const PhysicsTables& t, uint64_t lastChange) {
    auto k = static_cast<uint32_t>(denseCount++);
    dense[k] = id;
    denseOf[id] = k;
    const physics::WorldShape& shape = shapeCache.current(id, *c, terrainShapes[k], lastChange);
    shapes[k] = &shape;  // its bounds are copied for the colliders that need them (see partition)
    Proxy& px = proxies[k];
    px.body = kNone;
    px.trigger = c->isTrigger;
    px.layer = c->object().layer();
    if (c->shape() == Collider::Shape::Terrain) {
        include[k] = 0;
        if (shape.field && !shape.field->empty()) terrains.push_back(k);
        return;
    }
    // The body's slot as last seen while no body came or went and the collider kept its parent
    // and its own answer (refreshRigidbody clears that); otherwise the collider is asked.
    BodySeen& seen = bodySeen[id];
    if (seen.epoch != t.bodyEpoch || seen.entered != t.entered[id] || c->bodyEpoch_ != t.bodyEpoch ||
        c->bodyParentSeen_ != c->object().parent()) {
        Rigidbody* b = c->attachedRigidbody();
        seen = {t.bodyEpoch, t.entered[id], b && b->slot_ != kNone ? b->slot_ : kNone};
    }
    if (seen.body != kNone) {
        px.body = seen.body;
        bodied.push_back(k);
    }
    include[k] = 1;
}

void Broadphase::prepare() {
    PhysicsTables& t = tables();
    size_t n = t.colliders.size();
    shapes.resize(n);
    terrainShapes.resize(n);
    bodySeen.resize(n);
    // Sized before any shape is taken, so the cache does not move while the step reads it.
    if (shapeCache.slots.size() < n) shapeCache.slots.resize(n);
    bounds.resize(n);
    include.resize(n);
    proxies.resize(n);
    terrains.clear();
    bodied.clear();
    dense.resize(n);
    denseCount = 0;
    denseOf.resize(n);
    uint64_t lastChange = 0;
    for (uint32_t id = 0; id < n; ++id)
        if (Collider* c = t.colliders[id]; participates(c, lastChange)) add(id, c, t, lastChange);
    dense.resize(denseCount);
    bounds.resize(dense.size());
    include.resize(dense.size());
}

float Broadphase::chooseCellSize(std::vector<float>& sizes) const {
    if (cellSize > 0.f) return cellSize;
    if (sizes.empty()) return 1.f;
    auto mid = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
    std::nth_element(sizes.begin(), mid, sizes.end());
    return std::clamp(*mid * 2.f, 0.25f, 256.f);
}

void Broadphase::markResting(size_t& seen, size_t& quiet) {
    const Resting& r = resting;
    const size_t count = dense.size();
    restFlag.resize(count);
    // Read through plain pointers: the byte-sized writes would otherwise make every vector be
    // looked up again after each of them.
    uint8_t* flag = restFlag.data();
    const uint8_t* inc = include.data();
    const Proxy* px = proxies.data();
    const uint32_t* slotOf = dense.data();
    const uint32_t* member = r.member.data();
    const size_t members = r.member.size();
    const uint64_t* versions = r.versions.data();
    const uint8_t* trigger = r.trigger.data();
    const int32_t* layer = r.layer.data();
    const ShapeCache::CachedShape* cached = shapeCache.slots.data();
    const uint64_t now = shapeCache.now;
    seen = quiet = 0;
    for (size_t k = 0; k < count; ++k) {
        flag[k] = 0;
        if (!inc[k] || px[k].body != kNone) continue;
        const uint32_t slot = slotOf[k];
        const uint32_t m = slot < members ? member[slot] : 0;
        const ShapeCache::CachedShape& cs = cached[slot];
        if (m && versions[m - 1] == cs.version && trigger[m - 1] == px[k].trigger &&
            layer[m - 1] == px[k].layer) {
            flag[k] = 1;
            ++seen;
        } else if (now - cs.changedStep >= kRestSteps) {
            ++quiet;
        }
    }
}

void Broadphase::dropResting() {
    Resting& r = resting;
    for (uint32_t slot : r.slots)
        if (slot < r.member.size()) r.member[slot] = 0;
    r.slots.clear();
    r.versions.clear();
    r.trigger.clear();
    r.layer.clear();
    r.bounds.clear();
    r.pairs.clear();
    r.touching.clear();
    r.layers = r.triggerLayers = 0;
}

void Broadphase::rebuildResting() {
    Resting& r = resting;
    dropResting();
    for (uint32_t k = 0; k < dense.size(); ++k) {
        if (!include[k] || proxies[k].body != kNone) continue;
        const ShapeCache::CachedShape& cs = shapeCache.slots[dense[k]];
        if (shapeCache.now - cs.changedStep < kRestSteps) continue;
        r.member[dense[k]] = static_cast<uint32_t>(r.slots.size() + 1);
        r.slots.push_back(dense[k]);
        r.versions.push_back(cs.version);
        r.trigger.push_back(proxies[k].trigger);
        r.layer.push_back(proxies[k].layer);
        r.bounds.push_back(shapes[k]->aabb);
        const int32_t layer = proxies[k].layer;
        const uint32_t bits = layer >= 0 && layer <= 31 ? 1u << layer : 0xffffffffu;
        r.layers |= bits;
        if (proxies[k].trigger) r.triggerLayers |= bits;
    }
    r.layerRules = layerRules;
    r.include.assign(r.bounds.size(), 1);
    extents.clear();
    for (const Bounds& b : r.bounds)
        extents.push_back(extentOf(b));
    r.hash.build(r.bounds, r.include, chooseCellSize(extents), true);
    r.hash.findPairs(r.bounds, r.pairs);
    // Neither side has a body, so only a pair with a trigger on layers that meet can touch; both
    // shapes stay as they are while the set is kept. Resting indices follow the packed order, so
    // each pair is tested as the step would test it.
    physics::Contact c;
    for (const ColliderPair& p : r.pairs) {
        const uint32_t i = denseOf[r.slots[p.a]], j = denseOf[r.slots[p.b]];
        if (!mayInteract(i, j)) continue;
        const bool isTrigger = proxies[i].trigger || proxies[j].trigger;
        if (!physics::contact(*shapes[i], *shapes[j], isTrigger ? 0.f : kContactSkin, c)) continue;
        r.touching.push_back(makePair(dense[i], dense[j], isTrigger ? kTrigger : kSolid, c, Vec3(0.f)));
    }
    r.stamp.assign(r.bounds.size(), 0);
    r.lookup = 0;
}

bool Broadphase::meetsResting(uint32_t k) const {
    const Proxy& px = proxies[k];
    if (px.layer < 0 || px.layer > 31) return true;
    const uint32_t others = px.trigger || px.body != kNone ? resting.layers : resting.triggerLayers;
    return (layerMatrix[px.layer] & others) != 0;
}

void Broadphase::partition() {
    Resting& r = resting;
    const size_t n = tables().colliders.size();
    r.member.resize(n, 0);  // denseOf is filled by prepare()
    size_t seen = 0, quiet = 0;
    markResting(seen, quiet);
    // Taken anew when one of it changed, or when the quiet ones outside are a quarter of what it
    // would hold (so a creature stopping now and then does not rebuild it each time).
    if (seen != r.slots.size() || (quiet > 0 && quiet * 4 >= r.slots.size() + quiet) ||
        r.layerRules != layerRules) {
        rebuildResting();
        markResting(seen, quiet);
    }
    const size_t count = dense.size();
    moving.resize(count);
    uint32_t* out = moving.data();
    uint8_t* inc = include.data();
    const uint8_t* flag = restFlag.data();
    size_t m = 0;
    for (size_t k = 0; k < count; ++k) {
        if (!inc[k]) continue;
        if (flag[k])
            inc[k] = 0;
        else
            out[m++] = static_cast<uint32_t>(k);
    }
    moving.resize(m);
    // Only the moving colliders' bounds are read from here on (the resting ones are hashed with
    // theirs): copied now, not for every collider in prepare().
    for (uint32_t k : moving)
        bounds[k] = shapes[k]->aabb;
}

void Broadphase::meetResting(uint32_t k) {
    Resting& r = resting;
    if (++r.lookup == 0) {
        std::fill(r.stamp.begin(), r.stamp.end(), 0u);
        r.lookup = 1;
    }
    const Bounds& b = bounds[k];
    auto meet = [&](uint32_t e) {
        if (r.stamp[e] == r.lookup) return;
        r.stamp[e] = r.lookup;
        if (r.bounds[e].intersects(b)) addCandidate(k, denseOf[r.slots[e]]);
    };
    int32_t lo[3], hi[3];
    int64_t cells = 1;
    for (int a = 0; a < 3; ++a) {
        lo[a] = r.hash.cellCoordinate(b.min[a]);
        hi[a] = r.hash.cellCoordinate(b.max[a]);
        cells *= static_cast<int64_t>(hi[a]) - lo[a] + 1;
    }
    if (cells > 64) {  // a large collider: testing every resting one is cheaper
        for (uint32_t e = 0; e < r.bounds.size(); ++e)
            meet(e);
        return;
    }
    for (int32_t z = lo[2]; z <= hi[2]; ++z)
        for (int32_t y = lo[1]; y <= hi[1]; ++y)
            for (int32_t x = lo[0]; x <= hi[0]; ++x)
                r.hash.forEachInCell(x, y, z, meet);
    for (uint32_t e : r.hash.large())
        meet(e);
}

void Broadphase::sweepMoving() {
    // Taken in the order of the last sweep (creatures move little in a step), newcomers after
    // them, and put in order by insertion, which costs little on a list nearly in order.
    const size_t n = tables().colliders.size();
    if (sweepMark.size() < n) sweepMark.resize(n, 0);
    if (++sweepRound >= 0x7fffffffu) {
        std::fill(sweepMark.begin(), sweepMark.end(), 0u);
        sweepRound = 1;
    }
    const uint32_t wanted = sweepRound * 2 - 1, taken = sweepRound * 2;  // never 0
    // Read through plain pointers: the writes below cannot move what they point at.
    const Bounds* box = bounds.data();
    const uint32_t* slotOf = dense.data();
    uint32_t* mark = sweepMark.data();
    for (uint32_t k : moving) {
        const Bounds& b = box[k];
        // Bounds with no x range of numbers meet nothing (every comparison with them fails).
        if (b.min.x == b.min.x && b.max.x == b.max.x) mark[slotOf[k]] = wanted;
    }
    sweep.resize(moving.size());
    uint32_t* order = sweep.data();
    size_t count = 0;
    for (uint32_t slot : sweptSlots)
        if (slot < n && mark[slot] == wanted) {
            mark[slot] = taken;
            order[count++] = denseOf[slot];
        }
    for (uint32_t k : moving)
        if (mark[slotOf[k]] == wanted) order[count++] = k;
    sweep.resize(count);
    for (size_t i = 1; i < count; ++i) {
        const uint32_t k = order[i];
        const float x = box[k].min.x;
        size_t j = i;
        for (; j > 0; --j) {
            const uint32_t o = order[j - 1];
            const float ox = box[o].min.x;
            if (!(x != ox ? x < ox : k < o)) break;
            order[j] = o;
        }
        order[j] = k;
    }
    sweptSlots.resize(count);
    for (size_t i = 0; i < count; ++i)
        sweptSlots[i] = slotOf[order[i]];
    const size_t first = candidates.size();
    for (size_t a = 0; a < count; ++a) {
        const Bounds& ba = box[order[a]];
        for (size_t b = a + 1; b < count; ++b) {
            const Bounds& bb = box[order[b]];
            if (bb.min.x > ba.max.x) break;
            if (ba.intersects(bb)) addCandidate(order[a], order[b]);
        }
    }
    std::sort(candidates.begin() + static_cast<std::ptrdiff_t>(first), candidates.end());
}

void Broadphase::findCandidates(bool bruteForce) {
    candidates.clear();
    restingPairsDue = false;
    if (bruteForce) {
        for (uint32_t k = 0; k < dense.size(); ++k)
            bounds[k] = shapes[k]->aabb;
        for (uint32_t i = 0; i < include.size(); ++i) {
            if (!include[i]) continue;
            for (uint32_t j = i + 1; j < include.size(); ++j)
                if (include[j] && bounds[i].intersects(bounds[j])) candidates.push_back({i, j});
        }
        return;
    }
    partition();
    if (moving.size() <= kFewMoving) {
        sweepMoving();
    } else {
        extents.clear();
        for (uint32_t k : moving)
            extents.push_back(extentOf(bounds[k]));
        hash.build(bounds, include, chooseCellSize(extents));
        hash.findPairs(bounds, candidates);
    }
    if (!resting.slots.empty()) {
        for (uint32_t k : moving)
            if (meetsResting(k)) meetResting(k);
        restingPairsDue = true;
    }
}

}  // namespace engine::physics
