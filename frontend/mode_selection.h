#pragma once

#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/script.h"

/// A two-mode chooser of its own scene: training leads to the vehicle screen, career to the
/// level list. The choice is saved as text under "Mode"; the back key toggles the exit dialog.
class ModeSelection : public platform::Script<ModeSelection> {
public:
    static constexpr std::string_view kTypeName = "ModeSelection";
    static void DeclareOperations(platform::OperationTable& table);

    static constexpr std::string_view kTrainingMode = "Training";
    static constexpr std::string_view kCarrierMode = "Carrier";
    static constexpr std::string_view kTrainingScene = "Vehicle Selection";
    static constexpr std::string_view kCarrierScene = "LevelSelection";

    platform::Handle<platform::GameObject> loading;
    platform::Handle<platform::GameObject> exitDlg;
    /// Whether the exit dialog is open.
    bool isExit = false;

    void Start() override;
    void Update() override;

    void TrainingMode();
    void CarrierMode();
    void YesExit();
    void NoExit();
    /// Each opens the address the control hands in.
    void MoreApps(const std::string& moreApps);
    void Rateus(const std::string& rateUs);
    void PrivacyPolicy(const std::string& Policy);

private:
    void Choose(std::string_view mode, std::string_view scene);
};
