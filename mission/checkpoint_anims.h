#pragma once

#include <string_view>

#include "platform/audio/audio.h"
#include "platform/core/routine.h"
#include "platform/core/script.h"

namespace platform {
class Camera;
}

/// The banner of a reached checkpoint: a punch, then a slide to the middle of the screen, each
/// with its sound; then the banner removes itself. Runs on real time so a paused game still
/// finishes it.
class CheckpointAnims : public platform::Script<CheckpointAnims> {
public:
    static constexpr std::string_view kTypeName = "CheckpointAnims";
    static void DeclareOperations(platform::OperationTable& table);

    platform::Handle<platform::GameObject> punchobj;
    platform::Handle<platform::GameObject> tweenobj;
    platform::ClipRef punchsound;
    platform::ClipRef tweensound;
    /// The main camera and its audio source, taken when the banner shows.
    platform::Handle<platform::Camera> m_Camera;
    platform::Handle<platform::AudioSource> audio;

    void OnEnable() override;

    platform::Routine runcheckanimation();

private:
    void PlayAtRandomVolume(const platform::ClipRef& clip);
};
