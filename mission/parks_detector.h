#pragma once

#include <string_view>

#include "platform/audio/audio.h"
#include "platform/core/script.h"

namespace platform {
class Collider;
}

/// A parking bay: while the player's car stands in it a ring fills, and when the ring is full
/// the bay counts one mission event and switches itself off.
class ParksDetector : public platform::Script<ParksDetector> {
public:
    static constexpr std::string_view kTypeName = "ParksDetector";

    /// The name of the collider a car carries for parking.
    static constexpr std::string_view kParkCollider = "parkcollider";
    /// Fill added each physics step; at 50 steps a second a car has to stand ten seconds.
    static constexpr float kFillPerStep = 0.002f;

    /// The progress ring: objects carrying images; the foreground's fill is the progress.
    platform::Handle<platform::GameObject> Background;
    platform::Handle<platform::GameObject> Foreground;
    platform::Handle<platform::AudioSource> audioSource;
    platform::ClipRef carParkedAudio;
    /// Whether a full ring counts for the mission.
    bool loopcheck = false;

    void Start() override { loopcheck = true; }
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

private:
    void ShowRing(bool shown);
    void SetFill(float amount);
    /// Counts the physics steps the car has stood, so the ring fills in exactly 500 of them
    /// instead of drifting with float rounding.
    int steps_ = 0;
};
