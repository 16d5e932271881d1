#pragma once
// Makes the skin store's and the skin strip's component types known to templates.
namespace dravo {

void RegisterStoreTypes();

}  // namespace dravo
