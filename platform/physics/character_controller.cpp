#include "platform/physics/character_controller.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"

namespace platform {
namespace {

// Attempts at sliding along what the capsule meets in one move: a corner takes two, and
// anything past four is the capsule wedged in place.
constexpr int kSlideRounds = 4;
constexpr float kTinyMotion = 1.0e-6f;
// Normals closer than this belong to one surface: a slope, not the edge of a ledge.
constexpr float kSameSurfaceDegrees = 5.0f;

}  // namespace

ColliderGeometry CharacterController::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Capsule;
    g.center = center;
    g.radius = radius;
    g.height = height;
    g.axis = ColliderAxis::Y;
    g.upright = true;
    return g;
}

CollisionFlags CharacterController::Move(Vec3 motion) {
    Physics* world = Engine::Current().Find<Physics>();
    if (!world || !IsActiveAndEnabled()) return CollisionFlags::None;

    // The move works on the capsule's centre, with the world's up as the capsule's axis.
    Transform& transform = GetTransform();
    const Vec3 startFeet = transform.Position();
    const ColliderWorldShape shape = WorldShape();
    const Vec3 startCenter = shape.position;
    const float halfHeight = shape.halfSegment + shape.radius;
    const float skin = std::max(skinWidth, 0.001f);
    const Vec3 base = world->Depenetrate(*this, shape);

    const float up = std::max(motion.y, 0.0f);
    const float down = std::max(-motion.y, 0.0f);
    const Vec3 across{motion.x, 0.0f, motion.z};
    const bool walking = across.SqrMagnitude() > kTinyMotion * kTinyMotion;

    const auto walkable = [&](Vec3 normal) {
        return normal.y > 0.0f && Vec3::Angle(normal, Vec3::Up()) <= slopeLimit;
    };
    // The ground at a contact, by a short ray down just past it: a slope answers with its own
    // normal, the edge of a ledge with the ledge's top (its height and its normal), which the
    // capsule's round bottom touching a rounded edge cannot tell.
    struct Ground {
        Vec3 normal;
        float top;
    };
    const auto ground = [&](const Physics::Sweep& contact) {
        const Vec3 inward = Vec3{-contact.normal.x, 0.0f, -contact.normal.z}.Normalized() * 0.01f;
        const Vec3 from = contact.point + inward + Vec3::Up() * 0.1f;
        const Physics::Sweep found = world->ProbeSurface(*this, from, from + Vec3::Down() * 0.2f);
        return found.hit ? Ground{found.normal, std::max(found.point.y, contact.point.y)}
                         : Ground{contact.normal, contact.point.y};
    };

    struct Outcome {
        Vec3 at;
        CollisionFlags flags = CollisionFlags::None;
        bool climbedTooSteep = false;
    };
    const auto attempt = [&](bool mayStep) {
        Outcome out{base};
        Vec3& at = out.at;
        const auto cast = [&](Vec3 delta) { return world->SweepCharacter(*this, at, at + delta); };

        // Rise by the upward motion, plus the step height when walking on the ground, so that
        // the sideways part passes over a ledge no higher than the step.
        const float step =
            mayStep && walking && isGrounded ? std::clamp(stepOffset, 0.0f, height) : 0.0f;
        float risen = 0.0f;
        if (up + step > 0.0f) {
            const Physics::Sweep hit = cast(Vec3::Up() * (up + step));
            risen = hit.hit ? std::max(0.0f, hit.distance - skin) : up + step;
            if (hit.hit && up > 0.0f && hit.distance - skin < up)
                out.flags |= CollisionFlags::Above;
            at.y += risen;
        }
        const float stepped = std::max(0.0f, risen - up);
        const float bottom = at.y - stepped - halfHeight;  // the capsule's lowest point, unstepped

        // Sideways: slide along walls, walk up slopes no steeper than the limit and over edges
        // no higher than the step.
        Vec3 remaining = across;
        for (int round = 0; round < kSlideRounds && remaining.Magnitude() > kTinyMotion; ++round) {
            const float length = remaining.Magnitude();
            const Physics::Sweep hit = cast(remaining);
            if (!hit.hit) {
                at += remaining;
                break;
            }
            const float travel = std::max(0.0f, hit.distance - skin);
            at += remaining * (travel / length);
            remaining = remaining * (1.0f - travel / length);
            const Ground surface = ground(hit);
            const bool slope = Vec3::Angle(surface.normal, hit.normal) < kSameSurfaceDegrees;
            const bool climb =
                walkable(surface.normal) && (slope || surface.top - bottom <= stepOffset + 1e-3f);
            if (climb) {
                out.flags |= CollisionFlags::Below;
                remaining -= hit.normal * Vec3::Dot(remaining, hit.normal);
            } else {
                out.flags |= CollisionFlags::Sides;
                // A wall stops only the part of the motion that goes into it, and never lifts.
                const Vec3 wall = Vec3{hit.normal.x, 0.0f, hit.normal.z}.Normalized();
                if (wall == Vec3::Zero()) break;
                remaining -= wall * Vec3::Dot(remaining, wall);
                remaining.y = std::min(remaining.y, 0.0f);
            }
            // Sliding back the way it came would be the capsule bouncing out of a corner.
            if (Vec3::Dot(remaining, across) <= 0.0f) break;
        }

        // Down by the downward motion and whatever was risen for the step. The capsule rests a
        // skin above the ground, so a move that is not rising looks a skin further: ground that
        // close holds the capsule up (and it stays grounded) however little it was pressed down.
        const float drop = stepped + down;
        const float reach = up > 0.0f ? 0.0f : skin;
        if (drop + reach > 0.0f) {
            const Physics::Sweep hit = cast(Vec3::Down() * (drop + reach));
            if (hit.hit) {
                // Landing closer than the skin lifts back to it, so the rest height is the
                // same however the capsule came down.
                at.y -= std::max(-skin, hit.distance - skin);
                out.flags |= CollisionFlags::Below;
                // The step's rise carried the capsule onto a ledge higher than the step (its
                // round bottom lands on edges it could never step over), or up a slope it may
                // not walk.
                if (stepped > 0.0f && hit.point.y - bottom > 1e-3f) {
                    const Ground surface = ground(hit);
                    out.climbedTooSteep =
                        surface.top - bottom > stepOffset + 1e-3f || !walkable(surface.normal);
                }
            } else {
                at.y -= drop;
            }
        }
        return out;
    };

    Outcome result = attempt(true);
    if (result.climbedTooSteep) result = attempt(false);

    const Vec3 endFeet = startFeet + (result.at - startCenter);
    transform.SetPosition(endFeet);
    world->CharacterMoved(*this);
    const float dt = GameTime().deltaTime;
    velocity = dt > 0.0f ? (endFeet - startFeet) / dt : Vec3::Zero();
    collisionFlags = result.flags;
    isGrounded = HasFlags(result.flags, CollisionFlags::Below);
    return result.flags;
}

}  // namespace platform
