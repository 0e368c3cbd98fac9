/*
 * Sprays blood from a ring of four clouds. Each call takes the next slot, builds a cloud there if
 * the slot is empty, then poses, shows and restarts it, so a fifth spray takes back the cloud of
 * the first even if it is still visible.
 */
#include "game/levels/water/blood_pool.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/particle_burst.h"
#include "game/levels/water/pooled_cloud.h"

namespace game {

void BloodPool::spray(const engine::Prefab& blood, engine::Vec3 position, engine::Quat rotation,
                      engine::Object* attachTo) {
    if (!blood.build) return;
    engine::ObjectRef& slot = clouds_[next_];
    next_ = (next_ + 1) % clouds_.size();
    engine::Object* cloud = slot.get();
    if (!cloud) {
        cloud = engine::instantiate(blood, position, rotation);
        cloud->add<PooledCloud>();
        slot = cloud;
    }
    // A cloud left on a mouth that has gone becomes a scene root again.
    if (cloud->parent() != attachTo) cloud->setParent(attachTo);
    // Posed after parenting, so a change of parent cannot shift it.
    cloud->transform().setPosition(position);
    cloud->transform().setRotation(rotation);
    if (auto* life = cloud->get<PooledCloud>()) life->show();
    if (auto* burst = cloud->getInChildren<engine::ParticleBurst>(true)) burst->Play();
}

}  // namespace game
