#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/script.h"

/// The loop the menus play under their screens, on `source`: from the first frame of the
/// splash on, through the lobby without a break, until a level loads. The splash's copy is kept
/// across the load, and a later scene's copy of the same loop hands it its screens and stays
/// quiet itself, so the loop never starts over between menus. Switched off and on again by the
/// player's music choice ("MusicStatus") as soon as it changes, and held low, never silent,
/// while one of `loadingScreens` shows.
class MenuMusic : public platform::Script<MenuMusic> {
public:
    static constexpr std::string_view kTypeName = "MenuMusic";

    /// Plays the loop; set looping by the content.
    platform::Handle<platform::AudioSource> source;
    /// While any of these is up the loop plays at `loadingVolume`.
    std::vector<platform::Handle<platform::GameObject>> loadingScreens;
    float volume = 0.6f;
    float loadingVolume = 0.15f;
    /// Real seconds the loop takes to move between its two volumes, or to come in.
    static constexpr float kGlideSeconds = 0.6f;
    /// Kept through loads while the next scene's music is the same loop (the splash's).
    bool carriedOn = false;

    void Start() override;
    void Update() override;

private:
    /// The copy kept from the scene before, if any.
    MenuMusic* Carried() const;
    float Wanted() const;

    /// The scene it plays for: its own, or the last one that handed it its screens.
    std::string playsFor_;
    /// A copy that handed its part to the one carried on, or one that has ended.
    bool idle_ = false;
};
