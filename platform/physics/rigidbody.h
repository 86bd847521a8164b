#pragma once

#include <string_view>

#include "platform/base/math.h"
#include "platform/core/script.h"

namespace platform {

/// How AddForce treats its vector.
enum class ForceMode {
    Force,           // newtons, over the next fixed step (mass matters)
    Acceleration,    // metres per second squared, over the next fixed step
    Impulse,         // newton seconds, at once (mass matters)
    VelocityChange,  // metres per second, at once
};

/// Moves its object (and the colliders on it and on its children) by simulation. The fields are
/// read at every fixed step, so a body added at run time can be set up right after
/// AddComponent. A kinematic body follows its transform and pushes others without being pushed.
class Rigidbody : public Script<Rigidbody> {
public:
    static constexpr std::string_view kTypeName = "Rigidbody";

    /// Kilograms; values at or below zero count as a very light body.
    float mass = 1.0f;
    /// Slows the body: each step its speed is divided by (1 + drag × step).
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;

    /// Metres per second, world space.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

    /// The object's world pose; setting one moves the body there at once, velocity kept.
    Vec3 Position() const;
    void SetPosition(Vec3 position);
    Quat Rotation() const;
    void SetRotation(Quat rotation);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Vec3 velocity_ = Vec3::Zero();  // kept while the body is outside the world
};

}  // namespace platform
