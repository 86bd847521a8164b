#pragma once

// The npc kit: the shooter's enemies and friends. It owns their states over a nav agent, sight and
// shots by ray (here), their hit points and deaths, the body parts hits land on and the roster of
// who is alive. It includes only the engine and the other kits, and knows no game class: who
// counts a death and how tough an enemy is come from KitRules.

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/core/script.h"

namespace platform {

class Animator;
class GameObject;
class NavMeshAgent;
class NpcDamage;
class Transform;

/// Whose side an NPC is on. The numbers are the ones the game tests ("faction 1" is a friend).
enum class NpcFaction { Neutral = 0, Friend = 1, Enemy = 2 };

/// What an NPC is doing. Every change is logged as "NpcBrain <path>: <from> -> <to>".
enum class NpcState {
    Patrol,  ///< walking its waypoints, or standing when it has none
    Chase,   ///< walking on the nav mesh towards its target (or where it last saw it)
    Attack,  ///< within attack range of a target it sees: standing and shooting
    Follow,  ///< a friend walking after the player
    Move,    ///< a friend walking to a commanded place
    Hold,    ///< a friend standing where it was told to
    Dead,
};

std::string_view NpcStateName(NpcState state);

/// The shooter kit's enemy and friend AI: explicit states over a NavMeshAgent on the same
/// object (added when missing), sight by ray, and shots by ray at a fire rate.
///
/// Enemies target the player, friends and enabled AiTargets; friends target enemies; neutrals
/// target nobody. A target is seen when it is within `sightRange`, within `fieldOfView` of the
/// NPC's facing (not needed once it has been engaged), and the first thing a ray from the eye
/// meets on its way there is the target. A hurt NPC turns on its attacker.
class NpcBrain : public Script<NpcBrain> {
public:
    static constexpr std::string_view kTypeName = "NpcBrain";

    NpcFaction faction = NpcFaction::Enemy;

    /// Patrol route, walked in order and round again.
    std::vector<Handle<Transform>> waypoints;
    /// How close to a waypoint counts as reached.
    float waypointRadius = 0.5f;
    float walkSpeed = 2.0f;
    float runSpeed = 4.0f;

    float sightRange = 40.0f;
    /// Full cone angle of sight, degrees.
    float fieldOfView = 120.0f;
    /// Eye height above the object's origin.
    float eyeHeight = 1.6f;
    /// What blocks sight and shots.
    LayerMask sightMask = Physics::kDefaultRaycastLayers;
    /// Seconds between target searches; spread over NPCs so they do not all cast in one frame.
    float searchInterval = 0.2f;
    /// Seconds a chase goes on after the target was last seen.
    float loseTargetTime = 5.0f;

    /// Distance to the target below which the NPC stops and shoots.
    float attackRange = 10.0f;
    /// Seconds between shots.
    float fireRate = 0.5f;
    /// Seconds between first seeing a target (or being hurt by it) and the first shot at it:
    /// the moment a person takes to take in what they have seen.
    float reactionTime = 0.0f;
    /// Base damage of a shot (the game's rule may change it per shot: KitRules::shotDamageRule).
    float damage = 10.0f;
    /// Push given to the body a killing shot hits.
    float shotForce = 2.0f;
    /// Degrees per second the NPC turns to face its target while it shoots.
    float turnSpeed = 360.0f;

    /// A friend that follows the player when the player uses it.
    bool followOnUse = false;
    /// How close a follower keeps to the player.
    float followDistance = 3.0f;

    /// Set when the player stands behind the NPC (for backstabs); refreshed every frame.
    bool playerIsBehind = false;

    /// Optional: gets "Speed" (float), "Attack" (bool) and the "Die" trigger.
    Handle<Animator> animator;

    /// Shots fired since wake-up.
    int shotsFired = 0;
    /// Each shot's sound, on the NPC's own audio source.
    ClipRef shotSound;

    static void DeclareOperations(OperationTable& table);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// The player used this NPC: a friend with `followOnUse` starts following, or holds where it
    /// stands when it already follows, or follows again when it holds.
    void CommandNPC();
    /// A follower walks to `position` and holds there.
    void MoveTo(Vec3 position);
    /// Turns the NPC on `attacker` (a hurt NPC fights back when it is hostile to it).
    void Alert(GameObject* attacker);
    /// Enters the dead state for good: the agent stops and nothing more is done.
    void Die();

    NpcState State() const { return state_; }
    /// In the player's group of followers (following, walking to a commanded place or holding).
    bool IsFollower() const { return follower_; }
    GameObject* Target() const;
    bool CanSeeTarget() const { return targetVisible_; }
    NavMeshAgent* Agent() const;
    NpcDamage* Damage() const;

    bool IsHostileTo(const GameObject& other) const;

private:
    void SetState(NpcState next);
    NpcState RestState() const;
    void Search();
    bool CanSee(GameObject& candidate, bool needAngle) const;
    /// The first collider along the ray that is not part of this NPC.
    std::optional<RaycastHit> FirstHit(Vec3 origin, Vec3 direction, float length) const;
    bool IsAlive(GameObject& candidate) const;
    Vec3 Eye() const;
    void UpdatePatrol();
    void UpdateChase();
    void UpdateAttack();
    void UpdateFollow();
    void UpdateMove();
    void FaceTowards(Vec3 point);
    void Shoot();
    void DropTarget();
    /// `candidate` becomes the target; a new one is shot at only after `reactionTime`.
    void Engage(GameObject& candidate, bool seen);

    NpcState state_ = NpcState::Patrol;
    Handle<NavMeshAgent> agent_;
    Handle<GameObject> target_;
    bool targetVisible_ = false;
    Vec3 lastSeenPosition_ = Vec3::Zero();
    double lastSeenTime_ = 0.0;
    double nextSearchTime_ = 0.0;
    double nextFireTime_ = 0.0;
    /// When the target now engaged may first be shot at.
    double firstShotTime_ = 0.0;
    double nextRepathTime_ = 0.0;
    int waypointIndex_ = 0;
    bool follower_ = false;
    bool holding_ = false;
    bool moving_ = false;
    Vec3 commandedPosition_ = Vec3::Zero();
};

}  // namespace platform
