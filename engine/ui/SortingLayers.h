#pragma once
// Sorting layers by name. Layers draw in the order they were registered ("Default" first);
// a name never registered sorts with "Default".
#include <string>
#include <vector>

namespace engine {

class SortingLayers {
public:
    // Appends the layer at the end of the order; registering a known name changes nothing.
    static void Register(const std::string& name);
    static void SetOrder(const std::vector<std::string>& namesInOrder);
    static int Order(const std::string& name);
    static bool Exists(const std::string& name);
    static const std::vector<std::string>& Names();
    // Back to "Default" alone.
    static void Reset();
};

}  // namespace engine
