#include "platform/base/math.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {

// Internals work in double where floats would lose the answer: inverse trig near the poles,
// determinants of small scales, long noise coordinates.
constexpr double kDegToRadD = 3.14159265358979323846 / 180.0;
constexpr double kRadToDegD = 180.0 / 3.14159265358979323846;

// Shorter than this, a vector's direction is float noise (see Vec3::Normalized).
constexpr double kMinNormalizeLength = 1e-5;

double Length(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

// Unsigned angle between two vectors from |cross| and dot; unlike acos(dot) it stays
// accurate for nearly parallel vectors.
float AngleBetween(double ax, double ay, double az, double bx, double by, double bz) {
    const double cx = ay * bz - az * by;
    const double cy = az * bx - ax * bz;
    const double cz = ax * by - ay * bx;
    const double cross = Length(cx, cy, cz);
    const double dot = ax * bx + ay * by + az * bz;
    if (cross == 0.0 && dot == 0.0) return 0.0f;  // a zero vector has no direction
    return static_cast<float>(std::atan2(cross, dot) * kRadToDegD);
}

// Unit quaternion from an orthonormal basis given as columns (right, up, forward).
Quat FromBasis(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
               double m21, double m22) {
    // Pick the largest of w, x, y, z to divide by, so the square root never sees a value
    // near zero.
    double x, y, z, w;
    const double trace = m00 + m11 + m22;
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        w = 0.25 * s;
        x = (m21 - m12) / s;
        y = (m02 - m20) / s;
        z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        w = (m21 - m12) / s;
        x = 0.25 * s;
        y = (m01 + m10) / s;
        z = (m02 + m20) / s;
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        w = (m02 - m20) / s;
        x = (m01 + m10) / s;
        y = 0.25 * s;
        z = (m12 + m21) / s;
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        w = (m10 - m01) / s;
        x = (m02 + m20) / s;
        y = (m12 + m21) / s;
        z = 0.25 * s;
    }
    const double n = std::sqrt(x * x + y * y + z * z + w * w);
    return {static_cast<float>(x / n), static_cast<float>(y / n), static_cast<float>(z / n),
            static_cast<float>(w / n)};
}

// Any angle folded into [0, 360) without ever returning 360 itself.
float ToPositiveDegrees(double radians) {
    double d = std::fmod(radians * kRadToDegD, 360.0);
    if (d < 0.0) d += 360.0;
    float f = static_cast<float>(d);
    if (f >= 360.0f) f = 0.0f;  // -1e-9 degrees rounds up to 360; it is 0
    return f;
}

}  // namespace

// ---- Vec2 ----

float Vec2::Magnitude() const { return static_cast<float>(std::hypot(double{x}, double{y})); }

Vec2 Vec2::Normalized() const {
    const double len = std::hypot(double{x}, double{y});
    if (len < kMinNormalizeLength) return Zero();
    return {static_cast<float>(x / len), static_cast<float>(y / len)};
}

float Vec2::Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }

Vec2 Vec2::Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, mathf::Clamp01(t)); }

Vec2 Vec2::MoveTowards(Vec2 current, Vec2 target, float maxDistanceDelta) {
    const Vec2 delta = target - current;
    const float dist = delta.Magnitude();
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + delta / dist * maxDistanceDelta;
}

float Vec2::Angle(Vec2 from, Vec2 to) { return AngleBetween(from.x, from.y, 0, to.x, to.y, 0); }

Vec2 Vec2::ClampMagnitude(Vec2 v, float maxLength) {
    if (v.SqrMagnitude() <= maxLength * maxLength) return v;
    return v.Normalized() * maxLength;
}

// ---- Vec3 ----

float Vec3::Magnitude() const { return static_cast<float>(Length(x, y, z)); }

Vec3 Vec3::Normalized() const {
    const double len = Length(x, y, z);
    if (len < kMinNormalizeLength) return Zero();
    return {static_cast<float>(x / len), static_cast<float>(y / len), static_cast<float>(z / len)};
}

float Vec3::Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }

Vec3 Vec3::Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, mathf::Clamp01(t)); }

Vec3 Vec3::MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
    const Vec3 delta = target - current;
    const float dist = delta.Magnitude();
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + delta / dist * maxDistanceDelta;
}

float Vec3::Angle(Vec3 from, Vec3 to) {
    return AngleBetween(from.x, from.y, from.z, to.x, to.y, to.z);
}

Vec3 Vec3::ClampMagnitude(Vec3 v, float maxLength) {
    if (v.SqrMagnitude() <= maxLength * maxLength) return v;
    return v.Normalized() * maxLength;
}

