#include "platform/view/camera.h"

#include <algorithm>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace platform {
namespace {

/// Every camera that is on, in the order they were switched on, so that finding the main one (asked many times a frame, by the
/// player's rig, the renderer and more) looks at a handful of cameras, never the whole scene.
class LiveCameras : public EngineService {
public:
    explicit LiveCameras(Engine&) {}
    std::vector<Handle<Camera>> cameras;
};

/// Where an object stands in the depth-first walk of the loaded scenes: the active scene
/// first, then the persistent one; within a scene, each level's sibling order from the root.
std::vector<int> WalkOrder(const GameObject& object, const SceneManager& scenes) {
    std::vector<int> order;
    for (const GameObject* at = &object; at; at = at->Parent()) {
        order.push_back(at->GetTransform().GetSiblingIndex());
    }
    order.push_back(object.GetScene() == &scenes.ActiveScene() ? 0 : 1);
    std::reverse(order.begin(), order.end());
    return order;
}

bool InLoadedScene(const Camera& camera, const SceneManager& scenes) {
    const Scene* scene = camera.GetGameObject().GetScene();
    return scene == &scenes.ActiveScene() || scene == &scenes.PersistentScene();
}

}  // namespace

void Camera::OnEnable() {
    auto& live = Engine::Current().Get<LiveCameras>().cameras;
    const auto same = [&](const Handle<Camera>& h) { return h.Get() == this; };
    if (std::none_of(live.begin(), live.end(), same)) live.emplace_back(this);
}

void Camera::OnDisable() {
    if (!Engine::HasCurrent()) return;
    if (LiveCameras* list = Engine::Current().Find<LiveCameras>()) {
        std::erase_if(list->cameras, [&](const Handle<Camera>& h) { return !h || h.Get() == this; });
    }
}

Camera* Camera::Main() {
    // The first enabled camera on an active object tagged "MainCamera", in the order a walk of
    // the loaded scenes would meet it.
    LiveCameras* list = Engine::Current().Find<LiveCameras>();
    if (!list) return nullptr;
    SceneManager& scenes = Scenes();
    Camera* best = nullptr;
    std::vector<int> bestOrder;
    for (const Handle<Camera>& handle : list->cameras) {
        Camera* camera = handle.Get();
        // A camera being destroyed is no longer active and enabled.
        if (!camera || !camera->IsActiveAndEnabled()) continue;
        const GameObject& object = camera->GetGameObject();
        if (!object.CompareTag("MainCamera")) continue;
        if (!InLoadedScene(*camera, scenes)) continue;
        if (!best) {
            best = camera;
            continue;
        }
        // Two main cameras at once (a cut-scene's beside the player's): the walk's first.
        if (bestOrder.empty()) bestOrder = WalkOrder(best->GetGameObject(), scenes);
        std::vector<int> order = WalkOrder(object, scenes);
        if (order < bestOrder) {
            best = camera;
            bestOrder = std::move(order);
        } else if (order == bestOrder) {
            // Two cameras on one object: the first component.
            for (const auto& component : object.Components()) {
                if (component.get() == best) break;
                if (component.get() == camera) {
                    best = camera;
                    break;
                }
            }
        }
    }
    return best;
}

Camera* Camera::Shown() {
    LiveCameras* list = Engine::Current().Find<LiveCameras>();
    if (!list) return nullptr;
    const SceneManager& scenes = Scenes();
    Camera* shown = nullptr;
    for (const Handle<Camera>& handle : list->cameras) {
        Camera* camera = handle.Get();
        if (!camera || !camera->IsActiveAndEnabled() || !InLoadedScene(*camera, scenes)) continue;
        // Later in the list is switched on later, so an equal depth takes over.
        if (!shown || camera->depth >= shown->depth) shown = camera;
    }
    return shown;
}

}  // namespace platform
