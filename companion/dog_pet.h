#pragma once

#include <string_view>

#include "companion/dog_machine.h"

/// The tracker dog: follows the player's body and, when sent, sniffs for two seconds and runs
/// to the enemy nearest to it. It never raises its own attack permission.
class DogPet : public platform::Script<DogPet, DogMachine> {
public:
    static constexpr std::string_view kTypeName = "DogPet";

    static void DeclareOperations(platform::OperationTable& table);

    /// Bound to the send-the-dog button.
    void FollowTarget();
    void MoveToPlayer() override;
    void TpsPlayer();
    void FpsPlayer();
    void EnemyDescision();
    /// The idle variation, 3 s after arriving.
    void changeAnimation();
    /// The end of sniffing.
    void ChangeAnimation();
    void re_offcollider();

protected:
    bool CheckTarget() override;
    bool WalksUpToTarget() const override { return true; }
    float ArrivalMargin() const override { return 1.0f; }
    void OnArrival() override { FacePlayerHeading(); }
    float AttackVolume() const override { return 0.6f; }
};
