#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/spatial_hash.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"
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
    uint64_t colliderEpoch = 1;     // changes whenever a collider enters or leaves the table
    std::vector<uint64_t> entered;  // per slot: colliderEpoch when its collider entered
};

Tables& tables() {
    static Tables t;
    return t;
}

PhysicsWorld* gInstance = nullptr;

// A collider takes part while it is live and neither it nor any of its objects waits to be destroyed.
// For one that takes part, `lastChange` is the latest pose change on its chain (its transform's
// lastChangeInChain()), found in the same walk up.
bool participates(const Collider* c, uint64_t& lastChange) {
    if (!c || !c->isActiveAndEnabled() || c->destroyQueued()) return false;
    uint64_t latest = 0;
    for (const Object* o = &c->object(); o; o = o->parent()) {
        if (o->destroyQueued()) return false;
        latest = std::max(latest, o->transform().ownChange());
    }
    lastChange = latest;
    return true;
}

bool participates(const Collider* c) {
    uint64_t lastChange = 0;
    return participates(c, lastChange);
}

bool passes(const Collider* c, const QueryFilter& filter) {
    if (!participates(c)) return false;
    if (c->isTrigger && !filter.includeTriggers) return false;
    if (!((filter.layerMask >> (c->object().layer() & 31)) & 1u)) return false;
    if (filter.ignoreBody && c->attachedRigidbody() == filter.ignoreBody) return false;
    return true;
}

// Per collider slot: its world shape as last built, with what it was built from, so a collider
// whose transform chain and fields have not changed since (static scenery) is not rebuilt by the
// step or the query index. A terrain is placed anew each time (that is cheap), but the height range
// of its grid is walked once per grid: a grid is known by its address and its samples' storage.
struct ShapeCache {
    struct GridKey {
        const Heightfield* field = nullptr;
        const float* samples = nullptr;
        size_t count = 0;
        int countX = 0, countZ = 0;
        bool operator==(const GridKey&) const = default;
    };
    // What each step reads of every collider comes first, in one cache line.
    struct CachedShape {
        uint64_t entered = 0;      // Tables::entered of the slot when built; 0: nothing cached
        uint64_t poses = 0;        // Transform::poseChanges() when built
        uint64_t version = 0;      // a number of its own for every shape built
        uint64_t changedStep = 0;  // the physics step in which it was built
        Vec3 center{0.f};
        Vec3 params{0.f};
        physics::WorldShape shape;
        GridKey grid;  // a terrain's grid and its height range
        physics::HeightRange range;
        // The grid's owner besides its address: a grid freed and another made at the same address
        // (its samples too) would pass for the cached one. The weak reference keeps the owner's
        // count alive, so no later grid can share it.
        std::weak_ptr<const Heightfield> gridOwner;
    };
    std::vector<CachedShape> slots;
    const Tables& table = tables();
    uint64_t versions = 0;
    uint64_t now = 0;  // the physics step running (or the last one)

    // The shape fields buildShape reads besides the pose and centre.
    static Vec3 shapeParams(const Collider& c) {
        switch (c.shape()) {
            case Collider::Shape::Sphere:
                return Vec3(static_cast<const SphereCollider&>(c).radius, 0.f, 0.f);
            case Collider::Shape::Capsule: {
                const auto& cc = static_cast<const CapsuleCollider&>(c);
                return Vec3(cc.radius, cc.height, static_cast<float>(static_cast<int>(cc.direction)));
            }
            case Collider::Shape::Box:
                return static_cast<const BoxCollider&>(c).size;
            case Collider::Shape::Terrain:
                break;
        }
        return Vec3(0.f);
    }

    CachedShape& slot(uint32_t id) {
        if (slots.size() <= id) slots.resize(std::max<size_t>(tables().colliders.size(), id + 1));
        return slots[id];
    }

