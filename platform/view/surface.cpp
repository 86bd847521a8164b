#include "platform/view/surface.h"

#include <algorithm>
#include <cmath>

namespace platform {

Vec2 WorldTiling(Vec3 world, Vec3 normal, float tileMetres) {
    const float tile = std::max(tileMetres, 0.01f);
    const float ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
    // Ties go to the vertical first (the ground), then to x: the same order as the shader.
    if (ay >= ax && ay >= az) return {world.x / tile, world.z / tile};
    // On an upright face the picture's top is up: its rows run down the world's height.
    if (ax >= az) return {world.z / tile, -world.y / tile};
    return {world.x / tile, -world.y / tile};
}

}  // namespace platform
