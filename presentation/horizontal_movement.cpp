/*
 * Makes AxisTween::Start take its position branch, which tweens one local coordinate.
 */
#include "presentation/horizontal_movement.h"

AxisTween::Swing HorizontalMovement::Animates() const {
    return Swing::Position;
}
