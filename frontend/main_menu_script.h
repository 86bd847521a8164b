#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/script.h"
#include "platform/ui.h"

/// The lobby's controller: its menu panels, and the names of the six game scenes that the
/// level screens load.
class MainMenuScript : public platform::Script<MainMenuScript> {
public:
    static constexpr std::string_view kTypeName = "MainMenuScript";
    static void DeclareOperations(platform::OperationTable& table);

    /// The lobby's controller, set before the first frame.
    static inline platform::Handle<MainMenuScript> instance;
    /// Set when the player goes on from a won story mission: the next lobby start opens the
    /// story mission list directly and clears it.
    static inline bool OnStoryLevelSelection = false;
    static void ResetStatics() {
        instance.Reset();
        OnStoryLevelSelection = false;
    }

    /// The lobby's menu panels: 0 the main menu, 1 the panel of the third play choice, 8 the
    /// story mission panel.
    std::vector<platform::Handle<platform::GameObject>> UIMenu;
    platform::Handle<platform::GameObject> fog;
    /// The coin count.
    platform::Handle<platform::Text> EarningText;
    std::string Mission1, Mission2, Mission3, Mission4, Mission5, Mission6;

    void Awake() override;
    void Start() override;

    /// Shows one panel: every menu panel off, then `Obj` freshly enabled.
    void EnableMenu(platform::GameObject* Obj);

    static constexpr int kStoryPanel = 8;
};
