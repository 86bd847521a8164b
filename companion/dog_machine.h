#pragma once

#include <string_view>

#include "platform/audio/audio.h"
#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {
class Animator;
class CapsuleCollider;
class GameObject;
class NavMeshAgent;
}  // namespace platform

/// The per-frame machine both companion dogs run: follow the player body, slow down and idle
/// close to it, and, once sent, go after the enemy nearest to the dog and attack while allowed.
/// `DogPet` and `AggrasiveDogPet` derive from it and fill in where they differ; they are
/// separate classes (not one deriving from the other) so that looking one up never finds the
/// other on the dog they share.
class DogMachine : public platform::Behaviour {
public:
    // Fields in the order the scene sets them.
    platform::Handle<platform::Animator> animator;
    platform::Handle<platform::NavMeshAgent> navAgent;
    platform::Handle<platform::AudioSource> audio;
    /// From the dog to `Target`, measured every frame.
    float distance = 0.0f;
    platform::Handle<platform::GameObject> Target;
    platform::Handle<platform::GameObject> EnemyTarget;
    platform::Handle<platform::GameObject> tps_player;
    platform::Handle<platform::GameObject> fps_player;
    /// The send-the-dog button.
    platform::Handle<platform::GameObject> FollowEnemy;
    /// Stands the dog still; nothing in the dog logic sets it.
    bool dead = false;
    platform::Handle<platform::GameObject> PlayerTarget;
    float navstopdistance = 2.0f;
    bool canPunch = false;
    bool punch = false;
    /// Seconds between attacks.
    float punchRate = 0.0f;
    float rate = 0.0f;
    float YPrevAngle = 0.0f;
    float m_Yaw = 0.0f;
    /// The dog only steers while its target is nearer than this.
    float max_followdistance = 25.0f;
    platform::Handle<platform::CapsuleCollider> enemycol;
    platform::ClipRef barksound;
    platform::ClipRef attacksound;
    bool isEnemyMood = false;
    bool changed = false;
    bool snifmood = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    /// Keeps the dog with the player when the player is put somewhere else at once.
    void LateUpdate() override;

    virtual void MoveToPlayer() = 0;
    /// Turns the dog a step towards `Target` about the vertical axis.
    void UpdateRotation();
    void re_oncollider();

protected:
    /// Frame step 1. False ends the frame at once.
    virtual bool CheckTarget() = 0;
    /// Whether the slow approach near the target applies (the tracker: always).
    virtual bool WalksUpToTarget() const = 0;
    /// How far beyond the agent's stopping distance still counts as arrived.
    virtual float ArrivalMargin() const = 0;
    /// Step 5 within reach of the target: how the dog turns, and whether it may attack.
    virtual void OnArrival() = 0;
    /// After arrival and before the attack cycle (the attacker's animator feed).
    virtual void BeforeAttackCycle() {}
    virtual float AttackVolume() const = 0;
    /// Runs at the end of every frame that gets past step 1.
    virtual void EndOfFrame() {}

    /// The nearest existing enemy of the level's list, or `PlayerTarget` when there is none.
    void ChooseEnemy(bool logDistances);
    /// Sets the dog's heading to that of the body the player steers, keeping pitch and roll.
    void FacePlayerHeading();
    /// Draws the idle variation (the "changeAnimation" delayed call).
    void ChangeIdle(bool logValue);
    /// Closes the bite and barks; the bark loops when `loop`.
    void CloseBite(bool loop);
    float Heading() const;
    void SetAnimatorFloat(std::string_view name, float value);
    void SetAnimatorBool(std::string_view name, bool value);
    void SetAgentSpeed(float speed);
    void SetSendButtonPressable(bool pressable);

    template <typename T>
    static void DeclareShared(platform::OperationTable& table) {
        table.Add("UpdateRotation", &T::UpdateRotation);
        table.Add("re_oncollider", &T::re_oncollider);
    }

private:
    void Steer();
    void Arrive();
    void AttackCycle();
    void StopAgent();
    /// Whether the dog is walking with the player rather than after an enemy.
    bool WithThePlayer() const;
    /// Puts the dog beside the body that has just jumped from `from`, on the walkable surface.
    void WarpBeside(const platform::GameObject& body, platform::Vec3 from);

    /// The player body seen at the end of the last frame, and where it stood.
    platform::Handle<platform::GameObject> watchedBody_;
    platform::Vec3 watchedAt_;
};
