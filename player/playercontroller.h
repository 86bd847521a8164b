#pragma once

#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/kits/combat/damage.h"
#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/core/script.h"
#include "platform/kits/weapon_rig/weapon_rack.h"

namespace platform {
class Animator;
class BodyTurner;
class CharacterController;
class GameObject;
class RawImage;
class Text;
}  // namespace platform

/// The soldier of the scenes built with the alternate weapon rig: a character body that walks,
/// runs, crouches, jumps, climbs ladders, hurts itself on long falls and swaps itself for a dead
/// body when its health is gone. It reads the standard input axes and buttons itself, turns
/// "forward" with the camera's yaw and raises or lowers the main camera with its stance. The
/// rig's weapon rack reads its stance through `RackCarrier`; hits reach it as a `Damageable`.
class playercontroller : public platform::Script<playercontroller>,
                         public platform::RackCarrier,
                         public platform::Damageable {
public:
    static constexpr std::string_view kTypeName = "playercontroller";

    bool respondstoInput = true;
    /// The camera whose yaw is "forward".
    platform::Handle<platform::GameObject> mycamera;
    /// Made at wake-up: carries only the camera's yaw.
    platform::Handle<platform::GameObject> reference;
    /// Upward speed a jump gives.
    float jumpHeight = 2.0f;
    float jumpinterval = 1.5f;
    /// Earliest game time of the next jump.
    float nextjump = 1.2f;
    float maxhitpoints = 1000.0f;
    float hitpoints = 1000.0f;
    /// Health per second regained while below the ceiling.
    float regen = 100.0f;
    /// Shows health / 10.
    platform::Handle<platform::Text> healthtext;
    /// Slot 0 holds the last one played.
    std::vector<platform::ClipRef> hurtsounds;
    /// Red overlay whose opacity follows the health lost.
    platform::Handle<platform::RawImage> painflashtexture;
    /// The object with the rig's `RecoilCamera`.
    platform::Handle<platform::GameObject> recoilCamera;
    /// Downward acceleration in the air.
    float gravity = 20.0f;
    float speed = 0.0f;
    float normalspeed = 4.0f;
    float runspeed = 8.0f;
    float crouchspeed = 1.0f;
    float normalHeight = 2.0f;
    float crouchHeight = 1.0f;
    bool crouching = false;
    float camerahighposition = 1.75f;
    float cameralowposition = 0.9f;
    float cameranextposition = 0.0f;
    float cameranewpositionY = 0.0f;
    platform::Vec3 cameranewposition = platform::Vec3::Zero();
    /// Damping time of the animators' "speed".
    float dampTime = 2.0f;
    platform::Vec3 forward = platform::Vec3::Forward();
    platform::Vec3 right = platform::Vec3::Right();
    /// Velocity handed to the character body.
    platform::Vec3 moveDirection = platform::Vec3::Zero();
    platform::Vec3 targetDirection = platform::Vec3::Zero();
    platform::Vec3 targetVelocity = platform::Vec3::Zero();
    /// The body's velocity in the player's own axes.
    platform::Vec3 localvelocity = platform::Vec3::Zero();
    /// A ladder is in reach; set by the rig's ladder zones.
    bool climbladder = false;
    /// Where the body is pulled to on the ladder, which way the ladder faces, and the axis the
    /// vertical input climbs along.
    platform::Vec3 ladderposition = platform::Vec3::Zero();
    platform::Vec3 ladderforward = platform::Vec3::Forward();
    platform::Vec3 climbdirection = platform::Vec3::Up();
    float climbspeed = 2.0f;
    bool canclimb = true;
    /// Pull towards `ladderposition`.
    platform::Vec3 addVector = platform::Vec3::Zero();
    bool running = false;
    bool canrun = true;
    bool canrun2 = true;
    /// Steps and climbing loop on the first source; one-shots on the second.
    platform::Handle<platform::AudioSource> myAudioSource;
    platform::Handle<platform::AudioSource> myAudioSource2;
    platform::ClipRef walkloop;
    platform::ClipRef runloop;
    platform::ClipRef crouchloop;
    platform::ClipRef climbloop;
    platform::ClipRef jumpclip;
    platform::ClipRef landclip;
    /// Damage per second of air time, doubled.
    float falldamage = 0.0f;
    float airTime = 0.0f;
    /// Air time above which a landing hurts.
    float falltreshold = 2.0f;
    bool prevGrounded = false;
    /// Earliest game time of the next landing sound.
    float nextcheck = 0.0f;
    /// Template of the dead body.
    platform::Handle<platform::GameObject> Deadplayer;
    /// Objects whose animators get "jump", "grounded" and "speed".
    platform::Handle<platform::GameObject> weaponroot;
    platform::Handle<platform::GameObject> head;
    /// Layers that keep the body from changing stance.
    platform::LayerMask mask = platform::Physics::kDefaultRaycastLayers;
    // Taken at wake-up from this object and from `weaponroot` and `head`.
    platform::Handle<platform::CharacterController> controller;
    platform::Handle<platform::Animator> weaponanimator;
    platform::Handle<platform::Animator> headanimator;
    platform::Handle<platform::BodyTurner> rotatescript;
    platform::Handle<platform::WeaponRack> inventory;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // What the weapon rack asks of its carrier.
    bool IsRunning() const override { return running; }
    bool LadderInReach() const override { return climbladder; }
    void SetRespondsToInput(bool responds) override { respondstoInput = responds; }

    /// Every hit on the body comes down to `Damage`.
    void ApplyDamage(const platform::DamageInfo& hit) override { Damage(hit.amount); }
    float HitPoints() const override { return hitpoints; }

private:
    void Damage(float damage);
    /// Toggles crouching when nothing is close above the body.
    void crouchcheck();

    void Climb(float v);
    void Walk(float h, float v);
    void StepSounds();
    void Die();
    void FollowStanceWithCamera();
    void FeedAnimators(bool grounded);
    void GroundContact(bool grounded);
    void ShowHealth();
    void SetJumpOnAnimators(bool jump);
    bool Grounded() const;
    /// The loop source is sounding.
    bool LoopPlaying() const;
    void PlayLoop(const platform::ClipRef& clip);
    void PauseLoop();
    void PlayOnce(const platform::Handle<platform::AudioSource>& source,
                  const platform::ClipRef& clip);

    // The pain overlay's fade: from, to, and the game time it started.
    float overlayFrom_ = 0.0f;
    float overlayTo_ = 0.0f;
    double overlayStart_ = 0.0;
};
