#pragma once

#include <string_view>

#include "platform/core/object.h"
#include "platform/core/script.h"

/// Shows up to two other objects while this one is shown, and hides them with it.
class OnEnableDisable : public platform::Script<OnEnableDisable> {
public:
    static constexpr std::string_view kTypeName = "OnEnableDisable";

    /// Either may be left unset.
    platform::Handle<platform::GameObject> TempObj;
    platform::Handle<platform::GameObject> TempObj2;

    void OnEnable() override;
    void OnDisable() override;
};
