#pragma once

#include <string_view>

#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {
class Animator;
}

/// The cut-scene camera of the first story levels: its animator flies the camera over the
/// level, and when the flight is over it hands control to the first-person player and moves
/// the mission on. It acts once, then hides itself.
class AnimationCamera : public platform::Script<AnimationCamera> {
public:
    static constexpr std::string_view kTypeName = "AnimationCamera";
    static void DeclareOperations(platform::OperationTable& table);

    /// The flight: the animator on this object, taken before the first frame.
    platform::Handle<platform::Animator> AnimAnimator;

    void Start() override;
    void Update() override;

    /// Picks the flight of the level being played.
    void MadeLevelChanges();
    /// Moves the mission on to its next objective, some time after the flight.
    void DelayLoad();

private:
    /// The current flight has played past `threshold` of its length and is not blending.
    bool Finished(float threshold) const;
    void HandOver();
    void Done();
};
