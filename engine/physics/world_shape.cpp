/*
 * Places colliders in world space and answers three questions about them: do two touch, does one
 * touch the ground, and where does a ray enter. buildShape bakes the pose and scale into a
 * WorldShape, and the tests read only that, so a shape goes stale when its object moves. contact
 * and raycast pick a routine by shape type, while ground contact samples the heightfield under a
 * few low points instead. The contact tests accept gaps up to the skin and report them as negative
 * depth. A terrain shape borrows its heightfield by raw pointer, so the grid has to outlive it.
 */
#include "engine/physics/world_shape.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"

namespace engine::physics {

namespace {

// Often compared with a squared length, where it means 0.001 units: a core segment shorter than
// that is treated as a point.
constexpr float kEpsilon = 1e-6f;

float maxAbs(Vec3 v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

Bounds segmentBounds(Vec3 p0, Vec3 p1, float r) {
    return {glm::min(p0, p1) - Vec3(r), glm::max(p0, p1) + Vec3(r)};
}

// Closest points of segments p1q1 and p2q2 (parameters s and t in 0..1).
void closestSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
    // a and e are squared lengths, and f is how far p1 lies along the second segment, scaled by e.
    // That is why f / e is the answer when the first segment is a point.
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.f, t = 0.f;
    if (a <= kEpsilon && e <= kEpsilon) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= kEpsilon) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kEpsilon) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            // denom falls to zero for parallel segments, where many pairs are equally close; s
            // then starts at 0 and t follows from it.
            float b = glm::dot(d1, d2), denom = a * e - b * b;
            s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            // Once t is clamped to an end, s has to be found again for that end. With segments
            // (0,0,0)-(4,0,0) and (1,1,0)-(3,3,0), s is first 0 and t is -0.5; t becomes 0 and s
            // becomes 4 / 16 = 0.25, the point (1,0,0).
            if (t < 0.f) {
                t = 0.f;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1.f) {
                t = 1.f;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// A direction at right angles to nothing in particular, for coincident centres.
Vec3 fallbackNormal(Vec3 hint) {
    // With no usable length in the hint either, up is returned, so callers always get a unit
    // vector and never divide by zero.
    float l = glm::length(hint);
    return l > kEpsilon ? hint / l : vec3::up;
}

bool roundRound(const WorldShape& a, const WorldShape& b, float skin, Contact& out) {
    Vec3 ca, cb;
    closestSegmentSegment(a.p0, a.p1, b.p0, b.p1, ca, cb);
    Vec3 d = ca - cb;
    float dist2 = glm::dot(d, d), reach = a.radius + b.radius;
    // Squares are compared so that distant pairs are turned away before the square root.
    if (dist2 > (reach + skin) * (reach + skin)) return false;
    float dist = std::sqrt(dist2);
    out.normal = dist > kEpsilon ? d / dist : fallbackNormal(a.center - b.center);
    out.depth = reach - dist;
    // Half way through the overlap. With both radii 0.5 and cores 0.9 apart, the depth is 0.1 and
    // the point lies 0.45 from b's core.
    out.point = cb + out.normal * (b.radius - out.depth * 0.5f);
    return true;
}

float distance2ToBox(Vec3 p, Vec3 half) {
    // Clamping needs half extents that are not negative, which buildShape ensures. A point inside
    // the box is its own nearest point, giving distance zero.
    Vec3 q = glm::clamp(p, -half, half);
    Vec3 d = p - q;
    return glm::dot(d, d);
}

// Round shape a against box b; the normal points from the box towards a.
bool roundBox(const WorldShape& a, const WorldShape& box, float skin, Contact& out) {
    // Works in the box's own axes, where the nearest point is a plain clamp. The conjugate undoes
    // the rotation only because the quaternion has unit length.
    Quat inv = glm::conjugate(box.rotation);
    Vec3 s0 = inv * (a.p0 - box.center), s1 = inv * (a.p1 - box.center);
    // The distance from a segment point to the box is convex along the segment: a golden-section
    // search finds the closest point.
    float t = 0.f;
    // A sphere's core has no length, so it skips the search and keeps t at 0.
    if (glm::dot(s1 - s0, s1 - s0) > kEpsilon) {
        float lo = 0.f, hi = 1.f;
        constexpr float g = 0.61803398875f;
        float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
        float f1 = distance2ToBox(s0 + (s1 - s0) * x1, box.half),
              f2 = distance2ToBox(s0 + (s1 - s0) * x2, box.half);
        // Each round drops the part that cannot hold the minimum and, thanks to the golden ratio,
        // reuses one of the two old samples. After 28 rounds the interval is about 1.4 millionths
        // of the segment.
        for (int i = 0; i < 28; ++i) {
            if (f1 < f2) {
                hi = x2;
                x2 = x1;
                f2 = f1;
                x1 = hi - g * (hi - lo);
                f1 = distance2ToBox(s0 + (s1 - s0) * x1, box.half);
            } else {
                lo = x1;
                x1 = x2;
                f1 = f2;
                x2 = lo + g * (hi - lo);
                f2 = distance2ToBox(s0 + (s1 - s0) * x2, box.half);
            }
        }
        // When the core lies level along a face, or partly inside the box, many points tie; the
        // first comparison below then favours the p0 end.
        t = (lo + hi) * 0.5f;
        // The ends are candidates too (the search cannot reach them exactly).
        if (distance2ToBox(s0, box.half) <= distance2ToBox(s0 + (s1 - s0) * t, box.half)) t = 0.f;
        if (distance2ToBox(s1, box.half) < distance2ToBox(s0 + (s1 - s0) * t, box.half)) t = 1.f;
    }
    Vec3 p = s0 + (s1 - s0) * t;
    Vec3 q = glm::clamp(p, -box.half, box.half);
    Vec3 d = p - q;
    float dist2 = glm::dot(d, d);
    if (dist2 > (a.radius + skin) * (a.radius + skin)) return false;
    Vec3 localNormal;
    if (dist2 > kEpsilon * kEpsilon) {
        float dist = std::sqrt(dist2);
        localNormal = d / dist;
        out.depth = a.radius - dist;
    } else {
        // The core is inside the box: leave through the nearest face.
        int axis = 0;
        // Distance from the core point to the nearest face, found axis by axis. With half extents
        // of 1, a point at x = 0.8 and radius 0.5, the x face is 0.2 away and the depth is 0.7:
        // pushed that far, the centre sits at 1.5 and the surfaces just touch.
        float best = box.half.x - std::fabs(p.x);
        for (int i = 1; i < 3; ++i) {
            float f = box.half[i] - std::fabs(p[i]);
            if (f < best) {
                best = f;
                axis = i;
            }
        }
        localNormal = Vec3(0.f);
        localNormal[axis] = p[axis] >= 0.f ? 1.f : -1.f;
        out.depth = best + a.radius;
        q = p;
        // Moves the contact point out to the face being left, so it lies on the box surface as in
        // the outside case.
        q[axis] = localNormal[axis] * box.half[axis];
    }
    out.normal = box.rotation * localNormal;
    out.point = box.center + box.rotation * q;
    return true;
}

// Separating axis test: two boxes are apart exactly when some face normal or cross product of
// edges shows a gap between their projections. Of the 15 candidates, the one with the least
// overlap becomes the normal. out.depth is written along the way, so it means nothing when the
// result is false.
bool boxBox(const WorldShape& a, const WorldShape& b, float skin, Contact& out) {
    glm::mat3 ra = glm::mat3_cast(a.rotation), rb = glm::mat3_cast(b.rotation);
    Vec3 axesA[3] = {ra[0], ra[1], ra[2]}, axesB[3] = {rb[0], rb[1], rb[2]};
    Vec3 between = a.center - b.center;
    float bestDepth = 1e30f;
    Vec3 bestAxis = vec3::up;
    auto test = [&](Vec3 axis, float bias) {
        float len = glm::length(axis);
        // True here means "no separation found", so the remaining axes still get tested.
        if (len < 1e-4f) return true;  // parallel edges give no axis
        axis /= len;
        // pa and pb are how far each box reaches from its centre along the axis.
        float pa = 0.f, pb = 0.f;
        for (int i = 0; i < 3; ++i) {
            pa += a.half[i] * std::fabs(glm::dot(axesA[i], axis));
            pb += b.half[i] * std::fabs(glm::dot(axesB[i], axis));
        }
        float dist = glm::dot(between, axis);
        float depth = pa + pb - std::fabs(dist);
        if (depth < -skin) return false;
        // The bias affects only the choice; the true depth is stored. An edge overlap of 0.96
        // counts as 1.008 and so loses to a face overlap of 1.
        if (depth * bias < bestDepth) {
            bestDepth = depth * bias;
            // Flipped where needed so that the normal points from b towards a.
            bestAxis = dist >= 0.f ? axis : -axis;
            out.depth = depth;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(axesA[i], 1.f) || !test(axesB[i], 1.f)) return false;
    // Edge axes are preferred only when clearly better, which keeps resting boxes on their faces.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(glm::cross(axesA[i], axesB[j]), 1.05f)) return false;
    out.normal = bestAxis;
    // A point between the two surfaces along the normal, under the nearer centre.
    float pb = 0.f;
    for (int i = 0; i < 3; ++i)
        pb += b.half[i] * std::fabs(glm::dot(axesB[i], bestAxis));
    // The sideways part of the offset between centres. For upright unit cubes with b at the origin
    // and a at (0.4, 0.9, 0), the normal is up, the depth 0.1 and the point (0.2, 0.45, 0).
    Vec3 lateral = between - bestAxis * glm::dot(between, bestAxis);
    out.point = b.center + lateral * 0.5f + bestAxis * (pb - out.depth * 0.5f);
    return true;
}

}  // namespace

// The cell size test is written as a negation so that NaN is refused too, and the counts are
// widened before multiplying so the product does not overflow int.
const Heightfield* usableField(const Heightfield* f) {
    // A grid whose samples do not match its size would be read out of bounds: it is no ground.
    if (!f || f->empty() || !(f->cellSize > 0.f) ||
        f->heights.size() != static_cast<size_t>(f->countX) * static_cast<size_t>(f->countZ))
        return nullptr;
    return f;
}

HeightRange heightRange(const Heightfield& f) {
    if (f.heights.empty()) return {};
    auto [lo, hi] = std::minmax_element(f.heights.begin(), f.heights.end());
    return {*lo, *hi};
}

// Terrain ignores its object's rotation and scale: only the position and the collider's centre
// move it. An unusable grid leaves field null, which the ground and ray tests treat as a miss.
void placeTerrain(const Collider& c, WorldShape& s) {
    const auto& tc = static_cast<const TerrainCollider&>(c);
    s.type = Collider::Shape::Terrain;
    s.field = usableField(tc.heightfield.get());
    s.rotation = identityQuat();
    s.fieldOffset = c.transform().position() + c.center;
    s.center = s.p0 = s.p1 = s.fieldOffset;
    s.radius = 0.f;
    s.half = Vec3(0.f);
    s.aabb = {s.center, s.center};
}

void buildShape(const Collider& c, WorldShape& s, const HeightRange* range) {
    if (c.shape() == Collider::Shape::Terrain) {
        placeTerrain(c, s);
        if (s.field && !s.field->empty()) {
            // A range passed in has to belong to this same grid, since it is taken as it is and
            // sets the vertical bounds.
            const HeightRange r = range ? *range : heightRange(*s.field);
            Vec3 o = s.field->origin + s.fieldOffset;
            s.aabb = {Vec3(o.x, o.y + r.lo, o.z),
                      Vec3(o.x + s.field->sizeX(), o.y + r.hi, o.z + s.field->sizeZ())};
        }
        return;
    }
    const Transform& t = c.transform();
    s.type = c.shape();
    s.rotation = t.rotation();
    Vec3 scale = t.lossyScale();
    Vec3 position = t.position();
    // The centre offset is scaled first, then rotated, then moved to the object's position;
    // another order would misplace it under uneven scale.
    s.center = position + s.rotation * (scale * c.center);
    switch (c.shape()) {
        case Collider::Shape::Sphere: {
            const auto& sc = static_cast<const SphereCollider&>(c);
            // A sphere stays a sphere under uneven scale by taking the largest factor: radius 0.5
            // with scale (1, 2, 1) becomes 1. Absolute values cope with mirroring.
            s.radius = std::fabs(sc.radius) * maxAbs(scale);
            s.p0 = s.p1 = s.center;
            s.aabb = segmentBounds(s.p0, s.p1, s.radius);
            break;
        }
        case Collider::Shape::Capsule: {
            const auto& cc = static_cast<const CapsuleCollider&>(c);
            // Clamped because it indexes the scale and direction vectors.
            int axis = std::clamp(static_cast<int>(cc.direction), 0, 2);
            float across = 0.f;
            for (int i = 0; i < 3; ++i)
                if (i != axis) across = std::max(across, std::fabs(scale[i]));
            s.radius = std::fabs(cc.radius) * across;
            // The height includes both round caps, so the core is what remains: height 1.5 and
            // radius 0.4 give 0.75 - 0.4 = 0.35 each way. A height below the diameter gives zero,
            // which is a sphere.
            float halfCore = std::max(0.f, std::fabs(cc.height * scale[axis]) * 0.5f - s.radius);
            Vec3 dir(0.f);
            dir[axis] = 1.f;
            dir = s.rotation * dir;
            s.p0 = s.center - dir * halfCore;
            s.p1 = s.center + dir * halfCore;
            s.aabb = segmentBounds(s.p0, s.p1, s.radius);
            break;
        }
        case Collider::Shape::Box: {
            const auto& bc = static_cast<const BoxCollider&>(c);
            // Absolute values keep the half extents from going negative under mirrored scale, as
            // the clamps and projections in the tests require.
            s.half = glm::abs(bc.size * scale) * 0.5f;
            glm::mat3 m = glm::mat3_cast(s.rotation);
            // Each rotated box axis adds its absolute share to the world extents. A box with half
            // extents of 1 turned 45 degrees about the vertical reaches about 1.414 along x and z.
            Vec3 extent(0.f);
            for (int i = 0; i < 3; ++i)
                extent += glm::abs(m[i]) * s.half[i];
            s.aabb = {s.center - extent, s.center + extent};
            s.p0 = s.p1 = s.center;
            s.radius = 0.f;
            break;
        }
        case Collider::Shape::Terrain:
            break;  // placed above
    }
}

bool contact(const WorldShape& a, const WorldShape& b, float skin, Contact& out) {
    using S = Collider::Shape;
    bool aBox = a.type == S::Box, bBox = b.type == S::Box;
    if (a.type == S::Terrain || b.type == S::Terrain) return false;
    if (!aBox && !bBox) return roundRound(a, b, skin, out);
    if (aBox && bBox) return boxBox(a, b, skin, out);
    if (bBox) return roundBox(a, b, skin, out);
    // roundBox wants the round shape first, so the arguments are swapped and the normal is turned
    // back to point from b towards a.
    if (!roundBox(b, a, skin, out)) return false;
    out.normal = -out.normal;
    return true;
}

bool terrainHeight(const WorldShape& terrain, float x, float z, float& height) {
    const Heightfield* f = terrain.field;
    if (!f || f->empty()) return false;
    // The grid is looked up relative to the terrain's own offset. Off the grid the result is false
    // and height keeps its old value.
    float lx = x - terrain.fieldOffset.x, lz = z - terrain.fieldOffset.z;
    if (!f->contains(lx, lz)) return false;
    height = f->heightAt(lx, lz) + terrain.fieldOffset.y;
    return true;
}

bool terrainContact(const WorldShape& a, const WorldShape& terrain, float skin, Contact& out) {
    // The lowest points of the shape, each compared with the ground right under it.
    Vec3 points[8];
    int count = 0;
    float drop = 0.f;  // how far below each point the shape reaches
    if (a.type == Collider::Shape::Box) {
        // A box turned about the vertical only (an animal, a crate) has each top corner straight
        // above a bottom one, with the same ground under it and always less deep: only the bottom
        // four can be the deepest, and they are tested in the same order as among all eight.
        const bool upright = a.rotation.x == 0.f && a.rotation.z == 0.f && a.half.y >= 0.f;
        // The three bits of i choose the signs of x, y and z. Skipping those with bit 1 set leaves
        // 0, 1, 4 and 5, the bottom corners.
        for (int i = 0; i < 8; ++i) {
            if (upright && (i & 2)) continue;
            Vec3 corner((i & 1) ? a.half.x : -a.half.x, (i & 2) ? a.half.y : -a.half.y,
                        (i & 4) ? a.half.z : -a.half.z);
            points[count++] = a.center + a.rotation * corner;
        }
    } else {
        points[count++] = a.p0;
        if (a.p1 != a.p0) points[count++] = a.p1;
        drop = a.radius;
    }
    bool found = false;
    float best = -1e30f;
    for (int i = 0; i < count; ++i) {
        float h;
        // Points off the grid are passed over, so a shape hanging over the edge is still held by
        // those above the ground.
        if (!terrainHeight(terrain, points[i].x, points[i].z, h)) continue;
        // Measured straight down, not along the slope. Ground at 1.0 under a core end at 1.3 with
        // radius 0.5 gives 1.0 - 0.8 = 0.2.
        float depth = h - (points[i].y - drop);
        if (depth > best) {
            best = depth;
            out.point = Vec3(points[i].x, h, points[i].z);
            found = true;
        }
    }
    if (!found || best < -skin) return false;
    out.depth = best;
    out.normal =
        terrain.field->normalAt(out.point.x - terrain.fieldOffset.x, out.point.z - terrain.fieldOffset.z);
    return true;
}

// Keeps the stretch of the ray that lies between all three pairs of faces and fails once it is
// empty. Unlike raycast, a ray starting inside counts as a hit.
bool rayBounds(const Bounds& b, Vec3 o, Vec3 d, float maxDistance) {
    float t0 = 0.f, t1 = maxDistance;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces never crosses them, so it passes only if it starts between
        // them; this also avoids dividing by zero.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < b.min[i] || o[i] > b.max[i]) return false;
            continue;
        }
        float inv = 1.f / d[i];
        float n = (b.min[i] - o[i]) * inv, f = (b.max[i] - o[i]) * inv;
        if (n > f) std::swap(n, f);
        t0 = std::max(t0, n);
        t1 = std::min(t1, f);
        if (t0 > t1) return false;
    }
    return true;
}

