#pragma once

#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/script.h"
#include "platform/ui/ui.h"

namespace platform {

class GameObject;

/// The in-game overlay menu on the camera pivot: enabling the component shows `menuObj`,
/// disabling hides it. The player's loop switches it with the menu control.
class OverlayMenu : public Script<OverlayMenu> {
public:
    static constexpr std::string_view kTypeName = "OverlayMenu";

    /// The menu control opens this menu at all.
    bool useMainMenu = true;
    Handle<GameObject> menuObj;

    void OnEnable() override;
    void OnDisable() override;
};

/// A full-screen colour over an image, faded over seconds of game time: `FadeIn` starts at a
/// colour and clears to show the scene (a pain flash, a level coming into view), `FadeOut` goes
/// from clear to the colour (death). The overlay object is switched off once a fade-in ends.
class ScreenFade : public Script<ScreenFade> {
public:
    static constexpr std::string_view kTypeName = "ScreenFade";

    Handle<Image> image;
    Handle<GameObject> overlay;
    /// Running (false once a fade has finished).
    bool fading = false;

    void FadeIn(Color color, float seconds);
    void FadeOut(Color color, float seconds);

private:
    Routine FadeRoutine(Color from, Color to, float seconds, bool hideAtEnd);
    void Begin(Color from, Color to, float seconds, bool hideAtEnd);
};

/// A sound played once at a place: a short-lived object with an AudioSource that removes itself
/// when the clip has played.
class OneShotAudio : public Script<OneShotAudio> {
public:
    static constexpr std::string_view kTypeName = "OneShotAudio";

    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    /// Plays `clip` at `position`; returns the sound's object (gone once the clip is over).
    static GameObject* PlayClipAt(const ClipRef& clip, Vec3 position, float volume,
                                  float spatialBlend, float pitch, float minDistance,
                                  float maxDistance);
};

/// A number on the heads-up display (health, hunger, thirst), written into the Text of its
/// object; `textColor` is the text's colour when no warning colours it.
class HealthReadout : public Script<HealthReadout> {
public:
    static constexpr std::string_view kTypeName = "HealthReadout";

    float shownValue = 0.0f;
    Color textColor = Color::White();

    void Awake() override;
    /// Shows `value` as given: whole numbers without decimals, others with up to two.
    void Show(float value);
};

/// A bullet hole or scorch mark that stays `lifetime` seconds, then fades out over `fadeTime`
/// and hands its object back to its pool (or switches it off).
class DecalFader : public Script<DecalFader> {
public:
    static constexpr std::string_view kTypeName = "DecalFader";

    float lifetime = 10.0f;
    float fadeTime = 1.0f;
    /// The visible part; this object when unset.
    Handle<GameObject> decalObj;
    /// Opacity now, 1 until the fade starts.
    float alpha = 1.0f;

    void OnEnable() override;
    void Update() override;
    /// Starts the lifetime again (a decal reused from the pool).
    void Restart();

private:
    float born_ = 0.0f;
    /// The shape's opacity before the fade, and whether the fade has changed it since.
    float opaque_ = 1.0f;
    bool faded_ = false;
};

/// Reused copies of `original`, kept as inactive children of this object. `Spawn` hands out a
/// free copy (a new one while there are fewer than `maxCount`, else the oldest in use).
class ObjectPool : public Script<ObjectPool> {
public:
    static constexpr std::string_view kTypeName = "ObjectPool";

    Handle<GameObject> original;
    int maxCount = 30;

    GameObject* Spawn(Vec3 position, Quat rotation);
    /// Takes a copy back: inactive, under the pool again.
    void Release(GameObject* copy);
    int Count() const { return static_cast<int>(copies_.size()); }

private:
    std::vector<Handle<GameObject>> copies_;  // oldest use first
};

}  // namespace platform
