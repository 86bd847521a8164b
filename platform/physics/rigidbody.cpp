/*
 * Gives a body one velocity whether or not it is simulated. While registered, the physics world
 * holds the live value and calls go there; otherwise velocity_ stands in. OnEnable hands velocity_
 * to the world and OnDisable takes it back, so motion survives a disable.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"

namespace platform {
namespace {

Physics* World() {
    // Null without a current engine, so callers must check it before use.
    return Engine::HasCurrent() ? Engine::Current().Find<Physics>() : nullptr;
}

}  // namespace

Vec3 Rigidbody::Velocity() const {
    Vec3 velocity = velocity_;
    if (const Physics* world = World()) world->BodyVelocity(*this, velocity);
    return velocity;
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    Physics* world = World();
    if (!world || !world->SetBodyVelocity(*this, velocity)) velocity_ = velocity;
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    Physics* world = World();
    if (world && world->ApplyForce(*this, force, mode)) return;
    // Outside the world only the changes that act at once can be kept.
    const float m = mass > 0.0f ? mass : 1.0e-4f;
    // An impulse of 10 on a mass of 2 adds 5 m/s.
    if (mode == ForceMode::Impulse) velocity_ += force / m;
    if (mode == ForceMode::VelocityChange) velocity_ += force;
}

Vec3 Rigidbody::Position() const {
    return GetTransform().Position();
}

void Rigidbody::SetPosition(Vec3 position) {
    GetTransform().SetPosition(position);
    // Teleport reads the transform, so the new position must be set first.
    if (Physics* world = World()) world->Teleport(*this);
}

Quat Rigidbody::Rotation() const {
    return GetTransform().Rotation();
}

void Rigidbody::SetRotation(Quat rotation) {
    GetTransform().SetRotation(rotation);
    if (Physics* world = World()) world->Teleport(*this);
}

void Rigidbody::OnEnable() {
    Physics& world = Engine::Current().Get<Physics>();
    world.Register(*this);
    // Only a registered body accepts a velocity, so this follows Register.
    world.SetBodyVelocity(*this, velocity_);
}

void Rigidbody::OnDisable() {
    if (Physics* world = World()) {
        // Read before Unregister, after which the world no longer knows the body.
        world->BodyVelocity(*this, velocity_);
        world->Unregister(*this);
    }
}

void Rigidbody::OnDestroy() {
    if (Physics* world = World()) world->Unregister(*this);
}

}  // namespace platform
