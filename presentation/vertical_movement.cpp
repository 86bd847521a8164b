/*
 * Tells the shared axis tween to swing the object's position.
 */
#include "presentation/vertical_movement.h"

AxisTween::Swing VerticalMovement::Animates() const {
    return Swing::Position;
}
