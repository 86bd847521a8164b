#pragma once

#include <string_view>
#include <vector>

#include "platform/tween/easing.h"
#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/core/script.h"
#include "presentation/own_tween.h"

/// Where a sliding panel comes in from.
enum class Tweenbuttons {
    inGameEndScroller = 0,  ///< no offset: the panel only waits out the slide
    slideToLeftSide = 1,
    slideToRightSide = 2,
    bringToTop = 3,
    bringToDown = 4,
};

/// A panel that slides in to its resting place whenever it is shown. The slide runs on real
/// time, so panels shown over a paused game still arrive.
class tweens : public platform::Script<tweens> {
public:
    static constexpr std::string_view kTypeName = "tweens";
    static void DeclareOperations(platform::OperationTable& table);

    Tweenbuttons buttonTween = Tweenbuttons::inGameEndScroller;
    /// How far from its resting place the panel starts, along its own axes.
    float startpos_anim = 1000.0f;
    platform::Ease easetype = platform::Ease::EaseInOutBack;
    float delaytime = 0.0f;
    float complete_animtime = 1.0f;
    /// Hide the panel once it has arrived.
    bool canDisableOnComplete = false;
    /// Show ChildObjs once the panel has arrived, and hide them when it is hidden.
    bool onchild_obj = false;
    std::vector<platform::Handle<platform::GameObject>> ChildObjs;
    /// The resting local position, taken each time the panel is enabled.
    platform::Vec3 startPos;

    void OnEnable() override;
    void OnDisable() override;

    /// The end of the slide (also sent by a punchtween on the same object).
    void tweenComplete();

private:
    OwnTween slide_;
};
