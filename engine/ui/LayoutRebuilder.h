#pragma once
// Runs the layout of a tree: element sizes bottom-up, then controllers top-down, width then height.
namespace engine {

class RectTransform;

class LayoutRebuilder {
public:
    static void Rebuild(RectTransform* root);
};

}  // namespace engine
