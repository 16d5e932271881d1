#pragma once
// Reads the combined layout sizes of an object's elements. Axis 0 is width, 1 is height.
namespace engine {

class RectTransform;

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rt, int axis);
    // Never below the minimum.
    static float GetPreferredSize(const RectTransform* rt, int axis);
    static float GetFlexibleSize(const RectTransform* rt, int axis);
    // True when an ILayoutIgnorer on the object asks to be left out.
    static bool Ignores(const RectTransform* rt);
};

}  // namespace engine
