#pragma once

#include <string_view>

#include "platform/core/object.h"
#include "platform/core/script.h"
#include "platform/ui/ui.h"
#include "presentation/own_tween.h"

/// A bar that empties when shown and fills up to the amount it was designed with. The fill
/// follows the world x of a carrier object, which a tween moves; the carrier sits with no
/// parent offset, so its local x is its world x.
class TweeningForFillAmount : public platform::Script<TweeningForFillAmount> {
public:
    static constexpr std::string_view kTypeName = "TweeningForFillAmount";

    /// The carrier whose x is the fill.
    platform::Handle<platform::GameObject> tweenobj;
    /// The fill to reach, read from the image each time the bar is shown.
    float value = 0.0f;

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    platform::Image* Bar();

    OwnTween fill_;
    bool reportedNoImage_ = false;
};
