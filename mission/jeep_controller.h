#pragma once

#include <string_view>
#include <vector>

#include "platform/script.h"

namespace platform {
class Collider;
}

/// An enemy vehicle on a waypoint path. Its troops get off after a delay set by the vehicle's
/// name, or at once when the player drives into it on mission 8; blown up, it counts every
/// trooper as a kill and falls apart.
class JeepController : public platform::Script<JeepController> {
public:
    static constexpr std::string_view kTypeName = "JeepController";
    static void DeclareOperations(platform::OperationTable& table);

    /// The troops aboard.
    std::vector<platform::Handle<platform::GameObject>> Enemies;
    /// Loose parts thrown about when it blows up.
    std::vector<platform::Handle<platform::GameObject>> Colliders;
    /// The vehicle body; optional.
    platform::Handle<platform::GameObject> Jeep;

    /// Seconds before the troops of a vehicle of that name get off; negative when they stay.
    static float DropDelayFor(std::string_view vehicleName);

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

    /// The troops get off.
    void LoadingDelayFunction();
    /// Blown up by an explosive.
    void Progressed();

private:
    void Halt();
    bool blownUp_ = false;
};
