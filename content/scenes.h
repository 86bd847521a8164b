#pragma once

#include <string_view>
#include <vector>

#include "platform/core/scene.h"
#include "state/weapon_table.h"

/// The shipped scenes, built in code, in build-list order.
namespace content {

// Build list: 0 splash, 1 the lobby, 2 ... 5 the career chapters' game scenes, 6 and 7 the
// scenes only story missions use.
inline constexpr std::string_view kSplash = "Splash";
inline constexpr std::string_view kLobby = "LobbyScene";
inline constexpr std::string_view kDesertOutpost = "DesertOutpost";      // Mission1, index 2
inline constexpr std::string_view kMountainVillage = "MountainVillage";  // Mission2, index 3
inline constexpr std::string_view kRiverBase = "RiverBase";              // Mission3, index 4
inline constexpr std::string_view kCityRuins = "CityRuins";              // Mission5, index 5
inline constexpr std::string_view kHarbour = "Harbour";                  // Mission4, index 6
inline constexpr std::string_view kForestCamp = "ForestCamp";            // Mission6, index 7

/// The scenes with the weapons of `table` in their stores, shop and player's hands; the table
/// outlives every scene built from the list.
std::vector<platform::SceneEntry> BuildList(weapons::Table table = weapons::kWeapons);

void BuildSplash(platform::Scene& scene);
void BuildLobby(platform::Scene& scene, weapons::Table table = weapons::kWeapons);
/// A game scene: the mission controller with its panels and gameplay display.
void BuildGameScene(platform::Scene& scene, weapons::Table table = weapons::kWeapons);

}  // namespace content
