#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/operations.h"
#include "platform/core/routine.h"
#include "platform/core/script.h"
#include "platform/ui/ui.h"

/// Types a message into the label on its object as if on a typewriter: after a wait the text
/// grows one character a step while the typing sound plays and the backing panel (the image on
/// the parent object) is lit; four seconds after the last character the panel goes dark and the
/// text is cleared. The sound is the object's audio source, when it has one; a label without one
/// types silently and leaves its panel dark.
///
/// The label is shared with scripts that write it directly: a clear removes only the text this
/// typewriter wrote, and a write over a half-typed message ends the typing there. A label hidden
/// mid-message (the display goes with the pause) picks the message up where it was when it is
/// shown again.
class Typing : public platform::Script<Typing> {
public:
    static constexpr std::string_view kTypeName = "Typing";
    static void DeclareOperations(platform::OperationTable& table);

    /// The text being typed.
    std::string message = "Hello World";
    /// The label on this object, taken at awake.
    platform::Handle<platform::Text> textComp;
    /// Wait before the first character, seconds of game time.
    float startdelay = 2.0f;
    /// Wait between characters, seconds of game time; never less than a frame.
    float typingDelay = 0.01f;

    void Awake() override;
    void OnEnable() override;

    /// Types `msg` after `startTime` seconds of game time, in place of a message still being
    /// typed or shown: that one's clear is called off. Two arguments, so C++ callers call it
    /// directly rather than by name.
    void Typer(std::string msg, float startTime);
    /// Darkens the backing panel and, on the next frame, clears the label when it still shows
    /// what was typed, stopping any typing. Scheduled by name four seconds after the last
    /// character.
    void clear();

    platform::Routine TypeIn();
    platform::Routine clearText();

private:
    enum class Phase { Idle, Waiting, Typing, Shown, Clearing };

    void LightPanel(bool lit) const;
    void Silence() const;
    /// Empties the label if it still shows this typewriter's text.
    void ClearOwnText();

    Phase phase_ = Phase::Idle;
    /// Game time at which the first character is due.
    float typeAt_ = 0.0f;
    /// Characters of the message on the label.
    std::size_t typed_ = 0;
    /// What this typewriter last wrote into the label.
    std::string written_;
    /// Set by OnEnable for the TypeIn it starts, which then goes on from `typed_`.
    bool resuming_ = false;
};
