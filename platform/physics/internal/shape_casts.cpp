#include "platform/physics/internal/shape_casts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::shape_casts {
namespace {

// The world rounds thinner shapes up to this, so that no shape is empty; so do the casts.
constexpr float kMinExtent = 1.0e-4f;
constexpr float kNone = std::numeric_limits<float>::infinity();
// A moving shape that ends this close to another has met it (at the end of its motion): one
// resting on the floor finds it by a cast exactly as long as the gap, whatever the rounding.
constexpr float kContactSlack = 1.0e-4f;
// A rotation that keeps the vertical within this (as a dot product) keeps it.
constexpr float kUprightDot = 1.0f - 1.0e-5f;

/// Where a line through `o` along `d` is inside a shape: from `enter` to `exit` (either may lie
/// behind the start).
struct Span {
    float enter = kNone;
    float exit = -kNone;
    bool Empty() const { return !(enter <= exit); }
    void Join(const Span& other) {
        if (other.Empty()) return;
        enter = std::min(enter, other.enter);
        exit = std::max(exit, other.exit);
    }
};

float Get(Vec3 v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

void Set(Vec3& v, int axis, float value) {
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
}

/// A box's half sizes, none thinner than the least extent, so a flat box still has sides.
Vec3 HalfExtents(const ColliderWorldShape& shape) {
    return {std::max(shape.halfExtents.x, kMinExtent), std::max(shape.halfExtents.y, kMinExtent),
            std::max(shape.halfExtents.z, kMinExtent)};
}

Span SphereSpan(Vec3 o, Vec3 d, Vec3 c, float r) {
    const Vec3 m = o - c;
    const float b = Vec3::Dot(m, d);
    const float disc = b * b - (Vec3::Dot(m, m) - r * r);
    if (disc < 0.0f) return {};
    const float s = std::sqrt(disc);
    return {-b - s, -b + s};
}

/// The ray's span through an endless cylinder's side, from the quadratic qa t^2 + 2 qb t + qc
/// of its distance to the axis, cut to the part between the ends: `mu` and `du` are the start's
/// and the direction's lengths along the axis, which runs `length` from its first end.
Span CylinderSideSpan(float qa, float qb, float qc, float mu, float du, float length) {
    if (qa <= 1.0e-12f) return {};  // along the axis: in and out through the caps
    const float disc = qb * qb - qa * qc;
    if (disc < 0.0f) return {};
    const float s = std::sqrt(disc);
    Span span{(-qb - s) / qa, (-qb + s) / qa};
    // Only between the ends.
    if (std::fabs(du) <= 1.0e-12f) {
        if (mu < 0.0f || mu > length) return {};
        return span;
    }
    float t0 = -mu / du;
    float t1 = (length - mu) / du;
    if (t0 > t1) std::swap(t0, t1);
    span.enter = std::max(span.enter, t0);
    span.exit = std::min(span.exit, t1);
    return span;
}

/// The side of the cylinder of radius `r` around the segment a-b (its flat ends lie inside the
/// spheres at a and b, which a capsule adds).
Span CylinderSpan(Vec3 o, Vec3 d, Vec3 a, Vec3 b, float r) {
    const Vec3 ab = b - a;
    const float length = ab.Magnitude();
    if (length <= 0.0f) return {};
    const Vec3 u = ab / length;
    const Vec3 m = o - a;
    const float mu = Vec3::Dot(m, u);
    const float du = Vec3::Dot(d, u);
    const Vec3 mp = m - u * mu;
    const Vec3 dp = d - u * du;
    return CylinderSideSpan(Vec3::Dot(dp, dp), Vec3::Dot(mp, dp), Vec3::Dot(mp, mp) - r * r, mu, du, length);
}

/// CylinderSpan for a segment standing straight up from `a` to `b`, the usual case of two
/// characters: the same arithmetic with the axis (0, 1, 0) worked in, so without the length's
/// square root and the divisions by it.
Span UprightCylinderSpan(Vec3 o, Vec3 d, Vec3 a, Vec3 b, float r) {
    const float length = b.y - a.y;
    const Vec3 m = o - a;
    const float mu = m.y;
    const float du = d.y;
    return CylinderSideSpan(d.x * d.x + d.z * d.z, m.x * d.x + m.z * d.z, (m.x * m.x + m.z * m.z) - r * r,
                            mu, du, length);
}

Span CapsuleSpan(Vec3 o, Vec3 d, Vec3 a, Vec3 b, float r) {
    Span span = SphereSpan(o, d, a, r);
    span.Join(SphereSpan(o, d, b, r));
    const bool upright = a.x == b.x && a.z == b.z && b.y > a.y;
    span.Join(upright ? UprightCylinderSpan(o, d, a, b, r) : CylinderSpan(o, d, a, b, r));
    return span;
}

/// An axis-aligned box of half extents `e` around the origin; `axis` is the face entered.
Span BoxSpan(Vec3 o, Vec3 d, Vec3 e, int& axis) {
    Span span{-kNone, kNone};
    axis = 0;
    for (int i = 0; i < 3; ++i) {
        const float oi = Get(o, i);
        const float di = Get(d, i);
        const float ei = Get(e, i);
        if (std::fabs(di) <= 1.0e-12f) {
            if (oi < -ei || oi > ei) return {};
            continue;
        }
        float t0 = (-ei - oi) / di;
        float t1 = (ei - oi) / di;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > span.enter) {
            span.enter = t0;
            axis = i;
        }
        span.exit = std::min(span.exit, t1);
        if (span.Empty()) return {};
    }
    return span;
}

Vec3 Clamp(Vec3 p, Vec3 e) {
    return {std::clamp(p.x, -e.x, e.x), std::clamp(p.y, -e.y, e.y), std::clamp(p.z, -e.z, e.z)};
}

/// The box of half extents `e` around the origin grown by `r` in every direction, its edges and
/// corners rounded.
Span RoundedBoxSpan(Vec3 o, Vec3 d, Vec3 e, float r, int& axis) {
    const Span outer = BoxSpan(o, d, e + Vec3::One() * r, axis);
    if (outer.Empty()) return outer;
    if (outer.enter >= 0.0f) {
        // Entering through the flat part of a face: that is the rounded box's surface too.
        const Vec3 p = o + d * outer.enter;
        int outside = 0;
        for (int i = 0; i < 3; ++i) outside += std::fabs(Get(p, i)) > Get(e, i) ? 1 : 0;
        if (outside <= 1) return outer;
    }
    // Near an edge or a corner: the rounded box is three boxes grown along one axis each and
    // twelve capsules along the edges.
    Span span;
    for (int i = 0; i < 3; ++i) {
        Vec3 grown = e;
        Set(grown, i, Get(e, i) + r);
        int unused = 0;
        span.Join(BoxSpan(o, d, grown, unused));
        for (int s1 = -1; s1 <= 1; s1 += 2) {
            for (int s2 = -1; s2 <= 1; s2 += 2) {
                Vec3 a;
                const int j = (i + 1) % 3;
                const int k = (i + 2) % 3;
                Set(a, j, Get(e, j) * static_cast<float>(s1));
                Set(a, k, Get(e, k) * static_cast<float>(s2));
                Vec3 b = a;
                Set(a, i, -Get(e, i));
                Set(b, i, Get(e, i));
                span.Join(CapsuleSpan(o, d, a, b, r));
            }
        }
    }
    return span;
}

/// Whether the span is met along the first `maxDistance`; the distance, 0 when it holds the
/// start.
bool Meets(const Span& span, float maxDistance, float& distance) {
    if (span.Empty() || span.exit < 0.0f || span.enter > maxDistance) return false;
    distance = std::max(span.enter, 0.0f);
    return true;
}

bool SweepMeets(const Span& span, float length, float& distance) {
    if (!Meets(span, length + kContactSlack, distance)) return false;
    distance = std::min(distance, length);
    return true;
}

Vec3 Away(Vec3 from, Vec3 to, Vec3 fallback) {
    const Vec3 n = to - from;
    const float length = n.Magnitude();
    return length > 1.0e-7f ? n / length : fallback;
}

Vec3 ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float l2 = Vec3::Dot(ab, ab);
    if (l2 <= 0.0f) return a;
    return a + ab * std::clamp(Vec3::Dot(p - a, ab) / l2, 0.0f, 1.0f);
}

