/*
 * Screen, sound, readout and decal effects, plus the pool that recycles decal objects. ScreenFade
 * drives its image from one coroutine at a time, while OneShotAudio builds a temporary object and
 * schedules its removal. DecalFader and ObjectPool work as a pair: Spawn places a copy and
 * activates it, activation restarts the decal's lifetime, and the finished fade releases the copy.
 * A copy's active state is what marks it as in use, so switching one off makes it available again.
 */
#include "platform/kits/shooter/kit_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/view/mesh_renderer.h"

namespace platform {

void OverlayMenu::OnEnable() { SetActive(menuObj, true); }
void OverlayMenu::OnDisable() { SetActive(menuObj, false); }

void ScreenFade::FadeIn(Color color, float seconds) {
    // The clear end keeps the same red, green and blue, so the fade changes alpha without drifting
    // through another colour.
    Color clear = color;
    clear.a = 0.0f;
    Begin(color, clear, seconds, true);
}

void ScreenFade::FadeOut(Color color, float seconds) {
    Color clear = color;
    clear.a = 0.0f;
    Begin(clear, color, seconds, false);
}

void ScreenFade::Begin(Color from, Color to, float seconds, bool hideAtEnd) {
    // An earlier fade still running would write the same image each frame and fight the new one.
    StopAllCoroutines();
    // The overlay may be this very object, so it is switched on before the active check below.
    SetActive(overlay, true);
    if (Image* target = image.Get()) {
        target->color = from;
        target->SetEnabled(true);
    }
    if (!IsActiveAndEnabled()) {
        Logger().Warning("ScreenFade on " + GetGameObject().Path() + " is not active; no fade");
        return;
    }
    StartCoroutine(FadeRoutine(from, to, seconds, hideAtEnd));
}

Routine ScreenFade::FadeRoutine(Color from, Color to, float seconds, bool hideAtEnd) {
    fading = true;
    float elapsed = 0.0f;
    // Waiting comes before the first step, so the starting colour is shown for a frame. With zero
    // seconds the loop is skipped and the end colour is set at once.
    while (elapsed < seconds) {
        co_await NextFrame{};
        elapsed += GameTime().deltaTime;
        // Lerp without clamping the channels: a flash asked for with alpha far above 1 stays
        // opaque for most of its time.
        float t = seconds > 0.0f ? std::min(elapsed / seconds, 1.0f) : 1.0f;
        // Starting from alpha 5 and fading to 0, alpha is 2.5 at half time and drops below 1 only
        // after t passes 0.8.
        if (Image* target = image.Get()) target->color = from + (to - from) * t;
    }
    if (Image* target = image.Get()) target->color = to;
    fading = false;
    if (hideAtEnd) {
        // The overlay may be this object: switching it off ends this routine, so do it last.
        SetActive(overlay, false);
    }
}

GameObject* OneShotAudio::PlayClipAt(const ClipRef& clip, Vec3 position, float volume,
                                     float spatialBlend, float pitch, float minDistance,
                                     float maxDistance) {
    if (!clip) return nullptr;
    GameObject* object = GameObject::Create("OneShotAudio");
    object->GetTransform().SetPosition(position);
    auto* shot = object->AddComponent<OneShotAudio>();
    shot->minDistance = minDistance;
    shot->maxDistance = maxDistance;
    auto* source = object->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->SetClip(clip);
    source->SetVolume(volume);
    source->SetPitch(pitch);
    source->SetSpatialBlend(spatialBlend);
    source->Play();
    // Playback time is length over speed: a 2 s clip at pitch 0.5 is kept 4.1 s. The floor keeps
    // the division finite at pitch 0, and the sign is dropped because a lifetime must be positive.
    float speed = std::fabs(pitch) > 0.01f ? std::fabs(pitch) : 0.01f;
    // Scaled time lags real time in slow motion; the extra margin costs nothing.
    Destroy(object, clip->length / speed + 0.1f);
    return object;
}

void HealthReadout::Awake() {
    if (auto* text = GetComponent<Text>()) textColor = text->color;
}

void HealthReadout::Show(float value) {
    // The value is recorded even when the object has no Text to show it.
    shownValue = value;
    auto* text = GetComponent<Text>();
    if (!text) return;
    char buffer[32];
    if (std::nearbyint(value) == value) {
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
    } else {
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
        std::string s(buffer);
        while (!s.empty() && s.back() == '0') s.pop_back();
        text->text = s;
        return;
    }
    text->text = buffer;
}

// Spawn switches a reused copy off and on again, and that activation is what restarts its
// lifetime.
void DecalFader::OnEnable() { Restart(); }

void DecalFader::Restart() {
    born_ = static_cast<float>(GameTime().time);
    alpha = 1.0f;
    SetActive(decalObj, true);
    GameObject* shown = decalObj ? decalObj.Get() : &GetGameObject();
    for (MeshRenderer* shape : shown->GetComponents<MeshRenderer>()) {
        // A copy that faded before comes back as it was; one given a new look keeps it.
        if (faded_) shape->color.a = opaque_;
        // Read after the restore above; otherwise a copy that had faded to 0 would take 0 as its
        // full opacity and come back invisible.
        opaque_ = shape->color.a;
    }
    faded_ = false;
}

void DecalFader::Update() {
    float age = static_cast<float>(GameTime().time) - born_;
    if (age < lifetime) return;
    // With a lifetime of 10 and a fadeTime of 1, an age of 10.25 gives 0.75. A fadeTime of 0 hides
    // the decal as soon as its lifetime ends.
    alpha = fadeTime > 0.0f ? std::max(0.0f, 1.0f - (age - lifetime) / fadeTime) : 0.0f;
    GameObject* shown = decalObj ? decalObj.Get() : &GetGameObject();
    for (MeshRenderer* shape : shown->GetComponents<MeshRenderer>()) shape->color.a = opaque_ * alpha;
    faded_ = true;
    if (alpha > 0.0f) return;
    GameObject* parent = GetGameObject().Parent();
    ObjectPool* pool = nullptr;
    // The search climbs all ancestors, so the pool need not be the direct parent.
    for (GameObject* p = parent; p && !pool; p = p->Parent()) pool = p->GetComponent<ObjectPool>();
    if (pool) {
        pool->Release(&GetGameObject());
    } else {
        // A copy moved out from under its pool ends here, and Spawn can still reuse it because it
        // looks for inactive copies.
        GetGameObject().SetActive(false);
    }
}

GameObject* ObjectPool::Spawn(Vec3 position, Quat rotation) {
    // Copies destroyed elsewhere leave empty handles; dropping them keeps Count honest and makes
    // the dereference below valid.
    std::erase_if(copies_, [](const Handle<GameObject>& h) { return !h; });
    GameObject* copy = nullptr;
    for (auto it = copies_.begin(); it != copies_.end(); ++it) {
        if (!(*it)->ActiveSelf()) {
            copy = it->Get();
            copies_.erase(it);
            break;
        }
    }
    if (!copy && Count() < maxCount && original) {
        copy = Instantiate(*original, &GetGameObject());
        // Kept inactive until it has been placed, so the activation at the end happens at the
        // right position.
        copy->SetActive(false);
    }
    if (!copy && !copies_.empty()) {
        copy = copies_.front().Get();  // every copy is out: the oldest goes
        copies_.erase(copies_.begin());
        copy->SetActive(false);
    }
    if (!copy) return nullptr;
    // Every path above took the copy out of the list or made it new, so adding it at the back
    // keeps the oldest use in front.
    copies_.emplace_back(copy);
    copy->GetTransform().SetParent(&GetGameObject().GetTransform(), true);
    copy->GetTransform().SetPosition(position);
    copy->GetTransform().SetRotation(rotation);
    copy->SetActive(true);
    return copy;
}

// The copy stays in copies_; being inactive is enough for Spawn to find it.
void ObjectPool::Release(GameObject* copy) {
    if (!copy) return;
    copy->SetActive(false);
    copy->GetTransform().SetParent(&GetGameObject().GetTransform(), true);
}

}  // namespace platform
