#include "content/mini_map_piece.h"

#include "content/pieces.h"
#include "mission/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "presentation/mini_map.h"

namespace content {

namespace {

/// Across the round map, in map units; the corner margin keeps it clear of the pause button.
constexpr float kMapSide = 180.0f;
constexpr float kMargin = 24.0f;
/// Ground units from the player to the rim: a little more than the soldiers' sight, so what
/// can see the player is on the map.
constexpr float kMapRange = 50.0f;

platform::GameObject* Picture(std::string_view name, platform::GameObject* parent,
                              std::string_view sprite, float side) {
    platform::GameObject* object = Node(name, parent);
    object->AddComponent<platform::Image>()->sprite = sprite;
    object->AddComponent<platform::RectTransform>()->sizeDelta = {side, side};
    return object;
}

}  // namespace

void MiniMapPanel(GameManager& manager, platform::GameObject* gameplay) {
    if (!gameplay) return;
    platform::GameObject* map = Picture("MiniMap", gameplay, "MiniMapDisc", kMapSide);
    // Hung from the top right corner with its middle as the pivot, so the markers' places are
    // offsets from the player's own spot in the middle.
    auto* rect = map->GetComponent<platform::RectTransform>();
    rect->anchorMin = rect->anchorMax = {1.0f, 1.0f};
    rect->SetAnchoredPosition({-(kMargin + kMapSide * 0.5f), -(kMargin + kMapSide * 0.5f), 0.0f});

    auto* miniMap = map->AddComponent<MiniMap>();
    miniMap->viewer = manager.Fpsplayer;
    miniMap->range = kMapRange;
    miniMap->radius = kMapSide * 0.5f;
    // The map turns with the player: up is always the way the soldier faces, so the arrow in
    // the middle stays still and the N on the rim goes round.
    miniMap->headingUp = true;
    // The markers under the player's arrow, which draws last and so on top.
    miniMap->icons = Node("Markers", map);
    Picture("PlayerArrow", map, "MiniMapPlayer", 18.0f);
    miniMap->north = Label("North", map, "N");
}

}  // namespace content
