#pragma once

#include <string_view>
#include <vector>

#include "platform/core/script.h"
#include "platform/ui/ui.h"

/// The second weapon store: its weapons (ten in the shipped lobby) with their own ownership keys
/// "Gun1", "Gun2" ... by store slot, a price list, a lock overlay whose buy and play buttons
/// follow the lock every frame, and a play step that remembers the weapon in "Gun" and goes on
/// to the level screen. Levels carry the weapon remembered there, while owned, beside the weapon
/// shop's gun (content/store_weapons.h); the weapons are the weapon table's rows with a store
/// slot (state/weapon_table.h).
class GunSelection : public platform::Script<GunSelection> {
public:
    static constexpr std::string_view kTypeName = "GunSelection";
    static void DeclareOperations(platform::OperationTable& table);

    /// The weapon shown in the store; survives scene loads.
    static inline int activeObjectIdx = 0;

    /// Back to the values a fresh process starts with.
    static void ResetStatics() { activeObjectIdx = 0; }

    /// The scene Back and Onloading go on to: the lobby's own level screen (see scene_flow).
    static constexpr std::string_view kLevelScene = "LevelSelection";
    /// Game seconds the loading panel shows before that scene loads.
    static constexpr float kLoadingSeconds = 10.0f;

    /// The weapon models by store slot (0 ... 9 in the shipped lobby), from the weapon table.
    std::vector<platform::Handle<platform::GameObject>> GunsList;
    /// The price of each weapon, same indices.
    std::vector<int> GunsPrice;
    /// Each weapon's details panel.
    std::vector<platform::Handle<platform::GameObject>> Specifications;
    /// The highlight of each weapon's button.
    std::vector<platform::Handle<platform::GameObject>> Glow;
    platform::Handle<platform::Text> GunPrice;
    platform::Handle<platform::Text> totalEarningTxt;
    /// The lock overlay.
    platform::Handle<platform::GameObject> Lock;
    platform::Handle<platform::GameObject> BuyButton;
    platform::Handle<platform::GameObject> playButton;
    // The panels EnableMenu switches between.
    platform::Handle<platform::GameObject> weaponselection;
    platform::Handle<platform::GameObject> MainMenu;
    platform::Handle<platform::GameObject> insuficientCash;
    platform::Handle<platform::GameObject> loadingpanel;
    /// Whether the selected weapon is locked; the buttons follow it a frame later.
    bool isLocked = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Shows weapon `_index`; an index outside the models is refused.
    void SelectGun(int _index);
    void Play();
    /// Buys the selected weapon, or says the coins do not suffice.
    void ShowDialogs();
    /// Toggles `obj` off when it is on; otherwise the store's panels off and `obj` on.
    void EnableMenu(platform::GameObject* obj);
    void No();
    void Back();
    void Onloading();
    void Watch_Video() {}

    /// The ownership key of weapon `weapon`: "Gun" + (weapon + 1).
    static std::string KeyOf(int weapon);

private:
    void GoToLevelScreen();
};
