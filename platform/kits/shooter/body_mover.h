#pragma once

// The shooter kit: the first-person player's body and controls (here), its camera rig, weapons,
// projectiles, pickups and effects. It owns how the player moves, looks, aims, fires, reloads and
// switches weapons. It includes only the engine and the other kits; it knows no control name of
// its own (the game's KitInputMap names them) and no game class, which reaches it through hooks.

#include <array>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/physics/character_controller.h"
#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {

class GameObject;

/// One frame of the player's controls as the shooter kit reads them.
struct ShooterInput {
    float moveX = 0.0f;  // strafe, -1 ... 1
    float moveY = 0.0f;  // forward, -1 ... 1
    float lookX = 0.0f;  // degrees this frame, before sensitivity
    float lookY = 0.0f;
    bool fireHold = false;
    bool firePress = false;
    bool reloadPress = false;
    bool jumpPress = false;
    bool crouchHold = false;
    bool proneHold = false;
    bool sprintHold = false;
    bool zoomHold = false;
    bool meleePress = false;
    bool grenadeHold = false;
    bool deadzonePress = false;
    bool selectNextPress = false;
    bool selectPrevPress = false;
    bool selectGrenPress = false;
    /// By number, 0 to 9.
    std::array<bool, 10> selectWeapPress{};
};

/// A component on the player object that hands the kit its controls (the game's touch-control
/// reader). Without one the kit reads the touch layer's virtual inputs by the game's names.
class ShooterInputSource {
public:
    virtual ~ShooterInputSource() = default;
    virtual ShooterInput ShooterInputs() const = 0;
};

/// The controls for the player `player`: its input source when it has one, else the touch
/// layer's virtual inputs named by the engine's KitInputMap (the four direction buttons plus the
/// move stick to move, the look stick, fire, reload, jump, stances, zoom, melee, grenades and
/// the weapon choice). A dead player's controls are all at rest: nothing moves, fires or throws
/// for a body lying under the revival offer.
ShooterInput ReadShooterInput(const GameObject* player);

/// Whether `player` carries a receiver of hits that is dead.
bool PlayerIsDead(const GameObject* player);

/// The player's body: walks, sprints, crouches, goes prone and jumps on the CharacterController
/// of its object, with gravity. The controls are read each frame into `inputX`/`inputY` and the
/// held flags; game code may overwrite the fields (a death zeroes them) and set the blocking
/// flags (`hideWeapon`, `holdingObject`, `cancelSprint`).
class BodyMover : public Script<BodyMover> {
public:
    static constexpr std::string_view kTypeName = "BodyMover";
    static void DeclareFields(FieldTable& table);

    // Tuning, metres and seconds.
    float walkSpeed = 4.0f;
    float runSpeed = 7.0f;
    float crouchSpeed = 2.0f;
    float proneSpeed = 1.0f;
    float jumpSpeed = 5.0f;
    float gravity = 20.0f;
    float crouchHeight = 1.2f;
    float proneHeight = 0.6f;
    /// Under water longer than this and the player is drowning.
    float holdBreathDuration = 15.0f;
    /// Played once on the first audio source of this object when a jump starts.
    ClipRef jumpfx;
    /// A step on the ground, every `stepDistance` metres walked (crouched: `crouchStepFx`,
    /// quieter); and the feet meeting the ground after a fall of at least `landSpeed` m/s.
    ClipRef stepFx;
    ClipRef crouchStepFx;
    ClipRef landFx;
    float stepDistance = 2.2f;
    float landSpeed = 4.0f;

    // State the player's scripts read and write.
    float inputX = 0.0f;
    float inputY = 0.0f;
    /// Walking on the ground with some horizontal speed.
    bool moving = false;
    /// Sprinting now.
    bool canRun = false;
    /// Stops a sprint until the sprint control is let go (a pick-up, a death).
    bool cancelSprint = false;
    bool crouched = false;
    /// Lying prone.
    bool proneMove = false;
    bool hideWeapon = false;
    bool holdingObject = false;
    bool jumping = false;
    /// Game time the last sprint ended.
    float sprintStopTime = 0.0f;
    /// How much lower the eyes are than standing (0 standing, negative crouched or prone).
    float playerHeightMod = 0.0f;
    /// Speed factor (bullet time speeds the player up).
    float moveSpeedMult = 1.0f;
    /// Set by water volumes while the head is under water.
    bool holdingBreath = false;
    bool drowning = false;
    /// Vertical speed, up positive.
    float verticalSpeed = 0.0f;
    /// The body's capsule, found on this object.
    Handle<CharacterController> capsule;

    void Awake() override;
    void Update() override;

    /// Whether the capsule fits at `height` where it stands (nothing above the head).
    bool CanStand(float height) const;

private:
    void UpdateStance(const ShooterInput& in);
    float standingHeight_ = 2.0f;
    Vec3 standingCenter_ = Vec3::Zero();
    float underwaterSince_ = -1.0f;
    /// Metres walked since the last step was heard.
    float stepWalked_ = 1.1f;
};

}  // namespace platform
