#pragma once
// The game's short sound effects, synthesised.
#include <string>
#include <utility>
#include <vector>

#include "democat/Dsp.h"

namespace dravo::democat {

// The effect clip names, in the order of their enumeration values.
const std::vector<std::string>& EffectNames();

// The effect registered under `name` (empty when the name is unknown).
Stereo SynthesizeEffect(const std::string& name);

}  // namespace dravo::democat
