#pragma once

#include <string_view>

#include "platform/base/math.h"
#include "platform/core/script.h"
#include "platform/physics/physics.h"
#include "platform/view/particles.h"

namespace platform {

/// What a round strikes, for what flies off it and the mark it leaves.
enum class ImpactSurface {
    Ground,  // sand and earth: a puff of dust
    Wall,    // concrete, stone, wood: chips
    Metal,   // a vehicle, a container, a barrel: sparks
    Body,    // anything that takes damage: blood
};

/// Marks an object and everything under it as made of `surface` for the rounds that strike it.
/// Unmarked, a body is told by its taking damage, and the rest by the way the struck face turns:
/// up is ground, anything steeper a wall.
class ImpactMaterial : public Script<ImpactMaterial> {
public:
    static constexpr std::string_view kTypeName = "ImpactMaterial";

    ImpactSurface surface = ImpactSurface::Metal;
};

/// How a hit on one kind of surface shows: the emitter's look and the mark left behind.
struct ImpactLook {
    ParticleLook burst;
    Color mark;
};

ImpactSurface SurfaceOf(const RaycastHit& hit);
const ImpactLook& LookOf(ImpactSurface surface);

}  // namespace platform
