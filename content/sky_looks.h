#pragma once

#include <string_view>

namespace content {

/// The sky over the scene named `scene` (the lobby, a career arena, a story mission's place):
/// its zenith, clouds and sun, the fog fading into its horizon and an ambient light taken from
/// it, so shade is the sky's colour and not black. The horizon is the sky colour already set
/// for the scene; a scene not in the table keeps a flat sky.
void LookTheSky(std::string_view scene);

}  // namespace content
