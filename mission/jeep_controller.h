#pragma once

#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/kits/combat/damage.h"
#include "platform/core/script.h"

namespace platform {
class Collider;
}

/// An enemy vehicle on a waypoint path. Its troops get off after a delay set by the vehicle's
/// name, or at once when the player drives into it on mission 8; blown up, it counts every
/// trooper as a kill and falls apart. Blasts reach it as a `platform::Damageable`; bullets
/// only dent it.
class JeepController : public platform::Script<JeepController>, public platform::Damageable {
public:
    static constexpr std::string_view kTypeName = "JeepController";
    static void DeclareOperations(platform::OperationTable& table);

    /// The troops aboard.
    std::vector<platform::Handle<platform::GameObject>> Enemies;
    /// Loose parts thrown about when it blows up.
    std::vector<platform::Handle<platform::GameObject>> Colliders;
    /// The vehicle body; optional.
    platform::Handle<platform::GameObject> Jeep;
    /// The engine's last breath as the vehicle halts, on its own audio source (whose looping
    /// clip, the engine, stops there).
    platform::ClipRef engineStopSound;

    /// Seconds before the troops of a vehicle of that name get off; negative when they stay.
    static float DropDelayFor(std::string_view vehicleName);

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

    /// The troops get off.
    void LoadingDelayFunction();
    /// Blown up by an explosive.
    void Progressed();

    // platform::Damageable: the explosive's detonation catching the vehicle blows it up.
    void ApplyDamage(const platform::DamageInfo& hit) override;
    float HitPoints() const override { return blownUp_ ? 0.0f : 1.0f; }

private:
    void Halt();
    bool blownUp_ = false;
};
