#pragma once

#include <string_view>

#include "companion/dog_machine.h"
#include "platform/core/object.h"

namespace platform {
class GameObject;
}

/// The attacker dog: when sent it runs to the nearest enemy, bites it until it dies and comes
/// back to the player. Its state goes to the saved key "DogBtnValuetwo" (0 sent, 5 free), which
/// the level's dog controller reads for the send button.
class AggrasiveDogPet : public platform::Script<AggrasiveDogPet, DogMachine> {
public:
    static constexpr std::string_view kTypeName = "AggrasiveDogPet";

    /// The view from behind the dog: off while it is with the player, on from the moment it is
    /// sent at an enemy until it gives that enemy up. Untagged, so never the main camera.
    platform::Handle<platform::GameObject> DogCamera;

    static void DeclareOperations(platform::OperationTable& table);

    /// Bound to the attacker's send button.
    void FollowTarget();
    void MoveToPlayer() override;
    void TpsPlayer();
    void FpsPlayer();
    void EnemyDescision();
    void changeAnimation();
    void ChangeAnimation();
    void re_offcollider();
    void ChangeCamera();
    /// Sends the dog at a `Target` the caller has already chosen.
    void FollowTargetForTrailerScene();

protected:
    bool CheckTarget() override;
    bool WalksUpToTarget() const override;
    float ArrivalMargin() const override { return 0.0f; }
    void OnArrival() override;
    void BeforeAttackCycle() override;
    float AttackVolume() const override { return 0.3f; }
    void EndOfFrame() override { YPrevAngle = Heading(); }

private:
    /// Gives up the target for the third-person body, tells the controller it is free and
    /// switches the dog's view off.
    void BackToPlayerBody();
};
