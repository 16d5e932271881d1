#include "core/Tools.h"

namespace dravo {

void Tools::Debug(GlobalEnum::DebugColor, const std::string&) {}

}  // namespace dravo