bool Upright(Quat rotation, Vec3 localAxis) {
    return std::fabs(Vec3::Dot(Rotate(rotation, localAxis), Vec3::Up())) >= kUprightDot;
}

}  // namespace

bool Ray(const ColliderWorldShape& shape, Vec3 origin, Vec3 direction, float maxDistance,
         Hit& hit) {
    switch (shape.kind) {
        case ColliderGeometry::Kind::Box: {
            const Quat rotation = UnitRotation(shape.rotation);
            const Quat inverse = Quat::Inverse(rotation);
            const Vec3 o = Rotate(inverse, origin - shape.position);
            const Vec3 d = Rotate(inverse, direction);
            const Vec3 e = HalfExtents(shape);
            int axis = 0;
            const Span span = BoxSpan(o, d, e, axis);
            if (!Meets(span, maxDistance, hit.distance)) return false;
            Vec3 n = Vec3::Zero();
            if (span.enter < 0.0f) {
                // Starting in the surface: the face it is in.
                axis = 0;
                for (int i = 1; i < 3; ++i) {
                    if (Get(e, i) - std::fabs(Get(o, i)) < Get(e, axis) - std::fabs(Get(o, axis)))
                        axis = i;
                }
                Set(n, axis, Get(o, axis) < 0.0f ? -1.0f : 1.0f);
            } else {
                Set(n, axis, Get(d, axis) > 0.0f ? -1.0f : 1.0f);
            }
            hit.normal = Rotate(rotation, n);
            hit.point = origin + direction * hit.distance;
            return true;
        }
        case ColliderGeometry::Kind::Sphere: {
            const float r = std::max(shape.radius, kMinExtent);
            if (!Meets(SphereSpan(origin, direction, shape.position, r), maxDistance,
                       hit.distance)) {
                return false;
            }
            hit.point = origin + direction * hit.distance;
            hit.normal = Away(shape.position, hit.point, -direction);
            return true;
        }
        case ColliderGeometry::Kind::Capsule: {
            const float r = std::max(shape.radius, kMinExtent);
            const Vec3 half = Rotate(UnitRotation(shape.rotation), AxisVector(shape.axis)) *
                              std::max(shape.halfSegment, 0.0f);
            const Vec3 a = shape.position - half;
            const Vec3 b = shape.position + half;
            if (!Meets(CapsuleSpan(origin, direction, a, b, r), maxDistance, hit.distance))
                return false;
            hit.point = origin + direction * hit.distance;
            hit.normal = Away(ClosestOnSegment(hit.point, a, b), hit.point, -direction);
            return true;
        }
    }
    return false;
}

