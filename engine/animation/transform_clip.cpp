/*
 * Checks a clip's keys once in finalize, then answers pose queries by finding the key before a
 * time and blending towards the next one. Sampling relies on finalize having run: the search needs
 * sorted keys and the rotation blend expects unit quaternions.
 */
#include "engine/animation/transform_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_asset_error.h"

namespace engine {

namespace {

// Works for each key type with a `time` member. Equal neighbouring times pass, which allows a
// jump; the finite test comes first because NaN would slip through both comparisons.
template <class Key>
void checkKeys(const std::vector<Key>& keys, std::string_view file, const std::string& field) {
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string at = field + "[" + std::to_string(i) + "].time";
        if (!std::isfinite(keys[i].time) || keys[i].time < 0.f)
            throw AnimationAssetError(std::string(file), at, "must be a time of 0 seconds or more");
        if (i > 0 && keys[i].time < keys[i - 1].time)
            throw AnimationAssetError(std::string(file), at, "keys must be in time order");
    }
}

// Index of the last key at or before `time` (keys sorted, at least one).
template <class Key>
size_t keyBefore(const std::vector<Key>& keys, float time) {
    // upper_bound finds the first key later than `time`, so the one before it is wanted. With keys
    // at 0, 1, 1 and 2 and time 1 it stops at index 3 and gives 2, the last of the equal keys. A
    // time before the first key gives 0.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

}  // namespace

// All checks come before the first change, so a throw leaves the clip as it was.
void TransformClip::finalize(std::string_view file, std::string_view field) {
    const std::string base(field);
    checkKeys(position, file, base + ".position");
    checkKeys(rotation, file, base + ".rotation");
    checkKeys(events, file, base + ".events");
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].operation.find('.') == std::string::npos)
            throw AnimationAssetError(std::string(file),
                                      base + ".events[" + std::to_string(i) + "].operation",
                                      "must name an operation as \"Type.operation\"");
    if (!std::isfinite(length) || length < 0.f)
        throw AnimationAssetError(std::string(file), base + ".length", "must be 0 seconds or more");
    // A length set by hand is kept, even if shorter than the tracks. Otherwise the latest end
    // counts: position to 1 s and an event at 1.5 s give 1.5. back() is the latest key because the
    // order was checked above.
    if (length == 0.f) {
        if (!position.empty()) length = std::max(length, position.back().time);
        if (!rotation.empty()) length = std::max(length, rotation.back().time);
        if (!events.empty()) length = std::max(length, events.back().time);
    }
    // addRotation stores its value as given, so unit length is ensured here.
    for (auto& k : rotation)
        k.value = glm::normalize(k.value);
}

Vec3 TransformClip::samplePosition(float time) const {
    // The origin is only a filler; hasPosition() tells a caller whether to apply it.
    if (position.empty()) return Vec3(0.f);
    const size_t i = keyBefore(position, time);
    // Holds the end keys: the first for earlier times, the last for later ones.
    if (i + 1 >= position.size() || time <= position[i].time) return position[i].value;
    const PositionKey& a = position[i];
    const PositionKey& b = position[i + 1];
    const float span = b.time - a.time;
    // Between keys at 1 s and 3 s, time 1.5 gives 0.5 / 2 = 0.25, a quarter of the way.
    const float t = span > 0.f ? (time - a.time) / span : 1.f;
    return glm::mix(a.value, b.value, std::clamp(t, 0.f, 1.f));
}

Quat TransformClip::sampleRotation(float time) const {
    if (rotation.empty()) return identityQuat();
    const size_t i = keyBefore(rotation, time);
    if (i + 1 >= rotation.size() || time <= rotation[i].time) return rotation[i].value;
    const RotationKey& a = rotation[i];
    const RotationKey& b = rotation[i + 1];
    const float span = b.time - a.time;
    const float t = span > 0.f ? (time - a.time) / span : 1.f;
    return slerp(a.value, b.value, t);
}

}  // namespace engine
