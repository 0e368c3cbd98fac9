/*
 * Turns a route into world positions and measures it. count() chooses where the points come from,
 * the list or the children, and both point() overloads wrap their index around it. length() and
 * nearest() read the points afresh through point(), while the caching overload keeps its result in
 * a struct the caller owns.
 */
#include "engine/kits/path_follower/waypoint_path.h"

#include "engine/core/object.h"

namespace engine {

size_t WaypointPath::count() const {
    return points.empty() ? object().children().size() : points.size();
}

Vec3 WaypointPath::point(size_t i) const {
    const size_t n = count();
    if (n == 0) return transform().position();
    if (!points.empty()) return transform().transformPoint(points[i % n]);
    return object().children()[i % n]->transform().position();
}

Vec3 WaypointPath::point(size_t i, PointCache& cache) const {
    const size_t n = count();
    if (n == 0) return transform().position();
    const size_t k = i % n;
    const Object& source = points.empty() ? *object().children()[k] : object();
    const Vec3 local = points.empty() ? Vec3(0.f) : points[k];
    const HandleId id = source.id();
    // The coordinates are compared too, because editing a listed point moves no transform and the
    // stamp alone would miss it.
    if (cache.source == id && cache.index == k && cache.local == local &&
        source.transform().lastChangeInChain() <= cache.stamp)
        return cache.world;
    cache.source = id;
    cache.index = k;
    cache.local = local;
    cache.stamp = Transform::poseChanges();
    cache.world = point(k);
    return cache.world;
}

float WaypointPath::length() const {
    const size_t n = count();
    if (n < 2) return 0.f;
    float total = 0.f;
    for (size_t i = 0; i + 1 < n; ++i)
        total += glm::distance(point(i), point(i + 1));
    // A square of side 10 gives 30 from the loop and 40 with this side. Two closed points count
    // their segment twice, there and back.
    if (closed) total += glm::distance(point(n - 1), point(0));
    return total;
}

size_t WaypointPath::nearest(Vec3 worldPosition) const {
    const size_t n = count();
    size_t best = 0;
    float bestDist = 0.f;
    for (size_t i = 0; i < n; ++i) {
        const Vec3 d = point(i) - worldPosition;
        const float dist = glm::dot(d, d);
        // The first point seeds bestDist. The strict comparison keeps the lower index on a tie,
        // and squared distances order the same as real ones.
        if (i == 0 || dist < bestDist) {
            best = i;
            bestDist = dist;
        }
    }
    return best;
}

}  // namespace engine