Sweep UprightCapsule(const ColliderWorldShape& shape, Vec3 center, float radius,
                     float halfSegment, Vec3 direction, float length, Hit& hit) {
    const float r = std::max(radius, kMinExtent);
    const float h = std::max(halfSegment, 0.0f);
    switch (shape.kind) {
        case ColliderGeometry::Kind::Box: {
            const Quat rotation = UnitRotation(shape.rotation);
            if (!Upright(rotation, Vec3::Up())) return Sweep::NotExact;
            // Turned only about the vertical, so the capsule stays upright in the box's frame;
            // the box swept along the capsule's segment is a taller box.
            const Quat inverse = Quat::Inverse(rotation);
            const Vec3 o = Rotate(inverse, center - shape.position);
            const Vec3 d = Rotate(inverse, direction);
            const Vec3 e = HalfExtents(shape);
            const Vec3 tall{e.x, e.y + h, e.z};
            int axis = 0;
            if (!SweepMeets(RoundedBoxSpan(o, d, tall, r, axis), length, hit.distance))
                return Sweep::Miss;
            const Vec3 p = o + d * hit.distance;
            const Vec3 q = Clamp(p, tall);
            Vec3 face = Vec3::Zero();
            Set(face, axis, Get(d, axis) > 0.0f ? -1.0f : 1.0f);
            hit.normal = Rotate(rotation, Away(q, p, face));
            const Vec3 touch{q.x, std::clamp(q.y, -e.y, e.y), q.z};
            hit.point = shape.position + Rotate(rotation, touch);
            return Sweep::Hit;
        }
        case ColliderGeometry::Kind::Sphere:
        case ColliderGeometry::Kind::Capsule: {
            float other = 0.0f;  // the other shape's half segment, standing upright
            if (shape.kind == ColliderGeometry::Kind::Capsule) {
                if (!Upright(UnitRotation(shape.rotation), AxisVector(shape.axis)))
                    return Sweep::NotExact;
                other = std::max(shape.halfSegment, 0.0f);
            }
            const float otherRadius = std::max(shape.radius, kMinExtent);
            // Two upright segments: the centre meets a capsule as tall as both together.
            const Vec3 reach = Vec3::Up() * (other + h);
            const Vec3 a = shape.position - reach;
            const Vec3 b = shape.position + reach;
            if (!SweepMeets(CapsuleSpan(center, direction, a, b, r + otherRadius), length,
                            hit.distance)) {
                return Sweep::Miss;
            }
            const Vec3 p = center + direction * hit.distance;
            const Vec3 q = ClosestOnSegment(p, a, b);
            hit.normal = Away(q, p, -direction);
            // Where the other segment is nearest to this one: the middle of their common
            // height, or the other's end.
            const float low = std::max(p.y - h, shape.position.y - other);
            const float high = std::min(p.y + h, shape.position.y + other);
            const float y = low <= high              ? (low + high) * 0.5f
                            : p.y > shape.position.y ? shape.position.y + other
                                                     : shape.position.y - other;
            hit.point = Vec3{shape.position.x, y, shape.position.z} + hit.normal * otherRadius;
            return Sweep::Hit;
        }
    }
    return Sweep::NotExact;
}

