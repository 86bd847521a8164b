/*
 * Classifies a raycast hit by surface and maps that to a particle look and mark colour. Taking
 * damage outranks an ImpactMaterial, which outranks the slope of the struck face.
 */
#include "platform/kits/shooter/impact_surface.h"

#include <array>

#include "platform/core/game_object.h"
#include "platform/kits/combat/damage.h"
#include "platform/physics/collider.h"

namespace platform {
namespace {

/// A face turned up more than this is ground (about 45 degrees).
constexpr float kGroundNormalY = 0.7f;

// Rows follow the order of ImpactSurface, because LookOf indexes by the enum's value.
constexpr std::array<ImpactLook, 4> kLooks{{
    {ParticleLook::Dust, {0.16f, 0.13f, 0.09f, 0.85f}},
    {ParticleLook::Chips, {0.08f, 0.07f, 0.06f, 1.0f}},
    {ParticleLook::Sparks, {0.05f, 0.05f, 0.06f, 1.0f}},
    {ParticleLook::Blood, {0.35f, 0.0f, 0.0f, 0.9f}},
}};

}  // namespace

ImpactSurface SurfaceOf(const RaycastHit& hit) {
    Collider* collider = hit.collider.Get();
    if (!collider) return ImpactSurface::Wall;
    GameObject& struck = collider->GetGameObject();
    if (FindDamageable(struck)) return ImpactSurface::Body;
    // The nearest marked ancestor wins, so a part can override its parent's material.
    for (const GameObject* up = &struck; up; up = up->Parent())
        if (const ImpactMaterial* material = up->GetComponent<ImpactMaterial>()) return material->surface;
    return hit.normal.y > kGroundNormalY ? ImpactSurface::Ground : ImpactSurface::Wall;
}

const ImpactLook& LookOf(ImpactSurface surface) { return kLooks[static_cast<std::size_t>(surface)]; }

}  // namespace platform
