#pragma once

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
class Typing : public platform::Script<Typing> {
public:
    static constexpr std::string_view kTypeName = "Typing";
    static void DeclareOperations(platform::OperationTable& table);

    /// The text being typed. Read at every step, so a later Typer also changes what a routine
    /// that is still typing writes.
    std::string message = "Hello World";
    /// The label on this object, taken at awake.
    platform::Handle<platform::Text> textComp;
    /// Wait before the first character, seconds of game time.
    float startdelay = 2.0f;
    /// Wait between characters, seconds of game time; never less than a frame.
    float typingDelay = 0.01f;

    void Awake() override;

    /// Types `msg` after `startTime` seconds of game time. Two arguments, so C++ callers call
    /// it directly rather than by name.
    void Typer(std::string msg, float startTime);
    /// Darkens the backing panel and clears the label on the next frame, stopping any typing.
    /// Scheduled by name four seconds after the last character.
    void clear();

    platform::Routine TypeIn();
    platform::Routine clearText();

private:
    void LightPanel(bool lit) const;
};
