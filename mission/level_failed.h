#pragma once

#include <string_view>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/script.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

/// The failure panel: shows the lost mission's summary with no coins and brings its rows in one
/// by one each time it is shown.
class LevelFailed : public platform::Script<LevelFailed> {
public:
    static constexpr std::string_view kTypeName = "LevelFailed";
    static void DeclareOperations(platform::OperationTable& table);

    /// Left running after the panel is in, so the game behind it stays all but frozen.
    static constexpr float kFrozenTimeScale = 0.001f;

    platform::Handle<platform::GameObject> Skull;
    platform::Handle<platform::GameObject> killzombiesTitle;
    platform::Handle<platform::Text> killzombies;
    platform::Handle<platform::GameObject> TimeTitle;
    platform::Handle<platform::Text> TimeText;
    platform::Handle<platform::GameObject> EarningTextTitle;
    platform::Handle<platform::Text> EarningText;
    platform::Handle<platform::GameObject> Restart;
    platform::Handle<platform::GameObject> Home;

    void OnEnable() override;
    void Start() override;

    platform::Routine Animatebutton();
};
