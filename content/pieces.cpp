#include "content/pieces.h"

#include "meta/game_settings_manager.h"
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

platform::GameObject* SettingsManager(platform::GameObject* panel, platform::GameObject* sun) {
    platform::GameObject* object = Node("GameSettingsManager");
    auto* settings = object->AddComponent<GameSettingsManager>();
    settings->DirectionalLight = sun;
    if (!panel) return object;
    const std::string_view type = GameSettingsManager::kTypeName;
    ButtonNode("VeryLowButton", panel, object, type, "SetQualityVeryLow");
    ButtonNode("LowButton", panel, object, type, "SetQualityLow");
    ButtonNode("HighButton", panel, object, type, "SetQualityHigh");
    auto* slider = Node("VolumeSlider", panel)->AddComponent<platform::Slider>();
    slider->minValue = 0.0f;
    slider->maxValue = 1.0f;
    // The saved volume is not applied at start: the slider shows full volume until moved.
    slider->SetValueWithoutNotify(1.0f);
    slider->AddChange(object, type, "OnSliderValueChanged");
    return object;
}

platform::GameObject* Label(std::string_view name, platform::GameObject* parent,
                            std::string_view text) {
    platform::GameObject* object = Node(name, parent);
    object->AddComponent<platform::Text>()->text = text;
    return object;
}

}  // namespace content
