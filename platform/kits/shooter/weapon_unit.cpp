/*
 * Runs a single weapon from trigger to hit. Each Update refreshes the aim, reads the controls and,
 * unless something blocks the weapon, starts a reload or calls Fire, which shoots, swings or
 * throws according to the kind. Shots and swings meet in Strike, a raycast that damages a receiver
 * or pushes a loose body. Reloads and swings are coroutines guarded by `reloading` and
 * `meleeActive`, and since deactivation ends them, OnDisable has to reset those flags. Player,
 * hooks and effects are all reached through the parent inventory, and a weapon without one still
 * works but reports to nobody.
 */
#include "platform/kits/shooter/weapon_unit.h"

#include <algorithm>

#include "platform/kits/shooter/arrow_projectile.h"
#include "platform/kits/shooter/body_mover.h"
#include "platform/view/camera.h"
#include "platform/kits/shooter/camera_rig.h"
#include "platform/physics/collider.h"
#include "platform/kits/combat/damage.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/kits/shooter/weapon_fx.h"
#include "platform/kits/shooter/weapon_inventory.h"

namespace platform {

namespace {
float Now() { return static_cast<float>(GameTime().time); }
}  // namespace

// What a scenario checks of a weapon: the rounds in the magazine and in reserve.
void WeaponUnit::DeclareFields(FieldTable& table) {
    table.Add("bulletsLeft", &WeaponUnit::bulletsLeft);
    table.Add("ammo", &WeaponUnit::ammo);
    table.Add("haveWeapon", &WeaponUnit::haveWeapon);
}

void WeaponUnit::DeclareOperations(OperationTable& table) {
    table.Add("Reload", &WeaponUnit::Reload);
}

// Searches from the parent upwards on every call. The result is null for a weapon at the root, and
// Hooks and Player then return null too, so their callers have to check.
WeaponInventory* WeaponUnit::Inventory() const {
    GameObject* parent = GetGameObject().Parent();
    return parent ? parent->GetComponentInParent<WeaponInventory>() : nullptr;
}

const WeaponHooks* WeaponUnit::Hooks() const {
    WeaponInventory* inventory = Inventory();
    return inventory ? &inventory->hooks : nullptr;
}

GameObject* WeaponUnit::Player() const {
    WeaponInventory* inventory = Inventory();
    return inventory ? inventory->playerObj.Get() : nullptr;
}

void WeaponUnit::SetSightsReloading(bool value) {
    if (GameObject* player = Player()) {
        if (auto* sights = player->GetComponent<SightControl>()) sights->reloading = value;
    }
}

void WeaponUnit::Awake() {
    // Keeps a configured magazine within 0 and its capacity, which the reload arithmetic relies
    // on.
    bulletsLeft = std::clamp(bulletsLeft, 0, bulletsPerClip);
    AimFromCamera();
}

void WeaponUnit::AimFromCamera() {
    WeaponInventory* inventory = Inventory();
    // The inventory's camera comes first, then the main camera, then the weapon's own transform.
    GameObject* camera = inventory && inventory->cameraObj ? inventory->cameraObj.Get() : nullptr;
    if (!camera) {
        if (Camera* main = Camera::Main()) camera = &main->GetGameObject();
    }
    const Transform& eye = camera ? camera->GetTransform() : GetTransform();
    origin = eye.Position();
    weaponLookDirection = eye.Forward();
    if (camera) {
        if (GameObject* pivot = camera->Parent()) {
            // The look control sits on the camera's parent. While dead-zone aiming is on, the shot
            // follows its aim direction instead of the centre of the view, though it still starts
            // at the camera.
            if (auto* look = pivot->GetComponent<LookControl>(); look && look->dzAiming) {
                weaponLookDirection = look->AimDirection();
            }
        }
    }
}

bool WeaponUnit::MayFire() const {
    if (reloading || meleeActive) return false;
    // The small tolerance keeps a shot that is due exactly now from slipping to the next frame
    // through rounding, for example when 0.1 seconds measure as slightly less.
    if (Now() - shootStartTime < fireRate - static_cast<float>(kTimeEpsilon)) return false;
    // Thrown weapons are tested before IsMelee, so they need ammunition even if they have a swing
    // delay; Fire branches in the same order.
    if (kind == WeaponKind::Thrown) return ammo > 0;
    if (IsMelee()) return true;
    return bulletsLeft > 0;
}

bool WeaponUnit::Fire() {
    // Update does not run on an inactive weapon, yet the inventory throws grenades from one, so
    // the aim is refreshed here as well.
    AimFromCamera();
    if (!MayFire()) return false;
    shootStartTime = Now();
    shooting = true;
    // A gun's shot sounds in Shoot, one a round; a blade's swing and a grenade's pin here.
    if (fireSound && (kind == WeaponKind::Thrown || IsMelee())) {
        if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(fireSound, 1.0f);
    }
    if (kind == WeaponKind::Thrown) {
        Throw();
    } else if (IsMelee()) {
        // Blocks further attacks until the strike has landed, even when the swing delay is longer
        // than `fireRate`.
        meleeActive = true;
        if (IsActiveAndEnabled()) {
            StartCoroutine(SwingRoutine());
        } else {
            // An inactive object cannot run the swing coroutine, so the strike lands without the
            // delay.
            Strike(meleeRange, true);
            meleeActive = false;
        }
    } else {
        Shoot();
    }
    return true;
}

void WeaponUnit::Shoot() {
    --bulletsLeft;
    if (fireSound) {
        if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(fireSound, 1.0f);
    }
    Strike(range, false);
}

void WeaponUnit::Strike(float reach, bool melee) {
    Vec3 direction = weaponLookDirection.Normalized();
    auto hit = PhysicsWorld().Raycast(origin, direction, reach, rayMask);
    if (!hit) return;
    Collider* collider = hit->collider.Get();
    if (!collider) return;
    GameObject& struck = collider->GetGameObject();
    Rigidbody* body = collider->AttachedRigidbody();
    Damageable* receiver = FindDamageable(struck);
    if (!melee) {
        if (WeaponInventory* inventory = Inventory()) {
            if (auto* fx = inventory->GetComponent<WeaponFx>()) fx->ImpactSound(hit->point, receiver != nullptr);
        }
    }
    // A receiver gets the push through `pushForce` in the damage info; only a body without a
    // receiver is pushed directly here.
    if (receiver) {
        DamageInfo info;
        info.amount = damage;
        info.direction = direction;
        info.attackerPosition = origin;
        info.attacker = Player();
        info.fromPlayer = true;
        info.melee = melee;
        info.hitBody = body;
        info.pushForce = force;
        receiver->ApplyDamage(info);
        if (const WeaponHooks* h = Hooks(); h && h->onHit) h->onHit();
    } else if (body && !body->isKinematic) {
        body->AddForce(direction * force, ForceMode::Impulse);
    }
    // The decal follows the damage: BulletImpact looks the collider up again through its handle
    // and places nothing if the hit has destroyed it.
    if (!melee) {
        if (WeaponInventory* inventory = Inventory()) {
            if (auto* fx = inventory->GetComponent<WeaponFx>()) fx->BulletImpact(*hit);
        }
    }
}

Routine WeaponUnit::SwingRoutine() {
    co_await WaitForSeconds{meleeSwingDelay};
    // Aims again after the delay, so the strike lands where the player is looking now rather than
    // where the swing began.
    AimFromCamera();
    Strike(meleeRange, true);
    meleeActive = false;
}

void WeaponUnit::Throw() {
    --ammo;
    if (const WeaponHooks* h = Hooks(); h && h->onGrenadeThrown) h->onGrenadeThrown(*this);
    GameObject* original = projectileObj.Get();
    if (!original) return;
    Vec3 direction = weaponLookDirection.Normalized();
    // Starts 0.5 ahead of the aim origin along the throw direction. The copy is then activated
    // explicitly, which allows the template itself to be kept inactive.
    GameObject* thrown = Instantiate(*original, origin + direction * 0.5f,
                                     Quat::LookRotation(direction));
    thrown->SetActive(true);
    if (auto* projectile = thrown->GetComponent<ArrowProjectile>()) {
        projectile->velocity = direction * throwSpeed;
        projectile->attacker = Player();
        projectile->fromPlayer = true;
    }
}

void WeaponUnit::ReportEmpty() {
    // Update calls this every frame while the trigger is held on a dry gun; the flag lets one
    // report through until Update clears it.
    if (emptyReported_) return;
    emptyReported_ = true;
    emptyReportedAt_ = GameTime().time;
    if (emptySound) {
        if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(emptySound, 1.0f);
    }
    if (const WeaponHooks* h = Hooks(); h && h->onWeaponEmpty) h->onWeaponEmpty(*this);
}

void WeaponUnit::Reload() {
    if (kind != WeaponKind::Gun || IsMelee() || reloading) return;
    if (bulletsLeft >= bulletsPerClip || ammo <= 0) return;
    // The reload is a coroutine, so it cannot start on an inactive weapon.
    if (!IsActiveAndEnabled()) return;
    StartCoroutine(ReloadRoutine());
}

Routine WeaponUnit::ReloadRoutine() {
    reloading = true;
    SetSightsReloading(true);
    // Kept between 1 and the magazine size; a step of 0 would divide by zero below.
    const int step = std::max(1, std::min(bulletsToReload, bulletsPerClip));
    const bool oneAtATime = step < bulletsPerClip;
    const int toLoad = std::min(bulletsPerClip - bulletsLeft, ammo);
    // Rounds up, so 5 rounds in steps of 2 take (5 + 2 - 1) / 2 = 3 steps.
    const int steps = (toLoad + step - 1) / step;
    // The estimate handed to the hook. Loading 3 rounds singly at 1.5 seconds, with a closing step
    // of 0.5, takes 2 * 1.5 + 0.5 = 3.5 seconds; a whole-magazine reload is one `reloadTime`.
    const float duration =
        oneAtATime ? static_cast<float>(steps - 1) * reloadTime + reloadLastTime : reloadTime;
    if (reloadSound) {
        if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(reloadSound, 1.0f);
    }
    if (const WeaponHooks* h = Hooks(); h && h->onReloadStarted) h->onReloadStarted(*this, duration);
    while (true) {
        // Worked out afresh for each step, so reserve picked up during a wait can lengthen the
        // reload beyond the estimate.
        const int need = bulletsPerClip - bulletsLeft;
        const int n = std::min({step, need, ammo});
        if (n <= 0) break;
        // The step that fills the magazine or uses up the reserve is the last. With 10 of 30
        // loaded, a step of 30 and 90 in reserve, n is 20, equal to `need`, so a single step
        // closes the reload.
        const bool closing = n == need || n == ammo;
        if (oneAtATime && closing) {
            lastReload = true;
            reloadLastStartTime = Now();
            co_await WaitForSeconds{reloadLastTime};
        } else {
            co_await WaitForSeconds{reloadTime};
        }
        // Rounds move only once the wait is over, so a reload cut short keeps its finished steps
        // and loses nothing from the reserve for the unfinished one.
        bulletsLeft += n;
        ammo -= n;
        if (closing) break;
    }
    EndReload();
}

void WeaponUnit::EndReload() {
    // Reached both from the end of the routine and from OnDisable; this check makes the end hook
    // fire once per reload and not at all for a weapon that was not reloading.
    if (!reloading) return;
    reloading = false;
    lastReload = false;
    SetSightsReloading(false);
    if (const WeaponHooks* h = Hooks(); h && h->onReloadEnded) h->onReloadEnded(*this);
}

void WeaponUnit::OnDisable() {
    // Put away mid-reload or mid-swing: the routine is gone, so is what it was doing.
    EndReload();
    meleeActive = false;
    shooting = false;
}

void WeaponUnit::Update() {
    shooting = false;
    AimFromCamera();
    if (GameTime().Paused()) return;  // no fire, no reload

    GameObject* player = Player();
    ShooterInput in = ReadShooterInput(player);
    bool held = in.fireHold || in.firePress;
    // A press is either reported by the input or inferred from the trigger being held now but not
    // on the previous update.
    bool pressed = in.firePress || (held && !fireWasHeld_);
    // Stored before the early returns below, so a trigger held throughout a sprint is not taken
    // for a fresh press when the sprint ends.
    fireWasHeld_ = held;

    // A dry gun reports once a trigger pull: a player who turned the ammunition offer down
    // gets it again on the next pull rather than never, and again a while later when the
    // trigger was never let go (automatic fire holds it while a soldier stays in the sights).
    if (!held || bulletsLeft > 0 || ammo > 0 || kind != WeaponKind::Gun ||
        GameTime().time - emptyReportedAt_ >= emptyRepeat)
        emptyReported_ = false;

    WeaponInventory* inventory = Inventory();
    if (inventory && inventory->switching) return;
    if (player) {
        if (auto* mover = player->GetComponent<BodyMover>()) {
            bool sprinting = mover->canRun && mover->inputY != 0.0f;
            if (mover->hideWeapon || mover->holdingObject || sprinting) return;
        }
    }

    if (in.reloadPress) Reload();
    if (IsMelee() && in.meleePress) {
        Fire();
        return;
    }
    if (!held || unarmed) return;
    // An empty magazine reloads by itself while fire is held. Calling Reload every frame is
    // harmless, as it returns when one is already running.
    if (kind == WeaponKind::Gun && !IsMelee() && bulletsLeft <= 0) {
        if (ammo > 0) {
            Reload();
        } else {
            ReportEmpty();
        }
        return;
    }
    // A weapon that is not automatic needs a new press for each shot; Fire itself limits the rate
    // of both kinds.
    if (automatic || pressed) Fire();
}

}  // namespace platform
