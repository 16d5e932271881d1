#pragma once
// Two colours in one vertex colour: each channel holds (a * 256 + b) / 65535 for the 8-bit values a and b
// of the two colours' channel, and alpha stays a plain alpha. The platform shader unpacks them. Colours
// are quantised as they are given (convert them to linear first where the shader works in linear space).
#include "engine/render/Color.h"

namespace engine {

Color PackTwoColors(const Color& primary, const Color& secondary, float alpha);
// The two colours back, 8 bits a channel, alpha 1.
void UnpackTwoColors(const Color& packed, Color& primary, Color& secondary);

}  // namespace engine
