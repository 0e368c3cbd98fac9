/*
 * Keeps one static list of enabled markers and works out each marker's position and heading. A
 * marker remembers its own slot in listIndex_, -1 while unlisted, so leaving needs no search. Both
 * onDisable() and the destructor call unlist(), which does nothing when the marker is already off
 * the list.
 */
#include "engine/kits/minimap/minimap_marker.h"

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {

namespace {
// Live markers only: each removes itself when it is disabled, deactivated or destroyed.
std::vector<MinimapMarker*>& listed() {
    static std::vector<MinimapMarker*> markers;
    return markers;
}
}  // namespace

MinimapMarker::~MinimapMarker() {
    unlist();
}

Vec3 MinimapMarker::position() const {
    return transform().position();
}

float MinimapMarker::heading() const {
    const Vec3 f = transform().forward();
    float deg = std::atan2(f.x, f.z) * kRad2Deg;
    // atan2 gives -90 for an object facing -X, which becomes 270.
    return deg < 0.f ? deg + 360.f : deg;
}

std::span<MinimapMarker* const> MinimapMarker::enabledMarkers() {
    return {listed().data(), listed().size()};
}

size_t MinimapMarker::enabledCount() {
    return listed().size();
}

void MinimapMarker::onEnable() {
    if (listIndex_ >= 0) return;
    auto& list = listed();
    listIndex_ = static_cast<int>(list.size());
    list.push_back(this);
}

void MinimapMarker::onDisable() {
    unlist();
}

void MinimapMarker::unlist() {
    if (listIndex_ < 0) return;
    auto& list = listed();
    const size_t i = static_cast<size_t>(listIndex_);
    if (i < list.size() && list[i] == this) {
        // The last marker takes the freed slot and must learn its new index, or its own removal
        // would fail the check above. If this marker is itself the last, it is copied onto itself
        // and then popped.
        list[i] = list.back();
        list[i]->listIndex_ = listIndex_;
        list.pop_back();
    }
    listIndex_ = -1;
}

}  // namespace engine
