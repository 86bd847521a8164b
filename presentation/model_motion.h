#pragma once

#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/script.h"
#include "platform/view/keyframe_renderer.h"

/// Plays the art's clips on a soldier's body from what its animator is doing: standing, walking
/// and running by its speed, crouched, shooting, and dying, after which the last frame of the
/// fall holds for as long as the body lies. Its own clock, on scaled time: a pause freezes it.
/// Headless it only names the clip and counts its time.
class ModelMotion : public platform::Script<ModelMotion> {
public:
    static constexpr std::string_view kTypeName = "ModelMotion";

    platform::Handle<platform::KeyframeRenderer> body;

    /// The clip for a state of the animator (its name) and whether it plays faster, as a run is
    /// a quicker walk; `deathVariant` picks one of the three falls.
    struct Choice {
        std::string_view clip;
        float speed = 1.0f;
        bool loop = true;
    };
    static Choice ClipFor(std::string_view state, bool dead, int deathVariant);

    void Start() override;
    void LateUpdate() override;

private:
    int deathVariant_ = 0;
};
