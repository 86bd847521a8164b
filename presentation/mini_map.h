#pragma once

#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/core/operations.h"
#include "platform/core/script.h"

class MapMarker;

namespace platform {
class Image;
}

/// How the ground is laid on a round mini-map: who stands in its middle, which way is up on it,
/// and the scale from the ground to the map.
struct MiniMapFrame {
    /// The viewer's place on the ground plane (world x, z).
    platform::Vec2 centre;
    /// A unit direction on the ground plane that the map shows as up: the viewer's heading on
    /// a map that turns with the player, (0, 1) on a north-up one.
    platform::Vec2 up{0.0f, 1.0f};
    /// Ground distance from the middle to the rim.
    float range = 60.0f;
    /// Map units (pixels) from the middle to the rim.
    float radius = 90.0f;
};

/// Where a ground point (world x, z) lands on the map, in map units from its middle, x to the
/// right and y up. A point beyond the range sits on the rim in its own direction, so a far
/// target still shows which way to go; one that is not a number sits in the middle.
platform::Vec2 MiniMapPlace(const MiniMapFrame& frame, platform::Vec2 ground);

/// The heads-up mini-map: every shown `MapMarker` within range drawn as a small image under
/// `icons`, placed around the viewer with the viewer's heading up (or north up when
/// `headingUp` is off); markers past the range wait on the rim. The images are made once and
/// reused, so a frame only moves and tints them.
class MiniMap : public platform::Script<MiniMap> {
public:
    static constexpr std::string_view kTypeName = "MiniMap";

    /// Whose place and heading the map is centred on: the player's body.
    platform::Handle<platform::GameObject> viewer;
    /// Where the marker images go; the map's own object when not set.
    platform::Handle<platform::GameObject> icons;
    /// A mark kept on the rim towards north, so a turning map still tells its bearings.
    platform::Handle<platform::GameObject> north;
    float range = 60.0f;
    float radius = 90.0f;
    /// Side of a marker image in map units.
    float iconSize = 14.0f;
    bool headingUp = true;
    /// Marker images drawn this frame.
    int showing = 0;

    static void DeclareFields(platform::FieldTable& table);

    /// The frame of the map as the viewer stands now.
    MiniMapFrame Frame() const;

    void LateUpdate() override;

private:
    platform::Image* Icon(std::size_t index);
    void HideFrom(std::size_t index);

    std::vector<MapMarker*> shown_;
    std::vector<platform::Handle<platform::Image>> pool_;
};
