#pragma once

#include <string_view>

#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {
class GameObject;
}

/// The automatic-fire toggle of a settings panel: saves "AutoShootingValue" and shows the look
/// that goes with it. The player's automatic fire reads the key after every frame.
class AutoShooting : public platform::Script<AutoShooting> {
public:
    static constexpr std::string_view kTypeName = "AutoShooting";
    static void DeclareOperations(platform::OperationTable& table);

    /// Shown while automatic fire is on.
    platform::Handle<platform::GameObject> GreenButton;
    /// Shown while it is off.
    platform::Handle<platform::GameObject> RedButton;

    void OnEnable() override;

    void AutoShootingOn();
    void AutoShootingOff();

private:
    void Show(int value);
};
