/*
 * Keeps one process-wide list of layer names, in which a name's index is its sorting order. The
 * functions that change the list leave "Default" in it, which Order relies on for unknown names.
 */
#include "engine/ui/SortingLayers.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<std::string>& Table() {
    static std::vector<std::string> names{"Default"};
    return names;
}
}  // namespace

void SortingLayers::Register(const std::string& name) {
    if (!Exists(name)) Table().push_back(name);
}

void SortingLayers::SetOrder(const std::vector<std::string>& namesInOrder) {
    auto& t = Table();
    t.clear();
    for (const std::string& n : namesInOrder)
        if (std::find(t.begin(), t.end(), n) == t.end()) t.push_back(n);
    // The names Bg and Ui alone become Default, Bg, Ui; if the caller lists "Default", it keeps
    // the place given.
    if (std::find(t.begin(), t.end(), "Default") == t.end()) t.insert(t.begin(), "Default");
}

int SortingLayers::Order(const std::string& name) {
    auto& t = Table();
    auto it = std::find(t.begin(), t.end(), name);
    if (it == t.end()) it = std::find(t.begin(), t.end(), "Default");
    return static_cast<int>(it - t.begin());
}

bool SortingLayers::Exists(const std::string& name) {
    auto& t = Table();
    return std::find(t.begin(), t.end(), name) != t.end();
}

const std::vector<std::string>& SortingLayers::Names() { return Table(); }

void SortingLayers::Reset() { Table() = {"Default"}; }

}  // namespace engine