// ---- Vec4, Color ----

Vec4 Vec4::Lerp(Vec4 a, Vec4 b, float t) { return a + (b - a) * mathf::Clamp01(t); }

Color Color::Lerp(Color from, Color to, float t) { return from + (to - from) * mathf::Clamp01(t); }

// ---- Quat ----

Quat Quat::Euler(float xDegrees, float yDegrees, float zDegrees) {
    const double hx = xDegrees * kDegToRadD * 0.5;
    const double hy = yDegrees * kDegToRadD * 0.5;
    const double hz = zDegrees * kDegToRadD * 0.5;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // qy * qx * qz multiplied out.
    return {static_cast<float>(cy * sx * cz + sy * cx * sz),
            static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz),
            static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vec3 Quat::EulerAngles() const {
    const double qx = x, qy = y, qz = z, qw = w;
    // Multiplying out Euler()'s yaw * pitch * roll in half angles p, h, r gives
    //   w + x = (cos p + sin p) cos(h - r)    y - z = (cos p + sin p) sin(h - r)
    //   w - x = (cos p - sin p) cos(h + r)    y + z = (cos p - sin p) sin(h + r)
    // so every angle comes from an atan2, which keeps full precision right up to the poles,
    // where reading yaw and roll off a rotation matrix falls apart. No normalizing needed.
    const double a = std::hypot(qw + qx, qy - qz);  // cos p + sin p
    const double b = std::hypot(qw - qx, qy + qz);  // cos p - sin p
    const double pitch = 2.0 * std::atan2(a - b, a + b);
    double diff = 2.0 * std::atan2(qy - qz, qw + qx);  // yaw - roll
    double sum = 2.0 * std::atan2(qy + qz, qw - qx);   // yaw + roll
    // Looking straight up or down, yaw and roll turn about the same axis and only one of
    // sum or diff means anything: give all of it to yaw.
    const double gimbal = 1e-6 * (a + b);
    if (b <= gimbal) sum = diff;
    if (a <= gimbal) diff = sum;
    return {ToPositiveDegrees(pitch), ToPositiveDegrees((sum + diff) * 0.5),
            ToPositiveDegrees((sum - diff) * 0.5)};
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const double len = Length(axis.x, axis.y, axis.z);
    if (len == 0.0) return Identity();
    const double half = degrees * kDegToRadD * 0.5;
    const double s = std::sin(half) / len;
    return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s),
            static_cast<float>(axis.z * s), static_cast<float>(std::cos(half))};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    const double fl = Length(forward.x, forward.y, forward.z);
    if (fl == 0.0) return Identity();
    const double fx = forward.x / fl, fy = forward.y / fl, fz = forward.z / fl;
    // right = up x forward
    double rx = up.y * fz - up.z * fy;
    double ry = up.z * fx - up.x * fz;
    double rz = up.x * fy - up.y * fx;
    const double rl = Length(rx, ry, rz);
    if (rl < 1e-9) return FromToRotation(Vec3::Forward(), forward);
    rx /= rl;
    ry /= rl;
    rz /= rl;
    // true up = forward x right
    const double ux = fy * rz - fz * ry;
    const double uy = fz * rx - fx * rz;
    const double uz = fx * ry - fy * rx;
    return FromBasis(rx, ux, fx, ry, uy, fy, rz, uz, fz);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    const double fl = Length(from.x, from.y, from.z);
    const double tl = Length(to.x, to.y, to.z);
    if (fl == 0.0 || tl == 0.0) return Identity();
    const double ax = from.x / fl, ay = from.y / fl, az = from.z / fl;
    const double bx = to.x / tl, by = to.y / tl, bz = to.z / tl;
    const double dot = ax * bx + ay * by + az * bz;
    double x, y, z, w;
    if (dot < -1.0 + 1e-12) {
        // Opposite directions: any axis perpendicular to `from` gives a half turn. Cross with
        // whichever world axis is least parallel to it.
        if (std::fabs(ax) < 0.9) {
            x = 0.0, y = -az, z = ay;  // Right x from
        } else {
            x = az, y = 0.0, z = -ax;  // Up x from
        }
        w = 0.0;
    } else {
        // Half-way quaternion: (a x b, 1 + a.b), normalized below.
        x = ay * bz - az * by;
        y = az * bx - ax * bz;
        z = ax * by - ay * bx;
        w = 1.0 + dot;
    }
    const double n = std::sqrt(x * x + y * y + z * z + w * w);
    return {static_cast<float>(x / n), static_cast<float>(y / n), static_cast<float>(z / n),
            static_cast<float>(w / n)};
}

