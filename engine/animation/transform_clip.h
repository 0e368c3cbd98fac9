// TransformClip: a keyframed move of one object, for camera flights and other scripted motion.
//
// A clip has a position track and a rotation track (either may be empty, which leaves that part of
// the pose alone) in the object's local space, and events at times that call registered operations.
// Positions interpolate linearly and rotations spherically between keys; before the first key and
// after the last the end key holds. Times are in seconds from the start of the clip.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {

struct PositionKey {
    float time = 0.f;
    Vec3 value{0.f};
};

struct RotationKey {
    float time = 0.f;
    Quat value{1.f, 0.f, 0.f, 0.f};
};

// A named operation ("Type.operation") called on a component of the animated object.
struct ClipEvent {
    float time = 0.f;  // seconds
    std::string operation;
};

class TransformClip {
  public:
    std::string name;
    // Playing length in seconds; 0 means "up to the last key".
    float length = 0.f;
    bool loop = false;
    std::vector<PositionKey> position;  // sorted by time
    std::vector<RotationKey> rotation;  // sorted by time
    std::vector<ClipEvent> events;      // sorted by time

    void addPosition(float time, Vec3 value) { position.push_back({time, value}); }
    // Rotation key from Euler angles in degrees (the engine's Z, X, Y order).
    void addRotationEuler(float time, Vec3 degrees) { rotation.push_back({time, fromEuler(degrees)}); }
    void addRotation(float time, Quat value) { rotation.push_back({time, value}); }
    void addEvent(float time, std::string operation) { events.push_back({time, std::move(operation)}); }

    // Checks the keys and fills in the length; throws AnimationAssetError naming `file` and
    // `field` (the clip's place in its asset) when keys are out of order or times are negative.
    void finalize(std::string_view file, std::string_view field);

    // The length the clip plays for (after finalize: never 0 unless the clip has no keys).
    float duration() const { return length; }
    bool hasPosition() const { return !position.empty(); }
    bool hasRotation() const { return !rotation.empty(); }
    // Samples the tracks at `time` seconds (clamped to the keys).
    Vec3 samplePosition(float time) const;
    Quat sampleRotation(float time) const;
};

}  // namespace engine