namespace {

bool raySphere(Vec3 o, Vec3 d, Vec3 c, float r, float& t) {
    Vec3 oc = o - c;
    // The quadratic has no leading factor because d has unit length. From 5 away, aimed at the
    // centre of a sphere of radius 1, b is -5, cc is 24, h is 1 and t is 4.
    float b = glm::dot(oc, d), cc = glm::dot(oc, oc) - r * r;
    if (cc <= 0.f) return false;  // starts inside
    float h = b * b - cc;
    if (h < 0.f) return false;
    t = -b - std::sqrt(h);
    return t >= 0.f;
}

bool rayCapsule(Vec3 o, Vec3 d, const WorldShape& s, float& t, Vec3& n) {
    Vec3 ba = s.p1 - s.p0;
    float baba = glm::dot(ba, ba);
    float best = 1e30f;
    bool hit = false;
    // Starting inside the capsule is no hit.
    {
        Vec3 c1, c2;
        // A segment from o to o is a point, so this gives the distance from the ray's start to the
        // core.
        closestSegmentSegment(o, o, s.p0, s.p1, c1, c2);
        if (glm::dot(o - c2, o - c2) <= s.radius * s.radius) return false;
    }
    if (baba > kEpsilon) {
        Vec3 oa = o - s.p0;
        float bard = glm::dot(ba, d), baoa = glm::dot(ba, oa), rdoa = glm::dot(d, oa),
              oaoa = glm::dot(oa, oa);
        // The side is tested as an endless cylinder, with the equation multiplied through by baba
        // to save divisions. a nears zero for a ray along the core, which can only enter by a cap.
        float a = baba - bard * bard;
        float b = baba * rdoa - baoa * bard;
        float c = baba * oaoa - baoa * baoa - s.radius * s.radius * baba;
        float h = b * b - a * c;
        if (a > kEpsilon && h >= 0.f) {
            float tc = (-b - std::sqrt(h)) / a;
            float y = baoa + tc * bard;
            // y runs from 0 at p0 to baba at p1; a cylinder hit outside that range lies beyond the
            // core and is left to the cap spheres.
            if (tc >= 0.f && y > 0.f && y < baba) {
                best = tc;
                hit = true;
            }
        }
    }
    float tc;
    if (raySphere(o, d, s.p0, s.radius, tc) && tc < best) best = tc, hit = true;
    if (baba > kEpsilon && raySphere(o, d, s.p1, s.radius, tc) && tc < best) best = tc, hit = true;
    if (!hit) return false;
    t = best;
    Vec3 p = o + d * t, c1, c2;
    closestSegmentSegment(p, p, s.p0, s.p1, c1, c2);
    n = fallbackNormal(p - c2);
    return true;
}

bool rayBox(Vec3 o, Vec3 d, const WorldShape& s, float maxDistance, float& t, Vec3& n) {
    Quat inv = glm::conjugate(s.rotation);
    Vec3 lo = inv * (o - s.center), ld = inv * d;
    if (glm::all(glm::lessThanEqual(glm::abs(lo), s.half))) return false;  // starts inside
    float t0 = 0.f, t1 = maxDistance;
    int axis = -1;
    float sign = 1.f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(ld[i]) < 1e-12f) {
            if (lo[i] < -s.half[i] || lo[i] > s.half[i]) return false;
            continue;
        }
        float inv_ = 1.f / ld[i];
        float nr = (-s.half[i] - lo[i]) * inv_, fr = (s.half[i] - lo[i]) * inv_;
        // A ray moving the positive way enters by the low face, whose normal is negative; the swap
        // below marks the opposite case.
        float faceSign = -1.f;
        if (nr > fr) {
            std::swap(nr, fr);
            faceSign = 1.f;
        }
        // The face crossed last on the way in is the one really hit, so its axis and sign give the
        // normal.
        if (nr > t0) {
            t0 = nr;
            axis = i;
            sign = faceSign;
        }
        t1 = std::min(t1, fr);
        if (t0 > t1) return false;
    }
    if (axis < 0) return false;
    t = t0;
    Vec3 ln(0.f);
    ln[axis] = sign;
    n = s.rotation * ln;
    return true;
}