float Quat::Angle(Quat a, Quat b) {
    // The relative rotation's axis part and w give the half-angle by atan2, which stays
    // accurate for tiny angles where 2 * acos(dot) reads 0.
    const Quat r = Inverse(a.Normalized()) * b.Normalized();
    const double v = Length(r.x, r.y, r.z);
    return static_cast<float>(2.0 * std::atan2(v, std::fabs(double{r.w})) * kRadToDegD);
}

Quat Quat::Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, mathf::Clamp01(t)); }

Quat Quat::SlerpUnclamped(Quat a, Quat b, float t) {
    double dot = Dot(a, b);
    double sign = 1.0;
    if (dot < 0.0) {  // q and -q are the same rotation; take the shorter arc
        dot = -dot;
        sign = -1.0;
    }
    double wa, wb;
    if (dot > 0.9999) {
        // Nearly the same rotation: sin(theta) is too small to divide by; a normalized lerp
        // is indistinguishable here.
        wa = 1.0 - t;
        wb = t * sign;
    } else {
        const double theta = std::acos(dot);
        const double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s * sign;
    }
    const Quat q{static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
                 static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w)};
    return q.Normalized();
}

Quat Quat::Lerp(Quat a, Quat b, float t) {
    const float c = mathf::Clamp01(t);
    const float s = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float ia = 1.0f - c;
    const float ib = c * s;
    return Quat{ia * a.x + ib * b.x, ia * a.y + ib * b.y, ia * a.z + ib * b.z, ia * a.w + ib * b.w}
        .Normalized();
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Quat::Inverse(Quat q) {
    const float n = Dot(q, q);
    if (n == 0.0f) return Identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quat Quat::Normalized() const {
    const double n = std::sqrt(double{x} * x + double{y} * y + double{z} * z + double{w} * w);
    if (n == 0.0) return Identity();
    return {static_cast<float>(x / n), static_cast<float>(y / n), static_cast<float>(z / n),
            static_cast<float>(w / n)};
}

// ---- Matrix4 ----

Matrix4 Matrix4::Translate(Vec3 t) {
    Matrix4 r = Identity();
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

Matrix4 Matrix4::Rotate(Quat q) {
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4 r = Identity();
    r(0, 0) = static_cast<float>(1.0 - 2.0 * (y * y + z * z));
    r(0, 1) = static_cast<float>(2.0 * (x * y - w * z));
    r(0, 2) = static_cast<float>(2.0 * (x * z + w * y));
    r(1, 0) = static_cast<float>(2.0 * (x * y + w * z));
    r(1, 1) = static_cast<float>(1.0 - 2.0 * (x * x + z * z));
    r(1, 2) = static_cast<float>(2.0 * (y * z - w * x));
    r(2, 0) = static_cast<float>(2.0 * (x * z - w * y));
    r(2, 1) = static_cast<float>(2.0 * (y * z + w * x));
    r(2, 2) = static_cast<float>(1.0 - 2.0 * (x * x + y * y));
    return r;
}

Matrix4 Matrix4::Scale(Vec3 s) {
    Matrix4 r = Identity();
    r(0, 0) = s.x;
    r(1, 1) = s.y;
    r(2, 2) = s.z;
    return r;
}

Matrix4 Matrix4::TRS(Vec3 t, Quat rotation, Vec3 s) {
    Matrix4 r = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= s.x;
        r(row, 1) *= s.y;
        r(row, 2) *= s.z;
    }
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& b) const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += double{(*this)(row, k)} * b(k, col);
            r(row, col) = static_cast<float>(sum);
        }
    }
    return r;
}

Vec4 Matrix4::operator*(Vec4 v) const {
    const Matrix4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

Vec3 Matrix4::MultiplyPoint(Vec3 p) const { return MultiplyVector(p) + GetPosition(); }

Vec3 Matrix4::MultiplyVector(Vec3 v) const {
    const Matrix4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

float Matrix4::Determinant() const {
    const Matrix4& a = *this;
    const double c00 = double{a(1, 1)} * a(2, 2) - double{a(1, 2)} * a(2, 1);
    const double c01 = double{a(1, 2)} * a(2, 0) - double{a(1, 0)} * a(2, 2);
    const double c02 = double{a(1, 0)} * a(2, 1) - double{a(1, 1)} * a(2, 0);
    return static_cast<float>(a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02);
}

Matrix4 Matrix4::Inverse() const {
    const Matrix4& a = *this;
    // Inverse of the 3x3 part by cofactors, in double so small scales keep their digits.
    double c[3][3];
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col) {
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3;
            const int c1 = (col + 1) % 3, c2 = (col + 2) % 3;
            c[r][col] = double{a(r1, c1)} * a(r2, c2) - double{a(r1, c2)} * a(r2, c1);
        }
    }
    const double det = a(0, 0) * c[0][0] + a(0, 1) * c[0][1] + a(0, 2) * c[0][2];
    if (det == 0.0 || !std::isfinite(det)) return Matrix4{};

    Matrix4 inv = Identity();
    double rot[3][3];
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col) {
            rot[r][col] = c[col][r] / det;  // adjugate is the transposed cofactor matrix
            inv(r, col) = static_cast<float>(rot[r][col]);
        }
    }
    // Translation of the inverse: -(A^-1 t).
    for (int r = 0; r < 3; ++r) {
        const double t = rot[r][0] * a(0, 3) + rot[r][1] * a(1, 3) + rot[r][2] * a(2, 3);
        inv(r, 3) = static_cast<float>(-t);
    }
    return inv;
}

