#include "content/pieces.h"

namespace content {

platform::GameObject* Node(std::string_view name, platform::GameObject* parent, bool active) {
    platform::GameObject* object = platform::GameObject::Create(name, parent);
    // Interface pieces stay on their canvas's layer.
    if (parent) object->SetLayer(parent->Layer());
    object->SetActive(active);
    return object;
}

}  // namespace content
