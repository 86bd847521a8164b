#pragma once

// The base module, under every other: vectors, quaternions, colours and matrices (here), calendar
// moments and clocks (date_time.h), the diagnostic log (log.h) and the seeded random source
// (random.h). It owns no object, scene or service and depends on nothing else of the engine. Its
// random source is seeded and its clocks can be set by hand, so a run with the same seed and
// clock is the same run.

#include <array>

// Plain aggregates, so Vec3{1, 2, 3} and designated initializers work and copies are free.
// World space is left-handed: +X right, +Y up, +Z forward. Angles at this API are degrees,
// because level data and tuning values are written in degrees; radians stay inside math.cpp.

namespace platform {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    static constexpr Vec2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vec2 One() { return {1.0f, 1.0f}; }
    static constexpr Vec2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vec2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vec2 Right() { return {1.0f, 0.0f}; }
    static constexpr Vec2 Left() { return {-1.0f, 0.0f}; }

    float Magnitude() const;
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    /// Unit vector in the same direction; vectors shorter than 1e-5 give Zero, since their
    /// direction is float noise and would make a character snap around.
    Vec2 Normalized() const;

    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b);
    /// t is clamped to [0, 1].
    static Vec2 Lerp(Vec2 a, Vec2 b, float t);
    static constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    /// Moves from current towards target by at most maxDistanceDelta, never past it.
    static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistanceDelta);
    /// Unsigned angle between the two directions in degrees, [0, 180]; 0 when either is zero.
    static float Angle(Vec2 from, Vec2 to);
    static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vec2 ClampMagnitude(Vec2 v, float maxLength);

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr Vec2& operator*=(float s) { return *this = *this * s; }
    constexpr Vec2& operator/=(float s) { return *this = *this / s; }
    /// Exact comparison; use mathf::Approximately on components for tolerance.
    constexpr bool operator==(const Vec2&) const = default;
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static constexpr Vec3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vec3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vec3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vec3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vec3 Back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vec3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 Left() { return {-1.0f, 0.0f, 0.0f}; }

    float Magnitude() const;
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    /// Unit vector in the same direction; vectors shorter than 1e-5 give Zero, since their
    /// direction is float noise and would make a character snap around.
    Vec3 Normalized() const;

    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// Cross(Right, Up) == Forward.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vec3 a, Vec3 b);
    /// t is clamped to [0, 1].
    static Vec3 Lerp(Vec3 a, Vec3 b, float t);
    static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    /// Moves from current towards target by at most maxDistanceDelta, never past it.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);
    /// Unsigned angle between the two directions in degrees, [0, 180]; 0 when either is zero.
    static float Angle(Vec3 from, Vec3 to);
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vec3 ClampMagnitude(Vec3 v, float maxLength);

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr Vec3& operator/=(float s) { return *this = *this / s; }
    /// Exact comparison; use mathf::Approximately on components for tolerance.
    constexpr bool operator==(const Vec3&) const = default;
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static constexpr float Dot(Vec4 a, Vec4 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// t is clamped to [0, 1].
    static Vec4 Lerp(Vec4 a, Vec4 b, float t);

    constexpr Vec4 operator+(Vec4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vec4 operator-(Vec4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vec4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vec4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    constexpr bool operator==(const Vec4&) const = default;
};

/// Linear RGBA, each channel nominally in [0, 1].
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    /// Fully transparent black: the start of a fade-in.
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Yellow() { return {1.0f, 1.0f, 0.0f, 1.0f}; }

    /// t is clamped to [0, 1]; all four channels blend, alpha included.
    static Color Lerp(Color from, Color to, float t);

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    /// Channel-wise product: tinting.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr bool operator==(const Color&) const = default;
};

/// A rotation as a unit quaternion. Compose with `a * b` (b is applied first, then a).
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr Quat Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    /// Rotation by the given degrees about each axis, applied Z first, then X, then Y
    /// (roll, pitch, yaw): Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right) *
    /// AngleAxis(z, Forward). Euler(0, 90, 0) turns Forward into Right.
    static Quat Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    /// Rotation of `degrees` about `axis` (need not be unit length); Identity for a zero axis.
    static Quat AngleAxis(float degrees, Vec3 axis);
    /// The rotation whose Forward points along `forward` and whose Up lies as close to `up`
    /// as possible. Identity for a zero forward; when forward is parallel to up, the shortest
    /// turn from Forward is used, so a camera looking straight down still gets an answer.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    /// Shortest rotation turning direction `from` into direction `to`.
    static Quat FromToRotation(Vec3 from, Vec3 to);

    static constexpr float Dot(Quat a, Quat b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle in degrees, [0, 180], of the rotation taking a to b.
    static float Angle(Quat a, Quat b);
    /// Spherical interpolation along the shorter arc; t is clamped to [0, 1].
    static Quat Slerp(Quat a, Quat b, float t);
    static Quat SlerpUnclamped(Quat a, Quat b, float t);
    /// Normalized linear interpolation along the shorter arc; cheaper than Slerp, and close
    /// enough for small steps. t is clamped to [0, 1].
    static Quat Lerp(Quat a, Quat b, float t);
    /// Turns from towards to by at most maxDegrees, never past it.
    static Quat RotateTowards(Quat from, Quat to, float maxDegrees);
    static Quat Inverse(Quat q);

    /// Rotation angles that give this rotation back through Euler(), each in [0, 360).
    /// X is kept in [0, 90] or [270, 360); at X = ±90 (gimbal lock) Z is reported as 0.
    Vec3 EulerAngles() const;
    /// Unit length; Identity when the quaternion is all zeros.
    Quat Normalized() const;

    /// Composition: (a * b) * v == a * (b * v).
    constexpr Quat operator*(Quat b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    /// Rotates a vector.
    constexpr Vec3 operator*(Vec3 v) const {
        // v' = v + w*t + u x t with t = 2 (u x v): the expanded form of q v q*.
        const Vec3 u{x, y, z};
        const Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    /// Exact component comparison. q and -q are the same rotation but compare unequal;
    /// use Angle() to ask whether two rotations match.
    constexpr bool operator==(const Quat&) const = default;
};

/// A 4x4 matrix in column-major order (column c, row r at m[c * 4 + r]), multiplying column
/// vectors: (A * B) applies B first. Used for TRS transforms between local and world space.
struct Matrix4 {
    std::array<float, 16> m{};

    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }

    static constexpr Matrix4 Identity() {
        Matrix4 r;
        r(0, 0) = r(1, 1) = r(2, 2) = r(3, 3) = 1.0f;
        return r;
    }
    static Matrix4 Translate(Vec3 t);
    static Matrix4 Rotate(Quat q);
    static Matrix4 Scale(Vec3 s);
    /// Translate(t) * Rotate(r) * Scale(s): scale first, then rotate, then move.
    static Matrix4 TRS(Vec3 t, Quat r, Vec3 s);

    Matrix4 operator*(const Matrix4& b) const;
    Vec4 operator*(Vec4 v) const;
    /// Transforms a position. Treats the matrix as affine (bottom row 0 0 0 1), as every
    /// TRS and product of TRS is.
    Vec3 MultiplyPoint(Vec3 p) const;
    /// Transforms a direction or offset: rotation and scale, no translation.
    Vec3 MultiplyVector(Vec3 v) const;
    /// Translation column.
    Vec3 GetPosition() const { return {m[12], m[13], m[14]}; }
    /// Determinant of the upper 3x3 (the affine part).
    float Determinant() const;
    /// Inverse of an affine matrix (any TRS, non-uniform or negative scale included). A
    /// matrix with a zero scale has no inverse; that gives the all-zero matrix, which sends
    /// every point to the origin instead of spreading NaN through the transform hierarchy.
    Matrix4 Inverse() const;

    constexpr bool operator==(const Matrix4&) const = default;
};

/// Scalar helpers game code reaches for every frame.
namespace mathf {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
constexpr int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
/// t is clamped to [0, 1].
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where value lies between a and b as a fraction in [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
/// value wrapped into [0, length) for length > 0; 0 otherwise.
float Repeat(float value, float length);
/// value bouncing back and forth in [0, length].
float PingPong(float value, float length);
/// Shortest signed turn from current to target in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
/// Lerp between angles in degrees along the shorter way round (350 -> 10 passes 0).
float LerpAngle(float a, float b, float t);
/// Moves current towards target by at most maxDelta, never past it.
float MoveTowards(float current, float target, float maxDelta);
/// True when a and b differ by no more than a few float steps at their size (relative 1e-6),
/// or by 1e-6 near zero, where sums of small terms leave that much behind.
bool Approximately(float a, float b);
/// Critically damped spring towards target that never overshoots it: a camera follow that
/// eases in without wobble. `velocity` is the caller's state, carried between frames.
/// smoothTime is roughly the time to reach the target; speed is capped at maxSpeed.
/// deltaTime is the frame time (this engine has no global time to read it from).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 3.402823466e+38f);
/// Smooth 2D gradient noise in [0, 1], deterministic and continuous, 0.5 at integer
/// points, repeating every 256 units. Non-finite input gives 0.5.
float PerlinNoise(float x, float y);
/// Nearest int with halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), so a
/// column of shown numbers does not drift upwards. Saturates at the int range; NaN gives 0.
int RoundToInt(float value);

}  // namespace mathf

}  // namespace platform
