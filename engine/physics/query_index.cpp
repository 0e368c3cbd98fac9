/*
 * Splits the colliders into terrains, entries hashed with their present shape, and loose ones
 * listed with current bounds. A refresh sorts every collider into one of these, switches off
 * entries that no longer hold, and rebuilds the hash when enough has shifted. Entry numbers change
 * on a rebuild, so member, which maps a collider slot to its entry + 1, has to be rewritten along
 * with slot.
 */
#include "engine/physics/query_index.h"

#include "engine/core/transform.h"
#include "engine/physics/physics_tables.h"

namespace engine::physics {

void QueryIndex::refresh(float fixedCellSize, ShapeCache& shapes) {
    const PhysicsTables& t = tables();
    if (poses == Transform::poseChanges() && colliders == t.colliderEpoch && builtCell == fixedCellSize)
        return;
    // The first refresh is number 1, which leaves 0 in changedAt free to mean that no change was
    // seen.
    ++refreshes;
    const size_t n = t.colliders.size();
    member.resize(n, 0);
    seenVersion.resize(n, 0);
    changedAt.resize(n, 0);
    terrains.clear();
    looseSlot.clear();
    looseBounds.clear();
    size_t quietLoose = 0;
    physics::WorldShape s;
    for (uint32_t id = 0; id < n; ++id) {
        Collider* c = t.colliders[id];
        if (!participates(c)) continue;
        if (c->shape() == Collider::Shape::Terrain) {
            terrains.push_back(id);
            continue;
        }
        // Must come before the version is read: this call brings the cached shape up to date and
        // grows the cache to hold the slot.
        shapes.get(id, *c, s);
        const uint64_t v = shapes.slots[id].version;
        if (seenVersion[id] != v) {
            // A shape seen for the first time counts as quiet, so a scene that stands still is
            // hashed at once.
            changedAt[id] = seenVersion[id] == 0 ? 0 : refreshes;
            seenVersion[id] = v;
        }
        if (const uint32_t m = member[id]; m && active[m - 1] && version[m - 1] == v) {
            seenAt[m - 1] = refreshes;
            continue;
        }
        looseSlot.push_back(id);
        looseBounds.push_back(s.aabb);
        // Quiet after 30 refreshes unchanged: a shape that changed at refresh 10 still counts as
        // moving at 39 and as quiet at 40.
        if (refreshes - changedAt[id] >= kQuietRefreshes || changedAt[id] == 0) ++quietLoose;
    }
    // Entries whose collider changed, left or came back as another are switched off.
    for (uint32_t e = 0; e < slot.size(); ++e) {
        if (!active[e] || seenAt[e] == refreshes) continue;
        active[e] = 0;
        member[slot[e]] = 0;
        ++switchedOff;
    }
    // With 100 entries, 26 switched off force a rebuild and 25 do not; 34 quiet loose colliders do
    // (136 >= 134), 33 do not (132 < 133).
    if (!built || builtCell != fixedCellSize || switchedOff * 4 > slot.size() ||
        (quietLoose > 0 && quietLoose * 4 >= slot.size() + quietLoose))
        rebuild(fixedCellSize);
    poses = Transform::poseChanges();
    colliders = t.colliderEpoch;
    builtCell = fixedCellSize;
}

// Relies on the loose lists and versions the running refresh has just filled. Active entries are
// packed to the front in place, which works because kept never passes e.
void QueryIndex::rebuild(float fixedCellSize) {
    size_t kept = 0;
    for (uint32_t e = 0; e < slot.size(); ++e) {
        if (!active[e]) continue;
        member[slot[e]] = static_cast<uint32_t>(kept + 1);
        slot[kept] = slot[e];
        bounds[kept] = bounds[e];
        version[kept] = version[e];
        ++kept;
    }
    slot.resize(kept);
    bounds.resize(kept);
    version.resize(kept);
    size_t loose = 0;
    for (size_t k = 0; k < looseSlot.size(); ++k) {
        const uint32_t id = looseSlot[k];
        // The opposite of the quiet test in refresh: what changed lately stays loose.
        if (changedAt[id] != 0 && refreshes - changedAt[id] < kQuietRefreshes) {
            looseSlot[loose] = id;
            looseBounds[loose] = looseBounds[k];
            ++loose;
            continue;
        }
        member[id] = static_cast<uint32_t>(slot.size() + 1);
        slot.push_back(id);
        bounds.push_back(looseBounds[k]);
        version.push_back(seenVersion[id]);
    }
    looseSlot.resize(loose);
    looseBounds.resize(loose);
    extents.clear();
    for (size_t e = 0; e < bounds.size(); ++e) {
        Vec3 size = bounds[e].size();
        extents.push_back(std::max({size.x, size.y, size.z}));
        // The first entry replaces the old box. Without entries the old box stays, so readers
        // check bounds first.
        all = e == 0 ? bounds[e] : Bounds{glm::min(all.min, bounds[e].min), glm::max(all.max, bounds[e].max)};
    }
    include.assign(bounds.size(), 1);
    active.assign(bounds.size(), 1);
    seenAt.assign(bounds.size(), refreshes);
    float cell = fixedCellSize;
    if (cell <= 0.f) {
        cell = 1.f;
        if (!extents.empty()) {
            auto mid = extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2);
            // The cell is twice the median of the largest extents, so one huge collider does not
            // swell it: extents 1, 2 and 10 give 4.
            std::nth_element(extents.begin(), mid, extents.end());
            cell = std::clamp(*mid * 2.f, 0.25f, 256.f);
        }
    }
    hash.build(bounds, include, cell, true);
    // Stamps of 0 match no query, since nextQuery hands out 1 first.
    stamp.assign(bounds.size(), 0);
    query = 0;
    switchedOff = 0;
    built = true;
}

void QueryIndex::clear() {
    // A link left behind would make the next refresh index the emptied arrays.
    for (uint32_t id : slot)
        if (id < member.size()) member[id] = 0;
    slot.clear();
    bounds.clear();
    version.clear();
    active.clear();
    looseSlot.clear();
    looseBounds.clear();
    built = false;
    // Differing from the real counters, these values get the next refresh past its early return.
    poses = colliders = ~0ull;
}

}  // namespace engine::physics
