#pragma once

#include <string_view>

#include "platform/animation/animation.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/script.h"

/// The lobby's intro clip, played forwards and then backwards, three real seconds each way. It
/// starts once, before the first frame: hiding the object ends it for good.
class MainMenuAnimation : public platform::Script<MainMenuAnimation> {
public:
    static constexpr std::string_view kTypeName = "MainMenuAnimation";
    static constexpr std::string_view kClip = "RobotIntocar";

    /// The object's clip player, taken before the first frame.
    platform::Handle<platform::Animation> Anim;

    void Start() override;

    /// Forwards, backwards, again.
    platform::Routine PlayBackAndForth();

private:
    /// The clip set to `speed` (and to its end when going backwards) and playing; false, with
    /// an error line, when there is no clip player or clip to play.
    bool PlayClip(float speed);
};
