/*
 * Pairs each scene name with its builder; splash and lobby have their own, while the six maps
 * share one that receives the scene and passes its name on.
 */
#include "content/scenes.h"

namespace content {

std::vector<platform::SceneEntry> BuildList() {
    return {
        {std::string(kSplash), BuildSplash},
        {std::string(kLobby), BuildLobby},
        {std::string(kDesertOutpost), BuildGameScene},
        {std::string(kMountainVillage), BuildGameScene},
        {std::string(kRiverBase), BuildGameScene},
        {std::string(kCityRuins), BuildGameScene},
        {std::string(kHarbour), BuildGameScene},
        {std::string(kForestCamp), BuildGameScene},
    };
}

}  // namespace content
