#pragma once
// The UI components templates may name ("RectTransform", "Canvas", "Image", "Text", ...), built from
// their template fields through ComponentRegistry. The readers are shared with subclasses that add
// fields of their own (a game button is a button with an id).
//
//   "rect":   {"anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y], "anchoredPosition": [x, y],
//              "sizeDelta": [w, h]}
//   Canvas:   "renderMode" ("ScreenSpaceOverlay" | "ScreenSpaceCamera" | "WorldSpace"), "sortingLayer",
//             "sortingOrder", "overrideSorting", "raycast"
//   CanvasScaler: "referenceResolution" [w, h], "matchWidthOrHeight", "scaleMode"
//   any graphic:  "color" [r, g, b, a], "raycastTarget"
//   Image:    "imageType" ("Simple" | "Sliced" | "Tiled" | "Filled"), "fillMethod" ("Horizontal" | "Vertical" |
//             "Radial90" | "Radial180" | "Radial360"), "fillOrigin", "fillAmount", "fillClockwise",
//             "preserveAspect"
//   Text:     "text", "font", "fontSize", "alignment" (0..8, rows from the top), "richText", "bestFit",
//             "minSize", "maxSize", "lineSpacing", "horizontalOverflow" ("Wrap" | "Overflow"),
//             "verticalOverflow" ("Truncate" | "Overflow")
//   Button, Slider: "interactable"; Slider: "minValue", "maxValue", "wholeNumbers", "value", "direction"
//   InputField: "interactable", "text", "characterLimit", "contentType" ("Standard" | "IntegerNumber" |
//             "DecimalNumber" | "Alphanumeric" | "Name" | "Email" | "Password" | "Pin"), "lineType"
//             ("SingleLine" | "MultiLineSubmit" | "MultiLineNewline"), "readOnly", "textComponent" and
//             "placeholder" (names of children, default "Text" and "Placeholder")
//   CanvasGroup: "alpha", "interactable", "blocksRaycasts"
//   ContentSizeFitter: "horizontalFit", "verticalFit" ("Unconstrained" | "MinSize" | "PreferredSize")
// Unknown keys are ignored; a value of the wrong kind is logged as a warning and left at its default.
#include <nlohmann/json.hpp>

namespace engine {

class Graphic;
class Image;
class InputField;
class Text;
class Selectable;
class Slider;

// Registers every type above; calling it again changes nothing.
void RegisterUiTemplateTypes();

void ReadGraphicFields(Graphic& g, const nlohmann::json& fields);
void ReadImageFields(Image& image, const nlohmann::json& fields);
void ReadTextFields(Text& text, const nlohmann::json& fields);
void ReadSelectableFields(Selectable& s, const nlohmann::json& fields);
void ReadSliderFields(Slider& s, const nlohmann::json& fields);
void ReadInputFieldFields(InputField& field, const nlohmann::json& fields);

}  // namespace engine