// ---- mathf ----

namespace mathf {

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Repeat(float value, float length) {
    if (!(length > 0.0f) || !std::isfinite(value)) return 0.0f;
    const double r = value - std::floor(double{value} / length) * length;
    const float f = static_cast<float>(r);
    // A tiny negative value lands on `length` after rounding; that point is 0.
    return f >= length || f < 0.0f ? 0.0f : f;
}

float PingPong(float value, float length) {
    const float t = Repeat(value, length * 2.0f);
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

bool Approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) <= std::max(1e-6f * scale, 1e-6f);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // Critically damped spring, integrated with the usual cubic fit of exp(-omega * dt),
    // which is stable for any frame time.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Landing past the target would show as a wobble; stop on it instead.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

namespace {

// Lattice permutation, made once from a fixed seed so the noise is the same on every device
// and every run: an effect driven by it looks the same in a replay.
struct Permutation {
    std::uint8_t p[512];
    Permutation() {
        std::uint8_t base[256];
        for (int i = 0; i < 256; ++i) base[i] = static_cast<std::uint8_t>(i);
        std::uint32_t state = 0x9E3779B9u;
        for (int i = 255; i > 0; --i) {
            state = state * 1664525u + 1013904223u;
            const int j = static_cast<int>((state >> 8) % static_cast<std::uint32_t>(i + 1));
            std::swap(base[i], base[j]);
        }
        for (int i = 0; i < 512; ++i) p[i] = base[i & 255];
    }
};

const Permutation& Perm() {
    static const Permutation perm;
    return perm;
}

double Fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

// Dot product of one of eight lattice gradients with the offset from its corner.
double Gradient(int hash, double dx, double dy) {
    switch (hash & 7) {
        case 0: return dx + dy;
        case 1: return -dx + dy;
        case 2: return dx - dy;
        case 3: return -dx - dy;
        case 4: return dx;
        case 5: return -dx;
        case 6: return dy;
        default: return -dy;
    }
}

// Into [0, 256): the noise repeats there, and it keeps the integer cell small enough to
// index with however far the player has walked.
double WrapNoiseCoordinate(float v) {
    double d = std::fmod(double{v}, 256.0);
    if (d < 0.0) d += 256.0;
    return d;
}

}  // namespace

float PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const double px = WrapNoiseCoordinate(x);
    const double py = WrapNoiseCoordinate(y);
    const double fx = std::floor(px), fy = std::floor(py);
    const int xi = static_cast<int>(fx) & 255;
    const int yi = static_cast<int>(fy) & 255;
    const double dx = px - fx, dy = py - fy;
    const std::uint8_t* p = Perm().p;
    const int aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1];
    const int ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
    const double u = Fade(dx), v = Fade(dy);
    const double bottom =
        Gradient(aa, dx, dy) + u * (Gradient(ba, dx - 1.0, dy) - Gradient(aa, dx, dy));
    const double top = Gradient(ab, dx, dy - 1.0) +
                       u * (Gradient(bb, dx - 1.0, dy - 1.0) - Gradient(ab, dx, dy - 1.0));
    const double n = bottom + v * (top - bottom);  // about [-1, 1]
    return static_cast<float>(std::clamp(0.5 + 0.5 * n, 0.0, 1.0));
}

int RoundToInt(float value) {
    if (std::isnan(value)) return 0;
    const double v = value;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    const double below = std::floor(v);
    const double frac = v - below;
    double r = below;
    if (frac > 0.5) {
        r = below + 1.0;
    } else if (frac == 0.5) {
        r = std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
    }
    return static_cast<int>(r);
}

}  // namespace mathf

}  // namespace platform