Overlap UprightCapsuleOverlap(const ColliderWorldShape& shape, Vec3 center, float radius,
                              float halfSegment, Hit& hit) {
    const float r = std::max(radius, kMinExtent);
    const float h = std::max(halfSegment, 0.0f);
    switch (shape.kind) {
        case ColliderGeometry::Kind::Box: {
            const Quat rotation = UnitRotation(shape.rotation);
            if (!Upright(rotation, Vec3::Up())) return Overlap::NotExact;
            const Vec3 c = Rotate(Quat::Inverse(rotation), center - shape.position);
            const Vec3 e = HalfExtents(shape);
            // The capsule's segment against the box: how far outside it, along each axis.
            const Vec3 tall{e.x, e.y + h, e.z};
            const Vec3 q = Clamp(c, tall);
            const Vec3 out = c - q;
            const float gap = out.Magnitude();
            Vec3 n;
            if (gap > 0.0f) {
                if (gap >= r) return Overlap::Apart;
                n = out / gap;
                hit.distance = r - gap;
            } else {
                // The segment runs through the box: out by the nearest face.
                int axis = 0;
                float least = kNone;
                for (int i = 0; i < 3; ++i) {
                    const float depth = Get(tall, i) - std::fabs(Get(c, i));
                    if (depth < least) {
                        least = depth;
                        axis = i;
                    }
                }
                n = Vec3::Zero();
                Set(n, axis, Get(c, axis) < 0.0f ? -1.0f : 1.0f);
                hit.distance = least + r;
            }
            hit.normal = Rotate(rotation, n);
            hit.point = center - hit.normal * (r - hit.distance);
            return Overlap::Inside;
        }
        case ColliderGeometry::Kind::Sphere:
        case ColliderGeometry::Kind::Capsule: {
            float other = 0.0f;
            if (shape.kind == ColliderGeometry::Kind::Capsule) {
                if (!Upright(UnitRotation(shape.rotation), AxisVector(shape.axis)))
                    return Overlap::NotExact;
                other = std::max(shape.halfSegment, 0.0f);
            }
            const float reach = r + std::max(shape.radius, kMinExtent);
            const Vec3 a = shape.position - Vec3::Up() * (other + h);
            const Vec3 b = shape.position + Vec3::Up() * (other + h);
            const Vec3 q = ClosestOnSegment(center, a, b);
            const Vec3 out = center - q;
            const float gap = out.Magnitude();
            if (gap >= reach) return Overlap::Apart;
            hit.normal = gap > 0.0f ? out / gap : Vec3::Up();
            hit.distance = reach - gap;
            hit.point = q + hit.normal * (reach - r);
            return Overlap::Inside;
        }
    }
    return Overlap::NotExact;
}

}  // namespace platform::shape_casts
