// `soldier tree --classes` tells which behaviour classes the shipped scenes place; a class it
// calls unplaced is one a reader may skip, so a wrong "none" (or a wrong scene) misleads.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/session.h"
#include "app/tree.h"

namespace {

const std::vector<app::ClassUse>& Uses() {
    static const std::vector<app::ClassUse> uses = app::ClassesInUse(app::SessionOptions{});
    return uses;
}

const app::ClassUse* Find(const std::string& name) {
    for (const app::ClassUse& use : Uses())
        if (use.name == name) return &use;
    return nullptr;
}

TEST(ClassesInUse, EveryClassAScenePlacesIsListedOnce) {
    std::set<std::string> seen;
    for (const app::ClassUse& use : Uses()) {
        EXPECT_FALSE(use.header.empty())
            << use.name << " is placed by a scene but missing from content/behaviour_classes.cpp";
        EXPECT_TRUE(seen.insert(use.name).second) << use.name << " is listed twice";
    }
}

TEST(ClassesInUse, NamesTheScenesAndModesThatPlaceEachClass) {
    const std::vector<std::string> gameScenes = {"DesertOutpost", "MountainVillage", "RiverBase",
                                                 "CityRuins",     "Harbour",         "ForestCamp"};
    struct Case {
        std::string name;
        std::vector<std::string> scenes;
    };
    const std::vector<Case> cases = {
        {"Splash", {"Splash"}},
        // Kept across loads from the splash on, yet placed by the splash alone.
        {"NetworkAdLoader", {"Splash"}},
        {"MainMenuScript", {"LobbyScene"}},
        {"GameManager", gameScenes},
        // The dogs come with story missions only, in the scenes that host one.
        {"LeveLManager",
         {"RiverBase (story)", "CityRuins (story)", "Harbour (story)", "ForestCamp (story)"}},
        // Found on an object that starts inactive.
        {"DestroyItt", gameScenes},
        {"SoundManger", {}},
        {"TacticalSoldier", {}},
    };
    for (const Case& c : cases) {
        const app::ClassUse* use = Find(c.name);
        ASSERT_NE(use, nullptr) << c.name;
        EXPECT_EQ(use->scenes, c.scenes) << c.name;
    }
}

}  // namespace
