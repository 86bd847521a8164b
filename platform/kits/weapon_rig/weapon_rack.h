#pragma once

// The weapon-rig kit: the alternate player's rig, a rack of weapons of which one shows (here), the
// body turning with the look input or to a ladder, and the recoil kick of its camera. It owns
// switching, hiding and the kick. It includes only the engine, and reads the body it rides on
// through RackCarrier, never through a game class.

#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {

/// The body that carries a weapon rack, as the rack sees it. The rig's player script derives
/// from it beside its Script base, so the rack reads the stance without the engine knowing the
/// game's classes; the rack looks for it on its own object and then up the parents.
class RackCarrier {
public:
    virtual ~RackCarrier() = default;
    virtual bool IsRunning() const = 0;
    /// A ladder is within reach: no weapon changes there.
    virtual bool LadderInReach() const = 0;
    /// Whether the body's horizontal movement follows the input.
    virtual void SetRespondsToInput(bool responds) = 0;
};

/// The alternate rig's weapons: child objects of which only the current one is switched on.
/// A switch puts the old weapon away at once and brings the new one out `switchTime` seconds
/// (scaled) later. While hidden (the body climbs) no weapon shows, and the current one comes
/// back when shown again.
class WeaponRack : public Script<WeaponRack> {
public:
    static constexpr std::string_view kTypeName = "WeaponRack";
    static void DeclareOperations(OperationTable& table);

    WeaponRack() = default;
    /// A copy takes the settings, with its weapons out and no switch under way.
    WeaponRack(const WeaponRack& other);

    std::vector<Handle<GameObject>> weapons;
    /// Index into `weapons` of the weapon that is out, or coming out during a switch.
    int currentWeapon = 0;
    float switchTime = 0.4f;
    /// Number keys 1 to 9 pick weapons 0 to 8 and the kit input map's `rigWeaponScroll` axis
    /// steps through them.
    bool selectByInput = true;
    /// Keeps the carrier from walking while a weapon is being changed.
    bool holdCarrierWhileSwitching = false;

    /// A weapon that does not exist is refused with a warning; a request while switching, or
    /// while the carrier is at a ladder, is ignored.
    void SelectWeapon(int index);
    /// The next and previous weapon that still exists, wrapping round.
    void NextWeapon();
    void PreviousWeapon();
    /// Cheap when nothing changes, since the body calls one of the two every frame.
    void HideWeapons();
    void ShowWeapons();

    /// `weapons[currentWeapon]`; null when there is none or it is gone.
    GameObject* CurrentWeapon() const;
    bool Switching() const { return switching_; }
    bool Hidden() const { return hidden_; }
    bool CarrierRunning() const;
    /// What a weapon of the rack asks before it fires: out, not changing, not running, not at a
    /// ladder.
    bool WeaponsReady() const;

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    RackCarrier* Carrier() const;
    /// Only the current weapon on, and only when it is neither hidden nor on its way.
    void ShowOnlyCurrent();
    void Step(int direction);
    void CompleteSwitch();
    void ReleaseCarrier();

    bool hidden_ = false;
    bool switching_ = false;
    bool holdingCarrier_ = false;
    double switchDoneAt_ = 0.0;
};

}  // namespace platform
