/*
 * Supplies a terrain's height range, walking the grid again only when the slot's occupant or grid
 * has changed.
 */
#include "engine/physics/shape_cache.h"

#include "engine/physics/terrain_collider.h"

namespace engine::physics {

// The collider must be a terrain, as the cast is unchecked. The pointer refers into slots and
// holds until that vector grows.
const physics::HeightRange* ShapeCache::rangeOf(uint32_t id, const Collider& c) {
    const std::shared_ptr<const Heightfield>& owner = static_cast<const TerrainCollider&>(c).heightfield;
    const Heightfield* f = physics::usableField(owner.get());
    if (!f) return nullptr;
    CachedShape& cached = slot(id);
    const GridKey key{f, f->heights.data(), f->heights.size(), f->countX, f->countZ};
    const uint64_t entered = tables().entered[id];
    // Neither owner ordering before the other means they share one control block, which can be
    // compared even after the grid is freed.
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

}  // namespace engine::physics
