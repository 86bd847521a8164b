/*
 * Picks the main camera by scanning the objects tagged "MainCamera" for their first active and
 * enabled Camera.
 */
#include "platform/view/camera.h"

namespace platform {

Camera* Camera::Main() {
    for (GameObject* object : GameObject::FindGameObjectsWithTag("MainCamera")) {
        for (Camera* camera : object->GetComponents<Camera>()) {
            if (camera->IsActiveAndEnabled()) return camera;
        }
    }
    return nullptr;
}

}  // namespace platform