    // The height range of the terrain's grid in slot id, or null without a usable grid.
    const physics::HeightRange* rangeOf(uint32_t id, const Collider& c) {
        const std::shared_ptr<const Heightfield>& owner = static_cast<const TerrainCollider&>(c).heightfield;
        const Heightfield* f = physics::usableField(owner.get());
        if (!f) return nullptr;
        CachedShape& cached = slot(id);
        const GridKey key{f, f->heights.data(), f->heights.size(), f->countX, f->countZ};
        const uint64_t entered = tables().entered[id];
        const bool sameOwner = !cached.gridOwner.owner_before(owner) && !owner.owner_before(cached.gridOwner);
        if (cached.entered != entered || !(cached.grid == key) || !sameOwner) {
            cached = CachedShape{};
            cached.entered = entered;
            cached.grid = key;
            cached.gridOwner = owner;
            cached.range = physics::heightRange(*f);
        }
        return &cached.range;
    }

    // The world shape of the collider in slot id as it is now, from the cache when still current.
    void get(uint32_t id, const Collider& c, physics::WorldShape& out) { out = current(id, c, out); }
    // The same without a copy: the cached shape itself, or for a terrain `terrain` placed anew. The
    // reference holds until the cache grows (a collider in a slot beyond `slots`).
    const physics::WorldShape& current(uint32_t id, const Collider& c, physics::WorldShape& terrain) {
        return current(id, c, terrain, c.transform().lastChangeInChain());
    }
    // The same for a caller that has the collider's lastChangeInChain() at hand.
    const physics::WorldShape& current(uint32_t id, const Collider& c, physics::WorldShape& terrain,
                                       uint64_t lastChange) {
        if (c.shape() == Collider::Shape::Terrain) {
            physics::buildShape(c, terrain, rangeOf(id, c));
            return terrain;
        }
        const uint64_t entered = table.entered[id];
        CachedShape& cached = slot(id);
        const Vec3 params = shapeParams(c);
        if (cached.entered == entered && lastChange <= cached.poses && cached.center == c.center &&
            cached.params == params)
            return cached.shape;
        physics::buildShape(c, cached.shape);
        cached.entered = entered;
        cached.version = ++versions;
        cached.changedStep = now;
        cached.poses = Transform::poseChanges();
        cached.center = c.center;
        cached.params = params;
        return cached.shape;
    }
};

// The spatial hash of the queries (raycast, overlapSphere). It is refreshed on the first query after
// a pose changed anywhere or a collider came or went, but not rebuilt each time: the colliders
// that have kept their shapes for a while (scenery) stay hashed as they were, and the others
// (what moves, what changed lately) are "loose", tested one by one with their bounds as they are
// now. An entry whose collider changed or left is switched off and the collider goes loose; the
// hash is built again once a quarter of it is switched off or the quiet loose colliders reach a
// quarter of it. A candidate found either way is tested with its shape as it is now.
struct QueryIndex {
    static constexpr uint64_t kQuietRefreshes = 30;

    uint64_t poses = ~0ull, colliders = ~0ull;
    float builtCell = -1.f;
    bool built = false;
    std::vector<uint32_t> slot;  // entry -> collider slot
    std::vector<Bounds> bounds;
    std::vector<uint64_t> version;  // entry -> the cached shape it was hashed with
    std::vector<uint8_t> active;    // entry -> still as it was hashed
    std::vector<uint8_t> include;
    std::vector<uint32_t> terrains;  // collider slots, tested on every query
    std::vector<uint32_t> looseSlot;
    std::vector<Bounds> looseBounds;
    std::vector<float> extents;
    physics::SpatialHash hash;
    Bounds all;                   // of every entry
    std::vector<uint32_t> stamp;  // per entry: the last query that tested it
    uint32_t query = 0;
    std::vector<uint32_t> found;  // slots of an overlap query, sorted before they are handed out
    // Per collider slot: its entry + 1 (0: none), the last shape seen and the refresh that saw it
    // change.
    std::vector<uint32_t> member;
    std::vector<uint64_t> seenVersion, changedAt;
    std::vector<uint64_t> seenAt;  // per entry: the last refresh that found its collider as hashed
    uint64_t refreshes = 0;
    size_t switchedOff = 0;