bool rayTerrain(Vec3 o, Vec3 d, const WorldShape& s, float maxDistance, float& t, Vec3& n) {
    const Heightfield* f = s.field;
    if (!f || f->empty()) return false;
    // Clip the ray to the grid's box so an endless ray marches only over the ground.
    float t0 = 0.f, t1 = maxDistance;
    Bounds box = s.aabb;
    // Level ground has bounds with no thickness. The margin leaves room to sample the ray on both
    // sides of the surface.
    box.min.y -= 1.f;
    box.max.y += 1.f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < box.min[i] || o[i] > box.max[i]) return false;
            continue;
        }
        float inv = 1.f / d[i];
        float nr = (box.min[i] - o[i]) * inv, fr = (box.max[i] - o[i]) * inv;
        if (nr > fr) std::swap(nr, fr);
        t0 = std::max(t0, nr);
        t1 = std::min(t1, fr);
        if (t0 > t1) return false;
    }
    auto above = [&](float tt, float& gap) {
        Vec3 p = o + d * tt;
        float h;
        if (!terrainHeight(s, p.x, p.z, h)) return false;
        gap = p.y - h;
        return true;
    };
    float gap;
    if (above(0.f, gap) && gap < 0.f) return false;  // starts under the ground
    float stepLength = f->cellSize * 0.5f;
    float prevT = t0, prevGap;
    // A start off the grid counts as above the ground, so the march goes on.
    if (!above(t0, prevGap)) prevGap = 1.f;
    // The ray was clipped to the grid's bounds and is already at or below the surface there: it
    // came in through the side, and the entry point is the hit.
    if (prevGap <= 0.f && t0 > 0.f) {
        t = t0;
    } else {
        bool found = false;
        for (float tt = t0 + stepLength;; tt += stepLength) {
            // The last sample is pulled back to t1, so the end of the range is tested before the
            // loop stops.
            float cur = std::min(tt, t1);
            if (above(cur, gap) && gap <= 0.f) {
                // Bisect between the last point above and this one below.
                float lo = prevT, hi = cur;
                // Twenty halvings shrink the bracket about a million times. hi stays on or below
                // the surface throughout, so it is the value returned.
                for (int i = 0; i < 20; ++i) {
                    float mid = (lo + hi) * 0.5f, g;
                    if (above(mid, g) && g <= 0.f)
                        hi = mid;
                    else
                        lo = mid;
                }
                t = hi;
                found = true;
                break;
            }
            prevT = cur;
            if (cur >= t1) break;
        }
        if (!found) return false;
    }
    Vec3 p = o + d * t;
    n = f->normalAt(p.x - s.fieldOffset.x, p.z - s.fieldOffset.z);
    return true;
}

}  // namespace

bool raycast(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance, float& t, Vec3& normal) {
    bool hit = false;
    switch (s.type) {
        case Collider::Shape::Sphere:
        case Collider::Shape::Capsule:
            hit = rayCapsule(origin, dir, s, t, normal);
            break;
        case Collider::Shape::Box:
            hit = rayBox(origin, dir, s, maxDistance, t, normal);
            break;
        case Collider::Shape::Terrain:
            hit = rayTerrain(origin, dir, s, maxDistance, t, normal);
            break;
    }
    // rayCapsule knows nothing of maxDistance, so the limit is applied here. t and normal may
    // therefore be filled in even when the result is false.
    return hit && t <= maxDistance;
}

}  // namespace engine::physics
