/*
 * Pairs each scene name with its builder; the six battlefields share one, which picks ground, sky
 * and plants by the scene's name.
 */
#include "content/scenes.h"

namespace content {

std::vector<platform::SceneEntry> BuildList(weapons::Table table) {
    // Captured by value: the returned builders outlive this call, so a reference to the parameter
    // would dangle.
    const auto lobby = [table](platform::Scene& scene) { BuildLobby(scene, table); };
    const auto game = [table](platform::Scene& scene) { BuildGameScene(scene, table); };
    return {
        {std::string(kSplash), BuildSplash},
        {std::string(kLobby), lobby},
        {std::string(kDesertOutpost), game},
        {std::string(kMountainVillage), game},
        {std::string(kRiverBase), game},
        {std::string(kCityRuins), game},
        {std::string(kHarbour), game},
        {std::string(kForestCamp), game},
    };
}

}  // namespace content
