// Transform: an object's pose, local to its parent, with world-space accessors.
//
// World values are computed from the parent chain on demand, so a parent's move is seen by its
// children at once. A child keeps the world values it last computed (matrix, inverse, position,
// rotation, scale) and reuses them while neither it nor an ancestor changed since, which the change
// stamps tell; they are computed with the same sums as a walk of the chain would do, so a cached
// value is bit for bit the one computed afresh. Rotations are quaternions; Euler accessors use the
// engine's Z, X, Y order.
#pragma once

#include <cstdint>

#include "engine/math/math.h"

namespace engine {

class Object;

class Transform {
  public:
    explicit Transform(Object& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        noteOwnPoseChange();
    }
    void setLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        noteOwnPoseChange();
    }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        noteOwnPoseChange();
    }
    Vec3 localEulerAngles() const { return toEuler(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(fromEuler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return toEuler(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(fromEuler(degrees)); }
    void setPositionAndRotation(Vec3 p, Quat q) {
        setPosition(p);
        setRotation(q);
    }

    Vec3 forward() const { return rotation() * vec3::forward; }
    Vec3 up() const { return rotation() * vec3::up; }
    Vec3 right() const { return rotation() * vec3::right; }

    Mat4 localMatrix() const;
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

    // Moves by `delta`, in world axes or (the default) in this object's own axes.
    void translate(Vec3 delta, bool worldSpace = false);
    // Rotates by Euler angles in degrees about this object's own axes (or the world axes).
    void rotate(Vec3 eulerDegrees, bool worldSpace = false);
    void rotate(Vec3 axis, float degrees, bool worldSpace = false);
    // Turns so that forward points at `target`.
    void lookAt(Vec3 target, Vec3 worldUp = vec3::up);

    Object& object() const { return owner_; }

    // Counts every change to any transform's pose (position, rotation, scale, parent) in the process,
    // so a cache of world poses (the physics queries' index) can tell that it is still current.
    static uint64_t poseChanges() { return poseChanges_; }
    static void notePoseChange() { ++poseChanges_; }
    // Records a change of this transform's own pose or parent (stamped with the new count).
    void noteOwnPoseChange() { changedAt_ = ++poseChanges_; }
    // The count at the latest change of this transform or any of its ancestors (0: never changed),
    // so a cache of this object's world pose taken at count N is current while this is <= N.
    uint64_t lastChangeInChain() const;
    // The count at the latest change of this transform's own pose or parent (0: never changed).
    uint64_t ownChange() const { return changedAt_; }

  private:
    // The world values of a transform with a parent, taken at change count `stamp`; the matrix and
    // its inverse only once asked for (most moved children, a collider or a creature's part, are
    // asked only for their position and rotation).
    struct WorldPose {
        uint64_t stamp = 0;
        bool valid = false;
        bool matrixValid = false;
        bool inverseValid = false;
        Mat4 matrix{1.f};
        Mat4 inverse{1.f};
        Quat rotation{1.f, 0.f, 0.f, 0.f};
        Vec3 position{0.f};
        Vec3 scale{1.f};
    };
    // This transform's world values, recomputed first when they are older than a change in its chain.
    const WorldPose& worldPose() const;
    // Its world matrix, made from the parent's when first asked for after the values were taken.
    const Mat4& worldMatrix() const;

    static inline uint64_t poseChanges_ = 0;
    Object& owner_;
    uint64_t changedAt_ = 0;
    Vec3 localPosition_{0.f};
    Quat localRotation_{1.f, 0.f, 0.f, 0.f};
    Vec3 localScale_{1.f};
    mutable WorldPose world_;
};

}  // namespace engine
