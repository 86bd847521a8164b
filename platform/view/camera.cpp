#include "platform/view/camera.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace platform {
namespace {

// The same walk as finding every object with the tag (active scene first, active objects,
// depth first), stopping at the first enabled camera; the renderer asks every frame, so it
// collects nothing on the way.
Camera* FirstMainCamera(const std::vector<std::unique_ptr<GameObject>>& level) {
    for (const auto& object : level) {
        if (!object->ActiveSelf()) continue;
        if (object->CompareTag("MainCamera")) {
            // A camera being destroyed is no longer active and enabled.
            for (const auto& component : object->Components())
                if (auto* camera = dynamic_cast<Camera*>(component.get()); camera && camera->IsActiveAndEnabled())
                    return camera;
        }
        if (Camera* camera = FirstMainCamera(object->Children())) return camera;
    }
    return nullptr;
}

}  // namespace

Camera* Camera::Main() {
    SceneManager& scenes = Scenes();
    for (Scene* scene : {&scenes.ActiveScene(), &scenes.PersistentScene()})
        if (Camera* camera = FirstMainCamera(scene->Roots())) return camera;
    return nullptr;
}

}  // namespace platform
