#include "content/pieces.h"

#include <string>

#include "meta/game_settings_manager.h"
#include "platform/physics/collider.h"
#include "platform/navigation/navigation.h"
#include "platform/kits/npc/npc_brain.h"
#include "platform/kits/npc/npc_damage.h"
#include "platform/kits/npc/npc_hit_zone.h"
#include "platform/ui/ui.h"
#include "presentation/map_marker.h"
#include "state/game_layers.h"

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

platform::GameObject* Block(std::string_view name, platform::GameObject* parent,
                            platform::Vec3 center, platform::Vec3 size) {
    platform::GameObject* block = platform::GameObject::Create(name, parent);
    block->GetTransform().SetPosition(center);
    block->AddComponent<platform::BoxCollider>()->size = size;
    return block;
}

platform::WaypointPath Path(std::string_view name, platform::GameObject* parent,
                            const std::vector<platform::Vec3>& points) {
    platform::GameObject* holder = platform::GameObject::Create(name, parent);
    platform::WaypointPath path;
    for (std::size_t i = 0; i < points.size(); ++i) {
        platform::GameObject* point =
            platform::GameObject::Create(std::string(name) + " " + std::to_string(i), holder);
        point->GetTransform().SetPosition(points[i]);
        path.waypoints.push_back(&point->GetTransform());
    }
    return path;
}

platform::GameObject* EnemySoldier(std::string_view name, platform::GameObject* parent,
                                   platform::Vec3 position, const EnemyKind& kind,
                                   const platform::WaypointPath& patrol) {
    platform::GameObject* enemy = platform::GameObject::Create(name, parent);
    enemy->SetActive(false);
    enemy->SetTag("Enemy");
    enemy->GetTransform().SetPosition(position);
    enemy->AddComponent<platform::NpcDamage>()->hitPoints = kind.hitPoints;

    auto* agent = enemy->AddComponent<platform::NavMeshAgent>();
    agent->speed = kind.runSpeed;

    // The body parts the player's shots look for: a chest, and a head that takes double.
    platform::GameObject* hips = platform::GameObject::Create("Hips", enemy);
    platform::GameObject* chest = platform::GameObject::Create("Chest", hips);
    chest->GetTransform().SetLocalPosition({0.0f, 1.2f, 0.0f});
    chest->SetLayer(game_layers::NpcBody);
    chest->SetTag("Flesh");
    chest->AddComponent<platform::BoxCollider>()->size = {0.6f, 0.9f, 0.4f};
    chest->AddComponent<platform::NpcHitZone>();
    platform::GameObject* head = platform::GameObject::Create("Head", chest);
    head->GetTransform().SetLocalPosition({0.0f, 0.6f, 0.0f});
    head->SetLayer(game_layers::NpcBody);
    head->SetTag("Flesh");
    head->AddComponent<platform::SphereCollider>()->radius = 0.15f;
    head->AddComponent<platform::NpcHitZone>()->damageMultiplier = 2.0f;

    auto* brain = enemy->AddComponent<platform::NpcBrain>();
    brain->faction = platform::NpcFaction::Enemy;
    brain->damage = kind.damage;
    brain->fireRate = kind.fireRate;
    brain->attackRange = kind.attackRange;
    brain->sightRange = kind.sightRange;
    brain->runSpeed = kind.runSpeed;
    brain->walkSpeed = kind.runSpeed * 0.5f;
    brain->waypoints = patrol.waypoints;
    // On the mini-map while it is up and fighting; the game's death rule takes it off.
    enemy->AddComponent<MapMarker>()->icon = "enemy";
    return enemy;
}

}  // namespace content
