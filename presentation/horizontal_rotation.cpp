/*
 * Makes AxisTween::Start take its rotation branch, which tweens the local angles.
 */
#include "presentation/horizontal_rotation.h"

AxisTween::Swing HorizontalRotation::Animates() const {
    return Swing::Rotation;
}
