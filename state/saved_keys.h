#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "state/weapon_table.h"

/// The names of every saved key: the game's save format. Values are ints unless noted; flags
/// are 1 = yes, 0 = no. Composite keys append a decimal number with no separator
/// (platform::PrefsStore::Key("AvailMissions", 3) == "AvailMissions3").
namespace keys {

// Career progress.
inline constexpr std::string_view UnlockedMission = "UnlockedMission";
inline constexpr std::string_view AvailMissions = "AvailMissions";  // + chapter 1 ... 6
inline constexpr std::string_view StartFirsted = "StartFirsted";
inline constexpr std::string_view PlayFirstTime = "PlayFirstTime";
inline constexpr std::string_view DateInitialized = "DateInitialized";  // string

// Story and arena.
inline constexpr std::string_view ObjectiveHandler = "ObjectiveHandler";
inline constexpr std::string_view enemiesSpawn = "enemiesSpawn";

// Coins.
inline constexpr std::string_view TotalEarning = "TotalEarning";
inline constexpr std::string_view Rewards = "Rewards";  // float

// Weapons.
inline constexpr std::string_view GunIndex = "GunIndex";
/// Ownership flags of the shop's weapons, in shop order from shop index 1 ("machinegun", "ak47",
/// "SNIPER", "SHOTGUN", "MP5", "SMG", "SCRIFLE", "HMG"): the weapon table's offers.
inline constexpr auto ShopWeapons =
    weapons::OfferKeys<weapons::KeyedOffers(weapons::kWeapons)>(weapons::kWeapons);
/// Ownership flags of three more weapons that only the reward calendar grants.
inline constexpr std::array<std::string_view, 3> ExtraWeapons = {"UZI", "M16", "UMP45"};
inline constexpr std::string_view Gun = "Gun";  // + 1 ... 10 for the second store's flags

// Vehicles.
inline constexpr std::string_view Vehicle = "Vehicle";  // + 1 ... 4 for ownership flags
inline constexpr std::string_view freeCash = "freeCash";
inline constexpr std::string_view FreeCashAdds = "FreeCashAdds";

// Player and companion.
inline constexpr std::string_view FirstAidKit = "FirstAidKit";
inline constexpr std::string_view AutoShootingValue = "AutoShootingValue";
inline constexpr std::string_view GameType = "Game Type";
inline constexpr std::string_view Value = "Value";
inline constexpr std::string_view DogBtnValue = "DogBtnValue";
inline constexpr std::string_view DogBtnValuetwo = "DogBtnValuetwo";

// Daily rewards.
inline constexpr std::string_view RewardCollectDay = "RewardCollectDay";  // + day number
inline constexpr std::string_view DayInitialized = "DayInitialized";      // string

// Settings and menus.
inline constexpr std::string_view Quality = "Quality";
/// Written as a float by the volume slider, read as an int by the effect player.
inline constexpr std::string_view Sound = "Sound";
inline constexpr std::string_view MusicStatus = "MusicStatus";
inline constexpr std::string_view SoundStatus = "SoundStatus";
inline constexpr std::string_view slidervalue = "slidervalue";  // float
inline constexpr std::string_view GM_FPS_D = "GM_FPS_D";
inline constexpr std::string_view privacypolicy = "privacypolicy";
inline constexpr std::string_view IsfirstTime = "IsfirstTime";
inline constexpr std::string_view ModeIndex = "ModeIndex";
inline constexpr std::string_view Mode = "Mode";  // string: "Training" or "Carrier"
inline constexpr std::string_view Selected_level = "Selected_level";
inline constexpr std::string_view unlockLevel = "unlockLevel";
inline constexpr std::string_view UnlockWeapon = "UnlockWeapon";

/// name + number in decimal, no separator.
std::string Numbered(std::string_view name, int number);

}  // namespace keys

/// One range of career levels and the key that records its progress: the global index of the
/// highest open level of that range.
struct ChapterProgress {
    int firstLevel;
    int lastLevel;
    std::string_view key;
    /// The default the success rule reads it with (the level screen reads every key with 0).
    int successDefault;
};

/// Chapters 0 ... 6 are offered on the level screen; the success rule also counts levels
/// 168 ... 215. Note the last row: its key is read with 168, not 192.
inline constexpr std::array<ChapterProgress, 9> kChapterProgress = {{
    {0, 23, "LeveliNDEX", 0},
    {24, 47, "LeveliNDEXtwo", 24},
    {48, 71, "LeveliNDEXthree", 48},
    {72, 95, "LeveliNDEXfour", 72},
    {96, 119, "LeveliNDEXfive", 96},
    {120, 143, "LeveliNDEXsix", 120},
    {144, 167, "LeveliNDEXseven", 144},
    {168, 191, "LeveliNDEXeight", 168},
    {192, 215, "LeveliNDEXnine", 168},
}};

/// The progress row of a chapter 0 ... 8, or nothing for another number.
std::optional<ChapterProgress> ChapterProgressOf(int chapter);