    void refresh(float fixedCellSize, ShapeCache& shapes) {
        const Tables& t = tables();
        if (poses == Transform::poseChanges() && colliders == t.colliderEpoch && builtCell == fixedCellSize)
            return;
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
            if (refreshes - changedAt[id] >= kQuietRefreshes || changedAt[id] == 0) ++quietLoose;
        }
        // Entries whose collider changed, left or came back as another are switched off.
        for (uint32_t e = 0; e < slot.size(); ++e) {
            if (!active[e] || seenAt[e] == refreshes) continue;
            active[e] = 0;
            member[slot[e]] = 0;
            ++switchedOff;
        }
        if (!built || builtCell != fixedCellSize || switchedOff * 4 > slot.size() ||
            (quietLoose > 0 && quietLoose * 4 >= slot.size() + quietLoose))
            rebuild(fixedCellSize);
        poses = Transform::poseChanges();
        colliders = t.colliderEpoch;
        builtCell = fixedCellSize;
    }

    // Hashes the quiet loose colliders together with the entries still as they were hashed.
    void rebuild(float fixedCellSize) {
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
            all = e == 0 ? bounds[e]
                         : Bounds{glm::min(all.min, bounds[e].min), glm::max(all.max, bounds[e].max)};
        }
        include.assign(bounds.size(), 1);
        active.assign(bounds.size(), 1);
        seenAt.assign(bounds.size(), refreshes);
        float cell = fixedCellSize;
        if (cell <= 0.f) {
            cell = 1.f;
            if (!extents.empty()) {
                auto mid = extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2);
                std::nth_element(extents.begin(), mid, extents.end());
                cell = std::clamp(*mid * 2.f, 0.25f, 256.f);
            }
        }
        hash.build(bounds, include, cell, true);
        stamp.assign(bounds.size(), 0);
        query = 0;
        switchedOff = 0;
        built = true;
    }
    // Forgets everything (a scene went): the next query builds it from scratch.
    void clear() {
        for (uint32_t id : slot)
            if (id < member.size()) member[id] = 0;
        slot.clear();
        bounds.clear();
        version.clear();
        active.clear();
        looseSlot.clear();
        looseBounds.clear();
        built = false;
        poses = colliders = ~0ull;
    }
    // A new query number; an entry met again in another cell under the same number is skipped.
    uint32_t nextQuery() {
        if (++query == 0) {
            std::fill(stamp.begin(), stamp.end(), 0u);
            query = 1;
        }
        return query;
    }
    // Whether a query meets this entry for the first time (switched-off entries are never met).
    bool firstVisit(uint32_t entry, uint32_t q) {
        if (stamp[entry] == q || !active[entry]) return false;
        stamp[entry] = q;
        return true;
    }
};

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
        uint8_t heard = 0;           // sides (1: a, 2: b) whose enter has been delivered
        physics::Contact contact;    // normal from b towards a
        Vec3 relativeVelocity{0.f};  // a's velocity minus b's
    };
    struct Event {
        EventType type;
        uint32_t pair;  // index into prev for enter, stay and collision enter
        uint8_t sides;  // for an exit: the sides that heard the enter
        Ref<Collider> a, b;
    };
    // The bodies' working copy during a step; velocities go back to the bodies before the events.
    struct BodyState {
        Vec3 correction{0.f};
        Vec3 velocity{0.f};
        float inverseMass = 0.f;
        uint8_t freeze = 0;
    };

    Vec3 gravity{0.f, -9.81f, 0.f};
    float cellSize = 0.f;
    uint32_t layerMatrix[32];

    ShapeCache shapeCache;

    // Per collider slot, rebuilt each step. A shape is the cached one of its slot (a terrain's is
    // placed into `terrainShapes`), read through a pointer, so a collider that has not changed costs
    // no copy.
    std::vector<const physics::WorldShape*> shapes;
    std::vector<physics::WorldShape> terrainShapes;
    std::vector<Bounds> bounds;
    std::vector<uint8_t> include;  // in the broadphase this step
    struct Proxy {
        uint32_t body = kNone;  // slot of the owning body
        int32_t layer = 0;
        uint8_t trigger = 0;
    };
    std::vector<Proxy> proxies;
    struct BodySeen {
        uint64_t epoch = 0;    // Tables::bodyEpoch when looked up
        uint64_t entered = 0;  // Tables::entered of the slot then
        uint32_t body = kNone;
    };
    std::vector<BodySeen> bodySeen;   // per collider slot
    std::vector<uint32_t> pairCount;  // alive pairs in `prev`
    std::vector<uint32_t> terrains;
    std::vector<uint32_t> bodied;  // active non-terrain colliders that belong to a body
    std::vector<uint32_t> dense;   // packed index -> collider slot
    size_t denseCount = 0;

    std::vector<BodyState> bodyState;
    physics::SpatialHash hash;
    std::vector<ColliderPair> candidates;
    std::vector<float> extents;

    std::vector<Pair> prev, cur;
    std::vector<Event> events;
    bool delivering = false;
    QueryIndex queries;

    // The resting part of the broadphase: colliders without a body whose shapes have not changed for
    // kRestSteps steps (scenery, creatures standing still), hashed once with the pairs among them
    // that touch, and kept while every one of them stays as it was taken (same shape, trigger flag
    // and layer, no body, still taking part) and the layers' rules stay the same. Each step hashes
    // only the others (bodies and what moved lately), or sweeps them when they are few, and looks
    // up in the resting hash those of them that can meet a resting collider at all. Two resting
    // colliders touch the same way on every step, so their pairs are found when the set is taken
    // and handed to each step as they are.
    struct Resting {
        physics::SpatialHash hash;
        std::vector<uint32_t> slots;     // resting index -> collider slot
        std::vector<uint64_t> versions;  // the cached shape each was taken with
        std::vector<uint8_t> trigger;    // the trigger flag and layer each was taken with
        std::vector<int32_t> layer;
        std::vector<Bounds> bounds;
        std::vector<uint8_t> include;
        std::vector<ColliderPair> pairs;  // bounds that meet among them, by resting index
        std::vector<Pair> touching;       // the pairs among them that touch and may interact
        std::vector<uint32_t> member;     // per collider slot: resting index + 1, or 0
        std::vector<uint32_t> stamp;      // per resting index: the last lookup that met it
        uint32_t lookup = 0;
        uint32_t layers = 0, triggerLayers = 0;  // the layers the resting colliders (triggers) are on
        uint64_t layerRules = 0;                 // Impl::layerRules when taken
    };
    static constexpr uint64_t kRestSteps = 25;
    static constexpr size_t kFewMoving = 256;
    Resting resting;
    std::vector<uint32_t> denseOf;     // per collider slot: its packed index this step
    std::vector<uint32_t> moving;      // the moving colliders' packed indices this step
    std::vector<uint8_t> restFlag;     // per packed index: one of the resting set this step
    std::vector<uint32_t> sweep;       // the moving ones in order of their bounds' lower x
    std::vector<uint32_t> sweptSlots;  // the slots of the last sweep, in its order
    std::vector<uint32_t> sweepMark;   // per collider slot: whether this sweep takes it (yet)
    uint32_t sweepRound = 0;

    uint64_t stepCount = 0;
    uint64_t layerRules = 1;       // counts the changes of the layer matrix
    bool restingPairsDue = false;  // the candidates of this pass leave the resting pairs out

    Impl() { std::fill(std::begin(layerMatrix), std::end(layerMatrix), 0xffffffffu); }

    bool layersCollide(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return true;
        return (layerMatrix[a] >> b) & 1u;
    }

    // Shapes, bodies and broadphase flags of every collider as they are now, packed densely (index
    // k is the collider in slot dense[k]) so that the step skips free slots.
    void add(uint32_t id, Collider* c, const Tables& t, uint64_t lastChange) {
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

    void prepare() {
        Tables& t = tables();
        size_t n = t.colliders.size();
        shapes.resize(n);
        terrainShapes.resize(n);
        bodySeen.resize(n);
        // Sized before any shape is taken, so the cache does not move while the step reads it.
        if (shapeCache.slots.size() < n) shapeCache.slots.resize(n);
        bounds.resize(n);
        include.resize(n);
        proxies.resize(n);
        pairCount.resize(n, 0);
        bodyState.resize(t.bodies.size());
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

    // Twice the median of the given extents (it reorders them), unless a cell size is set.
    float chooseCellSize(std::vector<float>& sizes) const {
        if (cellSize > 0.f) return cellSize;
        if (sizes.empty()) return 1.f;
        auto mid = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
        std::nth_element(sizes.begin(), mid, sizes.end());
        return std::clamp(*mid * 2.f, 0.25f, 256.f);
    }
    static float extentOf(const Bounds& b) {
        Vec3 size = b.size();
        return std::max({size.x, size.y, size.z});
    }

    // Whether packed collider k is the resting collider its slot was taken as.
    // Marks in restFlag the packed colliders that are the resting colliders their slots were taken
    // as, and counts them (`seen`) and the quiet ones outside the set (`quiet`).
    void markResting(size_t& seen, size_t& quiet) {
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

    void dropResting() {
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

    // Takes every quiet collider without a body into the resting hash.
    void rebuildResting() {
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
            r.touching.push_back(makePair(i, j, isTrigger ? kTrigger : kSolid, c, Vec3(0.f)));
        }
        r.stamp.assign(r.bounds.size(), 0);
        r.lookup = 0;
    }

    // Whether packed moving collider k can meet any resting collider: one of a layer its own meets,
    // and a trigger unless k is a trigger or has a body.
    bool meetsResting(uint32_t k) const {
        const Proxy& px = proxies[k];
        if (px.layer < 0 || px.layer > 31) return true;
        const uint32_t others = px.trigger || px.body != kNone ? resting.layers : resting.triggerLayers;
        return (layerMatrix[px.layer] & others) != 0;
    }

    // Splits this step's colliders into resting and moving ones (include[] then marks the moving),
    // taking the resting set anew when one of it changed or enough others have come to rest.
    void partition() {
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

    void addCandidate(uint32_t i, uint32_t j) {
        candidates.push_back(i < j ? ColliderPair{i, j} : ColliderPair{j, i});
    }

    // The resting colliders whose bounds meet those of moving collider k.
    void meetResting(uint32_t k) {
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

    // The pairs among the moving colliders whose bounds meet, in the order testing each pair would
    // give (by packed index): they are swept along x in order of their lower edge, so each meets only
    // those that begin before it ends, and the pairs found are sorted.
    void sweepMoving() {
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

    void findCandidates(bool bruteForce) {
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

    bool mayInteract(uint32_t i, uint32_t j) const {
        const Proxy &pi = proxies[i], &pj = proxies[j];
        if (pi.body != kNone && pi.body == pj.body) return false;
        if (!pi.trigger && !pj.trigger && pi.body == kNone && pj.body == kNone) return false;
        return layersCollide(pi.layer, pj.layer);
    }

    // The shape of collider i, moved by what the contacts so far did to its body (`scratch` holds
    // the moved copy when there is one).
    const physics::WorldShape& shapeNow(uint32_t i, physics::WorldShape& scratch) const {
        uint32_t b = proxies[i].body;
        if (b == kNone || bodyState[b].correction == Vec3(0.f)) return *shapes[i];
        scratch = *shapes[i];
        scratch.translate(bodyState[b].correction);
        return scratch;
    }

    Vec3 velocityOf(uint32_t i) const {
        uint32_t b = proxies[i].body;
        return b != kNone ? bodyState[b].velocity : Vec3(0.f);
    }

    // Pushes apart the bodies of a solid contact (a along +normal) and cancels their approach.
    void resolve(uint32_t i, uint32_t j, const physics::Contact& c) {
        uint32_t bi = proxies[i].body, bj = proxies[j].body;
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
        if (ia > 0.f) bodyState[bi].velocity += c.normal * (impulse * ia);
        if (ib > 0.f) bodyState[bj].velocity -= c.normal * (impulse * ib);
    }

    // Records a pair of packed colliders i and j under their slots, lower slot first (the contact's
    // normal and the relative velocity then turn round with it).
    void addPair(uint32_t i, uint32_t j, Kind kind, const physics::Contact& c, Vec3 relativeVelocity) {
        cur.push_back(makePair(i, j, kind, c, relativeVelocity));
    }
    Pair makePair(uint32_t i, uint32_t j, Kind kind, const physics::Contact& c, Vec3 relativeVelocity) const {
        Pair p;
        p.a = dense[i];
        p.b = dense[j];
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

    // Exact tests of the broadphase candidates and of bodies against the terrain; solid contacts are
    // resolved as they are found when `resolveContacts` is set.
    void narrowphase(bool resolveContacts) {
        physics::Contact c;
        physics::WorldShape scratchA, scratchB;
        // The resting colliders touching each other, as found when they came to rest (no body on
        // either side, so nothing to resolve). The pairs are sorted by key before anything reads them.
        if (restingPairsDue) cur.insert(cur.end(), resting.touching.begin(), resting.touching.end());
        for (const ColliderPair& cp : candidates) {
            uint32_t i = cp.a, j = cp.b;
            if (!mayInteract(i, j)) continue;
            bool isTrigger = proxies[i].trigger || proxies[j].trigger;
            const physics::WorldShape& a = shapeNow(i, scratchA);
            const physics::WorldShape& b = shapeNow(j, scratchB);
            if (!physics::contact(a, b, isTrigger ? 0.f : kContactSkin, c)) continue;
            Vec3 rel = velocityOf(i) - velocityOf(j);
            addPair(i, j, isTrigger ? kTrigger : kSolid, c, rel);
            if (!isTrigger && resolveContacts) resolve(i, j, c);
        }
        for (uint32_t i : bodied) {
            for (uint32_t t : terrains) {
                if (!layersCollide(proxies[i].layer, proxies[t].layer)) continue;
                bool isTrigger = proxies[i].trigger || proxies[t].trigger;
                const physics::WorldShape& a = shapeNow(i, scratchA);
                if (!physics::terrainContact(a, *shapes[t], isTrigger ? 0.f : kContactSkin, c)) continue;
                if (!isTrigger && resolveContacts) {
                    BodyState& bs = bodyState[proxies[i].body];
                    if (bs.inverseMass > 0.f) {
                        // Lift straight up onto the ground and stop the fall into it.
                        if (c.depth > 0.f) bs.correction.y += c.depth;
                        float into = glm::dot(bs.velocity, c.normal);
                        if (into < 0.f) bs.velocity -= c.normal * into;
                    }
                }
                addPair(i, t, isTrigger ? kTrigger : kSolid, c, velocityOf(i));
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
                st.velocity = b->velocity_;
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
            st.velocity = v;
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
            Rigidbody* b = t.bodies[s];
            if (!b) continue;
            if (!b->isKinematic) b->velocity_ = st.velocity;
            if (st.correction == Vec3(0.f)) continue;
            for (int axis = 0; axis < 3; ++axis)
                if (st.freeze & (1u << axis)) st.correction[axis] = 0.f;
            Transform& tr = b->transform();
            tr.setPosition(tr.position() + st.correction);
            st.correction = Vec3(0.f);
        }
    }

    void queue(EventType type, uint32_t pair, uint32_t a, uint32_t b, uint8_t sides = 3) {
        Tables& t = tables();
        events.push_back({type, pair, sides, Ref<Collider>(t.colliders[a]), Ref<Collider>(t.colliders[b])});
    }

    // Compares this step's pairs with the last step's and queues the events; this step's pairs
    // become the kept ones.
    void mergePairs() {
        std::sort(cur.begin(), cur.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
        auto ended = [&](const Pair& o) {
            if (o.alive && o.kind == kTrigger && o.heard) queue(kExit, kNone, o.a, o.b, o.heard);
        };
        size_t p = 0;
        for (size_t ci = 0; ci < cur.size(); ++ci) {
            Pair& c = cur[ci];
            while (p < prev.size() && prev[p].key < c.key)
                ended(prev[p++]);
            if (p < prev.size() && prev[p].key == c.key) {
                const Pair& o = prev[p++];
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
            if (q.kind == kTrigger && q.heard) queue(kExit, kNone, q.a, q.b, q.heard);
            if (pairCount[id] == 0) break;
        }
    }

    bool pairLive(const Event& e) const {
        if (e.type == kExit) return e.a && e.b;
        return e.pair < prev.size() && prev[e.pair].alive && participates(e.a.get()) &&
               participates(e.b.get());
    }

    void dispatchTo(const ObjectRef& target, const Event& e, bool sideA, const Collision* collision) {
        for (size_t k = 0;; ++k) {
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

    // One side of a pair hears an event; a side hears an exit only if it heard the enter.
    void deliverSide(const Event& e, bool sideA) {
        if (!pairLive(e)) return;
        uint8_t bit = sideA ? 1 : 2;
        if (e.type == kExit && !(e.sides & bit)) return;
        if (e.type == kEnter || e.type == kCollisionEnter) prev[e.pair].heard |= bit;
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
    ++impl_->layerRules;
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
    m.shapeCache.now = ++m.stepCount;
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
    impl_->dropResting();
    impl_->queries.clear();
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
        out.push_back({p.a, p.b});  // slots, lower first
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

namespace {

// The nearest hit wins; of hits at the same distance, the collider in the lower slot, so the index
// and the brute-force oracle agree.
struct RayBest {
    Vec3 origin, dir;
    float best;
    uint32_t slot = kNone;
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
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(dir[axis]) < 1e-12f) {
            if (origin[axis] < b.min[axis] || origin[axis] > b.max[axis]) return false;
            continue;
        }
        float inv = 1.f / dir[axis];
        float a = (b.min[axis] - origin[axis]) * inv, c = (b.max[axis] - origin[axis]) * inv;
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
    if (!s.aabb.intersects(ball.aabb)) return false;
    physics::Contact contact;
    return c.shape() == Collider::Shape::Terrain ? physics::terrainContact(ball, s, 0.f, contact)
                                                 : physics::contact(ball, s, 0.f, contact);
}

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

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           const QueryFilter& filter) const {
    float len = glm::length(direction);
    if (len < 1e-9f || !(maxDistance > 0.f)) return false;
    QueryIndex& q = impl_->queries;
    q.refresh(impl_->cellSize, impl_->shapeCache);
    RayBest ray{origin, direction / len, maxDistance, kNone, &hit, &impl_->shapeCache, {}};
    for (uint32_t id : q.terrains)
        ray.test(id, filter);
    for (uint32_t id : q.looseSlot)
        ray.test(id, filter);
    const uint32_t stamp = q.nextQuery();
    for (uint32_t e : q.hash.large())
        if (q.firstVisit(e, stamp)) ray.test(q.slot[e], filter);
    float t0 = 0.f, t1 = maxDistance;
    if (q.bounds.empty() || !clipRay(q.all, origin, ray.dir, t0, t1)) return ray.slot != kNone;
    // Walk the cells the ray crosses, nearest first, until the next one starts beyond the best hit.
    const float cell = q.hash.cellSize();
    const Vec3 start = origin + ray.dir * t0;
    int32_t c[3], step[3];
    float next[3], delta[3];
    for (int a = 0; a < 3; ++a) {
        c[a] = q.hash.cellCoordinate(start[a]);
        const float d = ray.dir[a];
        step[a] = d > 0.f ? 1 : (d < 0.f ? -1 : 0);
        if (step[a] == 0) {
            next[a] = delta[a] = std::numeric_limits<float>::infinity();
            continue;
        }
        const float boundary = static_cast<float>(c[a] + (step[a] > 0 ? 1 : 0)) * cell;
        next[a] = (boundary - origin[a]) / d;
        delta[a] = cell / std::abs(d);
    }
    const Vec3 end = origin + ray.dir * t1;
    int64_t cells = 1;
    for (int a = 0; a < 3; ++a)
        cells += std::abs(static_cast<int64_t>(q.hash.cellCoordinate(end[a])) - c[a]);
    if (cells > kMaxQueryCells || std::abs(c[0]) > 30000 || std::abs(c[1]) > 30000 ||
        std::abs(c[2]) > 30000) {
        for (uint32_t e = 0; e < q.slot.size(); ++e)
            if (q.firstVisit(e, stamp)) ray.test(q.slot[e], filter);
        return ray.slot != kNone;
    }
    for (int64_t walked = 0; walked < cells + 3; ++walked) {
        q.hash.forEachInCell(c[0], c[1], c[2], [&](uint32_t e) {
            if (q.firstVisit(e, stamp)) ray.test(q.slot[e], filter);
        });
        const int a = next[0] <= next[1] ? (next[0] <= next[2] ? 0 : 2) : (next[1] <= next[2] ? 1 : 2);
        if (next[a] > std::min(t1, ray.best)) break;
        c[a] += step[a];
        next[a] += delta[a];
    }
    return ray.slot != kNone;
}

bool PhysicsWorld::raycastEveryCollider(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                                        const QueryFilter& filter) const {
    float len = glm::length(direction);
    if (len < 1e-9f || !(maxDistance > 0.f)) return false;
    RayBest ray{origin, direction / len, maxDistance, kNone, &hit, nullptr, {}};
    const Tables& t = tables();
    for (uint32_t id = 0; id < t.colliders.size(); ++id)
        ray.test(id, filter);
    return ray.slot != kNone;
}

int PhysicsWorld::overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                                QueryFilter filter) const {
    const physics::WorldShape ball = ballShape(center, radius);
    QueryIndex& q = impl_->queries;
    q.refresh(impl_->cellSize, impl_->shapeCache);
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
        cells *= static_cast<int64_t>(hi[a]) - lo[a] + 1;
    }
    if (cells > kMaxQueryCells) {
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
    q.found.insert(q.found.end(), q.terrains.begin(), q.terrains.end());
    // In slot order, as a walk over every collider would find them.
    std::sort(q.found.begin(), q.found.end());
    int added = 0;
    physics::WorldShape s;
    for (uint32_t id : q.found) {
        Collider* c = tables().colliders[id];
        if (!passes(c, filter) || !touchesBall(ball, id, *c, s, &impl_->shapeCache)) continue;
        out.push_back(c);
        ++added;
    }
    return added;
}

int PhysicsWorld::overlapSphereEveryCollider(Vec3 center, float radius, std::vector<Collider*>& out,
                                             QueryFilter filter) const {
    const physics::WorldShape ball = ballShape(center, radius);
    int added = 0;
    physics::WorldShape s;
    for (Collider* c : tables().colliders) {
        if (!passes(c, filter) || !touchesBall(ball, c->proxyId(), *c, s, nullptr)) continue;
        out.push_back(c);
        ++added;
    }
    return added;
}

bool PhysicsWorld::terrainHeight(float x, float z, float& height) const {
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

void PhysicsWorld::addCollider(Collider& c) {
    if (c.proxyId_ != kNone) return;
    Tables& t = tables();
    if (!t.freeColliders.empty()) {
        // The lowest free slot, so slots (and with them the order of events) follow creation order
        // as far as possible.
        std::pop_heap(t.freeColliders.begin(), t.freeColliders.end(), std::greater<>());
        c.proxyId_ = t.freeColliders.back();
        t.freeColliders.pop_back();
        t.colliders[c.proxyId_] = &c;
    } else {
        c.proxyId_ = static_cast<uint32_t>(t.colliders.size());
        t.colliders.push_back(&c);
        t.entered.push_back(0);
    }
    t.entered[c.proxyId_] = ++t.colliderEpoch;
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
    ++t.colliderEpoch;
    std::push_heap(t.freeColliders.begin(), t.freeColliders.end(), std::greater<>());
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
