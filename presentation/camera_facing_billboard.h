#pragma once

#include <string_view>

#include "platform/view/camera.h"
#include "platform/core/object.h"
#include "platform/core/script.h"

/// A label in the world that always faces the way the camera looks, and (when `Tweening`)
/// floats up two units shortly after it appears, as a score or damage number does.
class CameraFacingBillboard : public platform::Script<CameraFacingBillboard> {
public:
    static constexpr std::string_view kTypeName = "CameraFacingBillboard";
    static void DeclareOperations(platform::OperationTable& table);

    /// The main camera when the label woke.
    platform::Handle<platform::Camera> m_Camera;
    bool Tweening = true;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    /// The float upwards, along the label's own up, on real time.
    void DoTweening();
};
