#include "content/pieces.h"

#include "platform/ui.h"

namespace content {

platform::GameObject* Node(std::string_view name, platform::GameObject* parent, bool active) {
    platform::GameObject* object = platform::GameObject::Create(name, parent);
    // Interface pieces stay on their canvas's layer.
    if (parent) object->SetLayer(parent->Layer());
    object->SetActive(active);
    return object;
}

platform::GameObject* ButtonNode(std::string_view name, platform::GameObject* parent,
                                 platform::GameObject* target, std::string_view typeName,
                                 std::string_view operation, platform::Arg argument) {
    platform::GameObject* object = Node(name, parent);
    object->AddComponent<platform::Image>();
    object->AddComponent<platform::Button>()->AddClick(target, typeName, operation,
                                                        std::move(argument));
    return object;
}

platform::GameObject* Label(std::string_view name, platform::GameObject* parent,
                            std::string_view text) {
    platform::GameObject* object = Node(name, parent);
    object->AddComponent<platform::Text>()->text = text;
    return object;
}

}  // namespace content
