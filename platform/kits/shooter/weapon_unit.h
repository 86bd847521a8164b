#pragma once

#include <functional>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/core/routine.h"
#include "platform/core/script.h"

namespace platform {

class GameObject;
class WeaponInventory;
class WeaponUnit;

/// What the game changes in how the weapons behave, installed once on the WeaponInventory and
/// used by every weapon under it. Each is optional; unset, the kit's own behaviour stands.
struct WeaponHooks {
    /// The current weapon is out of rounds and reserve while fire is held: once each trigger
    /// pull on a dry gun (after the empty sound). The ammunition offer goes here.
    std::function<void(WeaponUnit&)> onWeaponEmpty;
    /// A reload starts, with how long it will take in seconds (the reload ring).
    std::function<void(WeaponUnit&, float)> onReloadStarted;
    /// A reload ended or was cut short (a switch, the weapon put away).
    std::function<void(WeaponUnit&)> onReloadEnded;
    /// A shot or a swing of the player struck something that takes damage (the hit marker).
    std::function<void()> onHit;
    /// A grenade throw starts.
    std::function<void(WeaponUnit&)> onGrenadeThrown;
    /// A weapon is out and ready (the player keeps a reference to the current weapon).
    std::function<void(WeaponUnit*)> onWeaponChanged;
};

enum class WeaponKind {
    Gun,    ///< fires rays from the camera, fed from a magazine
    Melee,  ///< swings after `meleeSwingDelay`, no ammunition
    Thrown, ///< throws copies of `projectileObj`; `ammo` is how many are left
};

/// One weapon of the player, on a child of the weapon object (the inventory shows one at a
/// time). A gun fires along `weaponLookDirection` from `origin` (both follow the camera and the
/// dead-zone aim each frame) at most once per `fireRate` seconds, spending `bulletsLeft`, and
/// reloads from the reserve `ammo`; every hit goes to the receiver FindDamageable finds on the
/// collider struck, as a hit from the player.
class WeaponUnit : public Script<WeaponUnit> {
public:
    static constexpr std::string_view kTypeName = "WeaponUnit";
    static void DeclareOperations(OperationTable& table);
    static void DeclareFields(FieldTable& table);

    WeaponKind kind = WeaponKind::Gun;

    // Ownership, as the inventory and the pickups see it.
    bool haveWeapon = false;
    /// Picking this weapon up again would give a second copy.
    bool dropWillDupe = false;
    bool addsToTotalWeaps = true;
    /// The empty hands.
    bool unarmed = false;

    // Firing.
    float damage = 20.0f;
    float range = 200.0f;
    /// Push given to a body that is struck (and to a killed enemy's body part).
    float force = 5.0f;
    /// Seconds between shots.
    float fireRate = 0.1f;
    /// Keeps firing while fire is held; otherwise one shot per press.
    bool automatic = true;
    LayerMask rayMask = Physics::kDefaultRaycastLayers;

    // Magazine and reserve.
    int bulletsPerClip = 30;
    int bulletsLeft = 30;
    int ammo = 90;
    int maxAmmo = 999;
    /// Rounds loaded per reload step: the whole magazine, or fewer for one-at-a-time loading.
    int bulletsToReload = 30;
    float reloadTime = 1.5f;
    /// Length of the closing step of a one-at-a-time reload.
    float reloadLastTime = 0.5f;
    float reloadLastStartTime = -10.0f;
    /// The closing step of a one-at-a-time reload is under way.
    bool lastReload = false;
    bool reloading = false;

    // State the player's scripts read.
    float shootStartTime = -10.0f;
    /// Fired this frame.
    bool shooting = false;
    Vec3 weaponLookDirection = Vec3::Forward();
    Vec3 origin = Vec3::Zero();

    // Aiming and blocking.
    bool canZoom = true;
    float zoomFov = 40.0f;
    bool showAimingCrosshair = true;
    bool showZoomedCrosshair = false;
    /// Zooming raises a block instead of the sights.
    bool zoomIsBlock = false;
    /// Share of a blocked hit's damage taken away (0 ... 1).
    float blockDefenseAmt = 0.0f;
    /// Least dot product between the player's forward and the attacker's direction for a block.
    float blockCoverage = 0.5f;
    bool onlyBlockMelee = false;
    bool hitCancelsBlock = true;
    ClipRef blockSound;

    // Melee.
    /// Seconds from the start of a swing to the strike; above 0 marks a melee weapon.
    float meleeSwingDelay = 0.0f;
    float meleeRange = 1.8f;
    bool meleeActive = false;

    // Thrown weapons.
    /// The template of what is thrown (with an ArrowProjectile).
    Handle<GameObject> projectileObj;
    float throwSpeed = 15.0f;

    /// Seconds a dry gun's trigger stays held (automatic fire keeps it held while the sights
    /// are on a soldier) before the gun reports empty again.
    float emptyRepeat = 3.0f;

    ClipRef fireSound;
    ClipRef emptySound;
    ClipRef reloadSound;

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    /// One shot (or swing, or throw) now if the weapon may: rounds loaded, not reloading, the
    /// fire rate respected. Returns whether it went off.
    bool Fire();
    /// Starts a reload when there is room in the magazine and a reserve to fill it from.
    void Reload();
    bool MayFire() const;
    bool IsMelee() const { return kind == WeaponKind::Melee || meleeSwingDelay > 0.0f; }

    /// The inventory this weapon is in, or null.
    WeaponInventory* Inventory() const;

private:
    void AimFromCamera();
    void Shoot();
    void Strike(float reach, bool melee);
    void Throw();
    void ReportEmpty();
    void EndReload();
    Routine ReloadRoutine();
    Routine SwingRoutine();
    GameObject* Player() const;
    void SetSightsReloading(bool reloading);
    const WeaponHooks* Hooks() const;

    bool emptyReported_ = false;
    double emptyReportedAt_ = 0.0;
    bool fireWasHeld_ = false;
};

}  // namespace platform
