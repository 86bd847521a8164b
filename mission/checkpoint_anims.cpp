/*
 * Plays the checkpoint banner as a timed sequence that starts whenever the object is enabled.
 * OnEnable finds the camera's audio source, shows the punch and starts the routine, which swaps
 * the punch for the slide and then removes the banner, about two real seconds in all.
 */
#include "mission/checkpoint_anims.h"

#include "platform/view/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/base/random.h"
#include "platform/tween/tween.h"

using platform::WaitForSecondsRealtime;

namespace {
// Serves as both waits and the slide's length, so the slide ends just as the banner is taken away.
constexpr float kStepSeconds = 1.0f;
}

void CheckpointAnims::DeclareOperations(platform::OperationTable& table) {
    table.Add("runcheckanimation", &CheckpointAnims::runcheckanimation);
}

void CheckpointAnims::OnEnable() {
    m_Camera = platform::Camera::Main();
    audio = m_Camera ? m_Camera->GetGameObject().GetComponent<platform::AudioSource>() : nullptr;
    PlayAtRandomVolume(punchsound);
    platform::SetActive(punchobj, true);
    StartCoroutine(runcheckanimation());
}

// The volume is drawn before the check, so a random number is used up even when nothing can play.
void CheckpointAnims::PlayAtRandomVolume(const platform::ClipRef& clip) {
    const float volume = platform::Rng().Range(0.1f, 0.9f);
    if (audio && clip) audio->PlayOneShot(clip, volume);
}

platform::Routine CheckpointAnims::runcheckanimation() {
    co_await WaitForSecondsRealtime{kStepSeconds};
    platform::SetActive(punchobj, false);
    platform::SetActive(tweenobj, true);
    PlayAtRandomVolume(tweensound);
    if (tweenobj) {
        // The slide must ignore the time scale like the waits around it; otherwise a paused game
        // would remove the banner before it had moved.
        platform::Tweens()
            .MoveLocal(*tweenobj, platform::Vec3::Zero(), kStepSeconds)
            .Ease(platform::Ease::EaseOutQuad)
            .IgnoreTimeScale();
    }
    co_await WaitForSecondsRealtime{kStepSeconds};
    platform::SetActive(tweenobj, false);
    // Destroy is asked first: switching the object off ends this routine.
    platform::Destroy(&GetGameObject());
    GetGameObject().SetActive(false);
}
