#pragma once

#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/script.h"
#include "platform/ui/ui.h"

/// One vehicle's performance as its three bars show it, each 0 ... 100.
struct CarSpecs {
    int accel = 0;
    int handling = 0;
    int grip = 0;
};

/// The vehicle screen: one vehicle at a time on its stand with three performance bars and its
/// price tag, stepped left and right with wrap-around, and the chosen vehicle's number saved on
/// the way to the level screen.
class CarSelection : public platform::Script<CarSelection> {
public:
    static constexpr std::string_view kTypeName = "CarSelection";
    static void DeclareOperations(platform::OperationTable& table);

    /// The scene the play button goes on to: the lobby's own level screen (see scene_flow).
    static constexpr std::string_view kLevelScene = "Levelselection";
    /// How far a vehicle on show stands above its resting place.
    static constexpr float kShowLift = 0.3f;
    static constexpr float kBarSeconds = 0.5f;
    static constexpr float kBarDelay = 0.3f;
    /// Where the not-enough-coins panel waits off screen, and how long it stays in.
    static constexpr float kCashPanelOut = -1000.0f;
    static constexpr float kCashPanelStay = 3.0f;

    std::vector<CarSpecs> carspec;
    /// The bars: acceleration, handling, grip.
    std::vector<platform::Handle<platform::GameObject>> tweenobjs;
    bool isLocked = false;
    platform::Handle<platform::Text> totalEarningTxt;
    /// The vehicle on show, 0-based.
    int activeObjectIdx = 0;
    platform::Handle<platform::GameObject> rightButton;
    platform::Handle<platform::GameObject> leftButton;
    std::vector<platform::Handle<platform::GameObject>> vehicleList;
    // Prices of the vehicles with index 1, 2 and 3.
    int Vehicle2Price = 0;
    int Vehicle3Price = 0;
    int Vehicle4Price = 0;
    /// Slides in to say the coins do not suffice.
    platform::Handle<platform::GameObject> insuficientCash;
    std::vector<platform::Handle<platform::GameObject>> Car_Prices;
    std::vector<platform::Handle<platform::GameObject>> Car_Specs;
    platform::Handle<platform::GameObject> buyBtn;
    platform::Handle<platform::GameObject> playbtn;
    platform::Handle<platform::GameObject> loading;

    void Awake() override;
    void Start() override;

    void LeftFun();
    void RightFun();
    /// Buys the vehicle on show; only while it is locked, which the arrows never make it.
    void BuyFun();
    void NextBtnFun();
    void showAd();
    void RateUs() {}
    void MoreApps() {}

    /// The lock rule the screen holds but does not apply by itself: play for an owned vehicle,
    /// buy for one whose key "Vehicle" + (index + 1) is 0 or absent.
    void ApplyLocks();

private:
    void HideAll();
    void ShowVehicle(int n);
    /// Where vehicle `n` rests on the stand: where it stood when the screen woke.
    platform::Vec3 RestingPlace(int n) const;

    std::vector<platform::Vec3> restingPlaces_;
};
