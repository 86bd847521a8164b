/*
 * Turns the time a car's parking collider spends inside a trigger into one counted mission event.
 * Entering shows an empty ring, each physics step inside adds to the fill, and leaving early puts
 * both the count and the ring back to zero, so partial stays do not add up.
 */
#include "mission/parks_detector.h"

#include "mission/objectives_handler.h"
#include "platform/physics/collider.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/base/log.h"
#include "platform/ui/ui.h"

namespace {
bool IsCar(const platform::Collider& other) {
    return other.GetGameObject().Name() == ParksDetector::kParkCollider;
}
}  // namespace

void ParksDetector::ShowRing(bool shown) {
    platform::SetActive(Foreground, shown);
    platform::SetActive(Background, shown);
}

void ParksDetector::SetFill(float amount) {
    if (!Foreground) return;
    if (auto* image = Foreground->GetComponent<platform::Image>()) image->SetFillAmount(amount);
}

void ParksDetector::OnTriggerEnter(platform::Collider& other) {
    if (!IsCar(other)) return;
    platform::Logger().Info("Parked" + other.GetGameObject().Name());
    ShowRing(true);
    steps_ = 0;
    SetFill(0.0f);
}

void ParksDetector::OnTriggerStay(platform::Collider& other) {
    if (!IsCar(other)) return;
    ++steps_;
    SetFill(static_cast<float>(steps_) * kFillPerStep);
    // The fill is worked out from the whole count: step 250 gives 0.5 and returns here, step 500
    // reaches 1 and goes on to the sound and the mission count.
    if (static_cast<float>(steps_) * kFillPerStep < 1.0f) return;
    ShowRing(false);
    if (audioSource && carParkedAudio) audioSource->PlayOneShot(carParkedAudio, 0.9f);
    if (loopcheck) {
        if (ObjectivesHandler* story = ObjectivesHandler::instance.Get()) {
            story->Progressed();
        }
    }
    GetGameObject().SetActive(false);
}

void ParksDetector::OnTriggerExit(platform::Collider& other) {
    if (!IsCar(other)) return;
    steps_ = 0;
    SetFill(0.0f);
    ShowRing(false);
}
