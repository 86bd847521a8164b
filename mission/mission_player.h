#pragma once

#include "platform/core/game_object.h"

/// The soldier as the mission sees it. The player sits above the mission (its kits, pickups
/// and final death go to the mission controller), so the mission and its rules reach the
/// player through this; FPSPlayer implements it.
class MissionPlayer {
public:
    virtual ~MissionPlayer() = default;
    /// The crosshair image's object on the HUD, or null while it is unset.
    virtual platform::GameObject* Crosshair() const = 0;
    /// Whether the soldier lies under the revival offer, which holds the game frozen.
    virtual bool OffersRevival() const = 0;
};
