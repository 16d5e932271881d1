#pragma once
// The star pickup ("30002"): it stands still on its platform, which flies it to the interface when it is
// landed on and hands it back to the pool.
#include "game/PropEntityBase.h"

namespace dravo {

class StarEntity : public PropEntityBase {};

}  // namespace dravo
