#include "mission/jeep_controller.h"

#include <array>
#include <functional>
#include <utility>

#include "mission/objectives_handler.h"
#include "platform/physics/collider.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/base/random.h"
#include "platform/physics/rigidbody.h"
#include "platform/kits/spline/spline_mover.h"
#include "presentation/map_marker.h"
#include "state/level_manegs.h"

using platform::GameObject;
using platform::Vec3;

namespace {

constexpr int kRammingMission = 8;
constexpr float kPartMass = 250.0f;
constexpr float kPartDrag = 1.0f;
constexpr float kPartLifetime = 2.0f;

/// Detaches a part, lets it fall and gives it a kick of up to `kick` on each axis (never down).
void ThrowPart(GameObject& part, float kick) {
    // Detached parts do not go down with the vehicle, whose object Progressed destroys in the same
    // call; each then has its own two-second lifetime.
    part.GetTransform().SetParent(nullptr);
    if (auto* box = part.GetComponent<platform::BoxCollider>()) box->SetEnabled(true);
    auto* body = part.AddComponent<platform::Rigidbody>();
    body->useGravity = true;
    body->drag = kPartDrag;
    body->mass = kPartMass;
    platform::Random& rng = platform::Rng();
    const float x = rng.Range(-kick, kick);
    const float y = rng.Range(0.0f, kick);
    const float z = rng.Range(-kick, kick);
    body->AddForce(Vec3{x, y, z}, platform::ForceMode::Impulse);
    platform::Destroy(&part, kPartLifetime);
}

// Lists a parent before its children, and as handles, so that a piece already gone when its turn
// comes tests as null and is skipped.
void CollectTree(GameObject& root, std::vector<platform::Handle<GameObject>>& out) {
    out.emplace_back(&root);
    for (const auto& child : root.Children()) CollectTree(*child, out);
}

}  // namespace

void JeepController::DeclareOperations(platform::OperationTable& table) {
    table.Add("LoadingDelayFunction", &JeepController::LoadingDelayFunction);
    table.Add("Progressed", &JeepController::Progressed);
}

// The name must match exactly: "Car05" gives 9 seconds, while "Car05 (1)" falls through to -1, and
// Start then sets no timer.
float JeepController::DropDelayFor(std::string_view vehicleName) {
    static constexpr std::array<std::pair<std::string_view, float>, 7> kDelays{{
        {"Car01", 23.0f},
        {"Car02", 25.0f},
        {"Car03", 14.0f},
        {"Car04", 19.0f},
        {"Car05", 9.0f},
        {"Car06", 15.0f},
        {"Car07", 120.0f},
    }};
    for (const auto& [name, delay] : kDelays) {
        if (name == vehicleName) return delay;
    }
    return -1.0f;
}

void JeepController::Start() {
    const float delay = DropDelayFor(GetGameObject().Name());
    if (delay >= 0.0f) Invoke("LoadingDelayFunction", delay);
}

void JeepController::OnTriggerEnter(platform::Collider& other) {
    if (!other.GetGameObject().CompareTag("Player") || LevelManegs::Levelindex != kRammingMission) {
        return;
    }
    // The timer set in Start keeps running, so LoadingDelayFunction has to tolerate a second call:
    // a "Car05" touched at 3 seconds unloads at 4 and is called again at 9.
    Halt();
    Invoke("LoadingDelayFunction", 1.0f);
}

void JeepController::Halt() {
    GameObject& self = GetGameObject();
    if (auto* box = self.GetComponent<platform::BoxCollider>()) box->SetEnabled(false);
    if (auto* sphere = self.GetComponent<platform::SphereCollider>()) sphere->SetEnabled(false);
    if (auto* mover = self.GetComponent<platform::SplineMover>()) mover->Stop();
    if (auto* engine = self.GetComponent<platform::AudioSource>(); engine && engine->IsPlaying()) {
        engine->Stop();
        if (engineStopSound && engine->IsActiveAndEnabled()) engine->PlayOneShot(engineStopSound, 1.0f);
    }
}

void JeepController::LoadingDelayFunction() {
    Halt();
    platform::SetActive(Jeep, false);
    // Empty and stopped, the vehicle is no target any more; its troops are, on their own
    // markers.
    if (auto* marker = GetGameObject().GetComponent<MapMarker>()) marker->SetEnabled(false);
    for (const auto& trooper : Enemies) {
        if (!trooper) continue;
        trooper->GetTransform().SetParent(nullptr);
        trooper->SetActive(true);
    }
}

void JeepController::Progressed() {
    // A second blast before the wreck is gone at the end of the frame must not count the
    // troops again.
    if (blownUp_) return;
    blownUp_ = true;
    Halt();
    // Troops that already got off still count: they were aboard when the vehicle was hit.
    for (const auto& trooper : Enemies) {
        // Counted once per list entry, even where the handle is empty: four entries move the
        // mission on by four kills.
        if (ObjectivesHandler* story = ObjectivesHandler::instance.Get()) {
            story->Progressed();
        }
        if (trooper) platform::Destroy(trooper.Get());
    }
    for (const auto& part : Colliders) {
        if (part) ThrowPart(*part, 0.01f);
    }
    if (Jeep) {
        // Taken first: detaching re-parents, so walking the tree while throwing would skip parts.
        std::vector<platform::Handle<GameObject>> pieces;
        CollectTree(*Jeep, pieces);
        for (const auto& piece : pieces) {
            if (piece) ThrowPart(*piece, 2.0f);
        }
    }
    platform::Destroy(&GetGameObject());
}

void JeepController::ApplyDamage(const platform::DamageInfo& hit) {
    if (hit.explosion && hit.amount > 0.0f) Progressed();
}
