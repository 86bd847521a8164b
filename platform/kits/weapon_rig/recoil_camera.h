#pragma once

#include <string_view>

#include "platform/base/math.h"
#include "platform/core/script.h"

namespace platform {

/// Kicks its object's pitch upwards on the message "dorecoil" (a hit or a shot) and lets it
/// settle back over time. The kick goes on top of whatever rotation the object has, including
/// one that another script sets afresh each frame, and it is applied in LateUpdate. An object
/// that another script turns bit by bit should carry the recoil on a child of its own instead.
class RecoilCamera : public Script<RecoilCamera> {
public:
    static constexpr std::string_view kTypeName = "RecoilCamera";
    static void DeclareOperations(OperationTable& table);

    RecoilCamera() = default;
    /// A copy takes the settings, unkicked.
    RecoilCamera(const RecoilCamera& other);

    /// Degrees of kick per unit of the message's amount.
    float kickPerUnit = 1.0f;
    /// The most the kicks of several hits add up to, in degrees.
    float maxKick = 20.0f;
    /// Degrees per second of scaled time by which the kick settles; a pause holds it.
    float recoverySpeed = 30.0f;

    /// The rig's message name. Amounts that are not above 0 kick nothing; non-finite ones are
    /// refused with a warning.
    void dorecoil(float amount);

    /// Degrees of upward kick right now.
    float Kick() const { return kick_; }

    void LateUpdate() override;

private:
    /// This frame's settling, once, before a kick of the frame adds on: a kick sent from an
    /// Update shows whole in that frame's LateUpdate.
    void Recover();

    float kick_ = 0.0f;
    float applied_ = 0.0f;  // the kick in the rotation written last
    long long recoveredFrame_ = -1;
    Quat base_ = Quat::Identity();
    Quat written_ = Quat::Identity();
};

}  // namespace platform
