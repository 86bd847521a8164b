#pragma once

#include <string_view>

#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/core/script.h"
#include "platform/kits/shooter/weapon_unit.h"

/// The weapon in the player's hands as the player sees it: it kicks back and up at every shot,
/// bobs with the player's steps and dips out of the way while reloading. Only the drawn model
/// moves; aim, shots and the weapon object itself are untouched.
class ViewModelMotion : public platform::Script<ViewModelMotion> {
public:
    static constexpr std::string_view kTypeName = "ViewModelMotion";

    platform::Handle<platform::WeaponUnit> weapon;
    /// Shown for a moment at each shot: the muzzle's flash and the round's tracer.
    platform::Handle<platform::GameObject> flash;
    /// The round's streak under the flash: it keeps to `tracerLine` (its turn in the model's
    /// space at rest, the line of the shot) while the model kicks.
    platform::Handle<platform::GameObject> tracer;
    platform::Quat tracerLine = platform::Quat::Identity();
    /// Where the model rests, in its parent's space.
    platform::Vec3 rest{0.0f, 0.0f, 0.0f};

    /// Seconds a kick takes to settle.
    static constexpr float kKickSeconds = 0.12f;
    /// Seconds the flash shows.
    static constexpr float kFlashSeconds = 0.05f;
    /// Metres a second at which the bob is full (a run).
    static constexpr float kFullBobSpeed = 6.0f;

    void Awake() override;
    void LateUpdate() override;

private:
    float dip_ = 0.0f;
    /// The bob: how much of it (eased towards the speed), where in the stride, and where the
    /// model was last frame (its speed is the player's).
    float bob_ = 0.0f;
    float stride_ = 0.0f;
    platform::Vec3 last_{};
    bool seen_ = false;
};
