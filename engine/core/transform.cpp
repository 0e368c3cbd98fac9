/*
 * Computes world poses from local ones and writes world poses back as local ones. World getters of
 * a parented transform go through worldPose, which compares its stamp with lastChangeInChain and
 * rebuilds from the parent when something in the chain has changed; matrix and inverse follow on
 * demand. World setters convert through the parent and then stamp the change, which is what makes
 * the cached values of everything below go stale.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/object.h"

namespace engine {

namespace {
const Transform* parentOf(const Transform& t) {
    Object* p = t.object().parent();
    return p ? &p->transform() : nullptr;
}
}  // namespace

const Transform::WorldPose& Transform::worldPose() const {
    // A root's world values are its local ones; only its matrix and inverse are kept here.
    const Transform* p = parentOf(*this);
    // The stamp is compared with the chain, not the global count: taken at 7, the values stand
    // when an unrelated transform makes change 8 and are rebuilt once a parent makes change 9.
    if (world_.valid && lastChangeInChain() <= world_.stamp) return world_;
    world_.stamp = poseChanges_;
    world_.valid = true;
    world_.matrixValid = false;
    world_.inverseValid = false;
    if (!p) {
        world_.position = localPosition_;
        world_.rotation = localRotation_;
        world_.scale = localScale_;
        return world_;
    }
    const Mat4& up = p->worldMatrix();  // the parent's world values are current from here
    const WorldPose& parent = p->world_;
    world_.position = Vec3(up * Vec4(localPosition_, 1.f));
    world_.rotation = glm::normalize(parent.rotation * localRotation_);
    // Scales multiply per axis, so shear from a rotated child under uneven scale shows only in the
    // matrix.
    world_.scale = parent.scale * localScale_;
    return world_;
}

const Mat4& Transform::worldMatrix() const {
    // Taken when first asked for: the parent's matrix it is made from is the one the world values
    // were taken with, since nothing on the chain has changed while they stay current.
    const WorldPose& w = worldPose();
    if (!w.matrixValid) {
        const Transform* p = parentOf(*this);
        world_.matrix = p ? p->worldMatrix() * localMatrix() : localMatrix();
        world_.matrixValid = true;
    }
    return world_.matrix;
}

Vec3 Transform::position() const {
    return object().parent() ? worldPose().position : localPosition_;
}

Quat Transform::rotation() const {
    return object().parent() ? worldPose().rotation : localRotation_;
}

Vec3 Transform::lossyScale() const {
    return object().parent() ? worldPose().scale : localScale_;
}

uint64_t Transform::lastChangeInChain() const {
    uint64_t latest = changedAt_;
    for (const Transform* p = parentOf(*this); p; p = parentOf(*p))
        latest = std::max(latest, p->changedAt_);
    return latest;
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parentOf(*this);
    // A parent at (10, 0, 0) with scale 2 and no rotation turns world (14, 0, 0) into local (2, 0,
    // 0); the parent's matrix must be invertible.
    localPosition_ = p ? p->inverseTransformPoint(world) : world;
    noteOwnPoseChange();
}

void Transform::setRotation(Quat world) {
    const Transform* p = parentOf(*this);
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
    noteOwnPoseChange();
}

Mat4 Transform::localMatrix() const {
    Mat4 m = glm::mat4_cast(localRotation_);
    // Scaling the rotation's columns gives translation times rotation times scale, so points are
    // scaled first.
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = Vec4(localPosition_, 1.f);
    return m;
}

Mat4 Transform::localToWorld() const {
    return worldMatrix();
}

Mat4 Transform::worldToLocal() const {
    // Comes before the flag is read, since a rebuild in here clears inverseValid.
    const Mat4& m = worldMatrix();
    if (!world_.inverseValid) {
        world_.inverse = glm::inverse(m);
        world_.inverseValid = true;
    }
    return world_.inverse;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return Vec3(localToWorld() * Vec4(local, 1.f));
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    return Vec3(worldToLocal() * Vec4(world, 1.f));
}

void Transform::translate(Vec3 delta, bool worldSpace) {
    // The delta is turned but not scaled, so its length holds in world units under a scaled
    // parent.
    setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::rotate(Vec3 eulerDegrees, bool worldSpace) {
    Quat q = fromEuler(eulerDegrees);
    // Multiplying on the left turns about world axes, on the right about the object's own.
    if (worldSpace)
        setRotation(q * rotation());
    else
        setLocalRotation(localRotation_ * q);
}

void Transform::rotate(Vec3 axis, float degrees, bool worldSpace) {
    Quat q = angleAxis(degrees, axis);
    if (worldSpace)
        setRotation(q * rotation());
    else
        setLocalRotation(localRotation_ * q);
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    if (glm::length(dir) < 1e-9f) return;
    setRotation(lookRotation(dir, worldUp));
}

}  // namespace engine
