#pragma once

#include <string_view>

#include "platform/audio/audio.h"
#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/core/script.h"

namespace platform {

class GameObject;

/// An explosion's hit on everything around it, one path for grenades, shells and barrels.
struct Blast {
    Vec3 position = Vec3::Zero();
    float radius = 6.0f;
    /// Damage at the centre; it falls off linearly to 0 at `radius`, measured to the nearest
    /// point of each receiver's collider.
    float damage = 200.0f;
    /// Push given to the bodies in reach (and to a killed enemy's body part).
    float force = 10.0f;
    LayerMask mask = Physics::kAllLayers;
    Handle<GameObject> attacker;
    bool fromPlayer = false;
};

/// Damages every receiver within the blast once (a receiver with several colliders takes the
/// hit of its nearest one) and pushes loose bodies. Returns how many receivers were hit.
int ApplyBlast(const Blast& blast);

/// The weapon object's effects: explosions (the look and sound, with or without radius
/// damage) and bullet-hole decals taken from an ObjectPool.
class WeaponFx : public Script<WeaponFx> {
public:
    static constexpr std::string_view kTypeName = "WeaponFx";

    /// Copied at each explosion, then removed after `explosionLifetime` seconds.
    Handle<GameObject> explosionObj;
    float explosionLifetime = 3.0f;
    ClipRef explosionSound;
    /// An object with an ObjectPool of bullet-hole decals.
    Handle<GameObject> decalPool;

    /// The explosion's look and sound at `position`, without damage.
    void ExplosionEffect(Vec3 position);
    /// The effect and the blast's damage. Returns how many receivers were hit.
    int Explode(const Blast& blast);
    /// A decal at a bullet's hit, stuck to what was hit.
    void BulletImpact(const RaycastHit& hit);

    /// A bullet landing, heard where it lands: in a body (`bodyImpactSound`) or on anything
    /// else (`impactSound`).
    ClipRef impactSound;
    ClipRef bodyImpactSound;
    void ImpactSound(Vec3 point, bool body);
};

}  // namespace platform
