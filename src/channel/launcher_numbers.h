// Numbers of a point in space as launcher messages carry them (buoy orders,
// waypoints): plain decimal floats, so that no launcher can place anything at
// infinity, at not-a-number or through a hexadecimal form.
#pragma once

#include <optional>
#include <string_view>

// A coordinate: leading white space, an optional sign, a decimal float as the
// standard conversion reads it; the rest of the text is ignored. Nothing
// without digits, beyond a float, for an infinity, for not-a-number or for a
// hexadecimal number.
std::optional<float> readLauncherCoordinate(std::string_view text);
