/*
 * Answers the axis tween with position as what it swings.
 */
#include "presentation/vertical_rotation.h"

AxisTween::Swing VerticalRotation::Animates() const {
    return Swing::Position;
}
