/*
 * Turns the JSON fields of a UI template into configured components. Each type name is registered
 * with a callback that adds the component to its owner and then passes it to a reader, which goes
 * through the fields and calls setters. The small read helpers share one contract: they return
 * true only after writing their output, so a setter runs only for a field that was present and
 * usable. A bad value therefore costs a log line and not the component. Readers of graphics and
 * selectables first run the reader for the fields those kinds share.
 */
#include "engine/ui/UiTemplateTypes.h"

#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using nlohmann::json;

// The value is printed as JSON, so text keeps its quotes and "12" can be told apart from 12 in the
// log.
void WrongKind(const char* key, const json& value) {
    Log::Warning(std::string("UI template field ") + key + " has an unusable value " + value.dump());
}

// A missing key and an explicit null both give false without a warning. On a mismatched type get
// throws before the assignment happens, so out keeps its former value. Numeric kinds convert into
// each other without throwing: 2.7 read into an int gives 2.
template <typename T>
bool Read(const json& fields, const char* key, T& out) {
    auto it = fields.find(key);
    if (it == fields.end() || it->is_null()) return false;
    try {
        out = it->get<T>();
        return true;
    } catch (const std::exception&) {
        WrongKind(key, *it);
        return false;
    }
}

// Unlike Read, this reports an explicit null as a wrong kind; only a missing key is silent. Both
// elements are checked before either is converted, so out is never half written.
bool ReadVec2(const json& fields, const char* key, glm::vec2& out) {
    auto it = fields.find(key);
    if (it == fields.end()) return false;
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
        WrongKind(key, *it);
        return false;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return true;
}

// With three numbers alpha becomes 1, so [1, 0, 0] is an opaque red. Components are passed on
// neither scaled nor clamped.
bool ReadColor(const json& fields, const char* key, Color& out) {
    auto it = fields.find(key);
    if (it == fields.end()) return false;
    if (!it->is_array() || (it->size() != 3 && it->size() != 4)) {
        WrongKind(key, *it);
        return false;
    }
    // The whole array is checked first, so that the conversions below cannot throw and a bad
    // fourth element does not leave a partly changed colour.
    for (const json& v : *it)
        if (!v.is_number()) {
            WrongKind(key, *it);
            return false;
        }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
           it->size() == 4 ? (*it)[3].get<float>() : 1.0f};
    return true;
}

// A named choice; true when the key is there and names one of the choices.
template <typename E, size_t N>
bool ReadChoice(const json& fields, const char* key, const std::pair<const char*, E> (&choices)[N], E& out) {
    // A value that is not text is reported by Read, and text that matches no row is reported at
    // the end, so a bad choice logs one warning. Names must match exactly, including case. Since
    // out is written only on a match, callers may pass an uninitialised enum but must not use it
    // after a false.
    std::string name;
    if (!Read(fields, key, name)) return false;
    for (const auto& [n, v] : choices)
        if (name == n) {
            out = v;
            return true;
        }
    // The key is certain to exist here, since Read has just taken a string from it, so at does not
    // throw.
    WrongKind(key, fields.at(key));
    return false;
}

// One scratch vector serves all five fields. After a failed read it still holds an earlier field's
// value, or nothing defined, so each setter has to stay under its own check.
void ReadRect(RectTransform& rt, const json& f) {
    glm::vec2 v;
    if (ReadVec2(f, "anchorMin", v)) rt.SetAnchorMin(v);
    if (ReadVec2(f, "anchorMax", v)) rt.SetAnchorMax(v);
    if (ReadVec2(f, "pivot", v)) rt.SetPivot(v);
    if (ReadVec2(f, "sizeDelta", v)) rt.SetSizeDelta(v);
    if (ReadVec2(f, "anchoredPosition", v)) rt.SetAnchoredPosition(v);
}

void ReadCanvas(Canvas& c, const json& f) {
    // ReadChoice deduces the number of rows from the array, so a further mode needs only another
    // row here.
    static const std::pair<const char*, Canvas::RenderMode> modes[] = {
        {"ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay},
        {"ScreenSpaceCamera", Canvas::RenderMode::ScreenSpaceCamera},
        {"WorldSpace", Canvas::RenderMode::WorldSpace}};
    Canvas::RenderMode mode;
    if (ReadChoice(f, "renderMode", modes, mode)) c.SetRenderMode(mode);
    std::string layer;
    if (Read(f, "sortingLayer", layer)) c.SetSortingLayerName(layer);
    int order = 0;
    if (Read(f, "sortingOrder", order)) c.SetSortingOrder(order);
    // Both flags share b. Its starting value never reaches a setter and says nothing about the
    // canvas's defaults.
    bool b = false;
    if (Read(f, "overrideSorting", b)) c.SetOverrideSorting(b);
    if (Read(f, "raycast", b)) c.SetRaycastEnabled(b);
}

void ReadScaler(CanvasScaler& s, const json& f) {
    static const std::pair<const char*, CanvasScaler::ScaleMode> modes[] = {
        {"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
        {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}};
    CanvasScaler::ScaleMode mode;
    // An unknown scaleMode is logged and leaves the scaler's mode alone; the fields after it are
    // still read.
    if (ReadChoice(f, "scaleMode", modes, mode)) s.SetUiScaleMode(mode);
    glm::vec2 v;
    if (ReadVec2(f, "referenceResolution", v)) s.SetReferenceResolution(v);
    float m = 0;
    if (Read(f, "matchWidthOrHeight", m)) s.SetMatchWidthOrHeight(m);
}

// Both axes use the same table and the same m, but each is set only by its own successful read, so
// a bad horizontalFit cannot affect the vertical axis.
void ReadFitter(ContentSizeFitter& fitter, const json& f) {
    static const std::pair<const char*, ContentSizeFitter::FitMode> modes[] = {
        {"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
        {"MinSize", ContentSizeFitter::FitMode::MinSize},
        {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}};
    ContentSizeFitter::FitMode m;
    if (ReadChoice(f, "horizontalFit", modes, m)) fitter.SetHorizontalFit(m);
    if (ReadChoice(f, "verticalFit", modes, m)) fitter.SetVerticalFit(m);
}

// Wraps a reader as a registry callback for T. The component is added first because the reader
// works through setters on an existing object. The reader is captured by value, as the callback is
// used after this function has returned, and it must be callable as const because the lambda is
// not mutable.
template <typename T, typename F>
void RegisterWith(const char* type, F read) {
    ComponentRegistry::Register(type, [read](GameObject& owner, const json& fields) -> Component* {
        T* c = owner.AddComponent<T>();
        read(*c, fields);
        return c;
    });
}

}  // namespace

// Holds the fields that Image, RawImage and Text have in common; a reader for another kind of
// graphic can call it before reading its own.
void ReadGraphicFields(Graphic& g, const json& f) {
    Color c;
    if (ReadColor(f, "color", c)) g.SetColor(c);
    bool b = true;
    if (Read(f, "raycastTarget", b)) g.SetRaycastTarget(b);
}

void ReadImageFields(Image& image, const json& f) {
    ReadGraphicFields(image, f);
    static const std::pair<const char*, Image::Type> types[] = {
        {"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced},
        {"Tiled", Image::Type::Tiled}, {"Filled", Image::Type::Filled}};
    static const std::pair<const char*, Image::FillMethod> methods[] = {
        {"Horizontal", Image::FillMethod::Horizontal}, {"Vertical", Image::FillMethod::Vertical},
        {"Radial90", Image::FillMethod::Radial90}, {"Radial180", Image::FillMethod::Radial180},
        {"Radial360", Image::FillMethod::Radial360}};
    Image::Type type;
    if (ReadChoice(f, "imageType", types, type)) image.SetType(type);
    // The fill fields are applied whatever imageType says, so they are read even for an image that
    // is not Filled.
    Image::FillMethod method;
    if (ReadChoice(f, "fillMethod", methods, method)) image.SetFillMethod(method);
    int origin = 0;
    if (Read(f, "fillOrigin", origin)) image.SetFillOrigin(origin);
    float amount = 1;
    if (Read(f, "fillAmount", amount)) image.SetFillAmount(amount);
    bool b = false;
    if (Read(f, "fillClockwise", b)) image.SetFillClockwise(b);
    if (Read(f, "preserveAspect", b)) image.SetPreserveAspect(b);
    std::string sprite;
    // The sprite is loaded by name before the reader returns. When it is not found, the warning
    // names the owning object and the null result is still passed to SetSprite; without a sprite
    // key, SetSprite is not called at all.
    if (Read(f, "sprite", sprite)) {
        auto picture = AssetLoader::Instance().LoadSync<Sprite>(sprite);
        if (!picture) Log::Warning("Image on " + image.GetGameObject()->Name() + ": sprite " + sprite + " not found");
        image.SetSprite(picture);
    }
}

void ReadTextFields(Text& t, const json& f) {
    ReadGraphicFields(t, f);
    std::string s;
    if (Read(f, "text", s)) t.SetText(s);
    if (Read(f, "font", s)) t.SetFont(s);
    // n carries fontSize, alignment, minSize and maxSize in turn. Each read overwrites it before
    // its setter runs, so a refused alignment does not leak into the sizes.
    int n = 0;
    if (Read(f, "fontSize", n)) t.SetFontSize(n);
    if (Read(f, "alignment", n)) {
        // The range is checked before the cast because TextAnchor names only 0 to 8. For example 4
        // is row 1, column 1, or MiddleCenter, while 9 gets the usual warning and the text keeps
        // its alignment.
        if (n >= 0 && n <= 8)
            t.SetAlignment(static_cast<TextAnchor>(n));
        else
            WrongKind("alignment", f.at("alignment"));
    }
    bool b = false;
    if (Read(f, "richText", b)) t.SetRichText(b);
    if (Read(f, "bestFit", b)) t.SetBestFit(b);
    if (Read(f, "minSize", n)) t.SetBestFitMinSize(n);
    if (Read(f, "maxSize", n)) t.SetBestFitMaxSize(n);
    float spacing = 1;
    if (Read(f, "lineSpacing", spacing)) t.SetLineSpacing(spacing);
    static const std::pair<const char*, Text::HorizontalOverflow> horizontal[] = {
        {"Wrap", Text::HorizontalOverflow::Wrap}, {"Overflow", Text::HorizontalOverflow::Overflow}};
    static const std::pair<const char*, Text::VerticalOverflow> vertical[] = {
        {"Truncate", Text::VerticalOverflow::Truncate}, {"Overflow", Text::VerticalOverflow::Overflow}};
    Text::HorizontalOverflow h;
    if (ReadChoice(f, "horizontalOverflow", horizontal, h)) t.SetHorizontalOverflow(h);
    Text::VerticalOverflow v;
    if (ReadChoice(f, "verticalOverflow", vertical, v)) t.SetVerticalOverflow(v);
}

// Shared by Button, Slider and InputField, so "interactable" is read the same way for all three.
void ReadSelectableFields(Selectable& s, const json& f) {
    bool b = true;
    if (Read(f, "interactable", b)) s.SetInteractable(b);
}

void ReadSliderFields(Slider& s, const json& f) {
    ReadSelectableFields(s, f);
    static const std::pair<const char*, Slider::Direction> directions[] = {
        {"LeftToRight", Slider::Direction::LeftToRight}, {"RightToLeft", Slider::Direction::RightToLeft},
        {"BottomToTop", Slider::Direction::BottomToTop}, {"TopToBottom", Slider::Direction::TopToBottom}};
    Slider::Direction d;
    if (ReadChoice(f, "direction", directions, d)) s.SetDirection(d);
    float v = 0;
    // The bounds and the whole-number mode go in before the value, so the value meets the slider's
    // final settings. With minValue 0, maxValue 10 and value 7, setting 7 first would apply it to
    // whatever range the slider had before.
    if (Read(f, "minValue", v)) s.SetMinValue(v);
    if (Read(f, "maxValue", v)) s.SetMaxValue(v);
    bool whole = false;
    if (Read(f, "wholeNumbers", whole)) s.SetWholeNumbers(whole);
    if (Read(f, "value", v)) s.SetValueWithoutNotify(v);
}

void ReadInputFieldFields(InputField& field, const json& f) {
    ReadSelectableFields(field, f);
    static const std::pair<const char*, InputField::ContentType> contents[] = {
        {"Standard", InputField::ContentType::Standard}, {"IntegerNumber", InputField::ContentType::IntegerNumber},
        {"DecimalNumber", InputField::ContentType::DecimalNumber},
        {"Alphanumeric", InputField::ContentType::Alphanumeric}, {"Name", InputField::ContentType::Name},
        {"Email", InputField::ContentType::Email}, {"Password", InputField::ContentType::Password},
        {"Pin", InputField::ContentType::Pin}};
    static const std::pair<const char*, InputField::LineType> lines[] = {
        {"SingleLine", InputField::LineType::SingleLine}, {"MultiLineSubmit", InputField::LineType::MultiLineSubmit},
        {"MultiLineNewline", InputField::LineType::MultiLineNewline}};
    InputField::ContentType content;
    if (ReadChoice(f, "contentType", contents, content)) field.SetContentType(content);
    InputField::LineType line;
    if (ReadChoice(f, "lineType", lines, line)) field.SetLineType(line);
    int limit = 0;
    if (Read(f, "characterLimit", limit)) field.SetCharacterLimit(limit);
    bool b = false;
    if (Read(f, "readOnly", b)) field.SetReadOnly(b);
    // These defaults survive a missing, null or unusable key because Read then leaves its output
    // alone. SetChildNames can thus be called unconditionally: with only "placeholder": "Hint"
    // given, it receives "Text" and "Hint".
    std::string textChild = "Text", placeholderChild = "Placeholder";
    Read(f, "textComponent", textChild);
    Read(f, "placeholder", placeholderChild);
    field.SetChildNames(textChild, placeholderChild);
    std::string text;
    // The text goes in last, when the content type, line type, character limit and child names
    // from the template have already been set.
    if (Read(f, "text", text)) field.SetTextWithoutNotify(text);
}

// A template can name one of these types only once this has run. The string is the name used in
// templates and the template argument is the class that gets added; the order of the calls does
// not matter, as no registration uses another.
void RegisterUiTemplateTypes() {
    RegisterWith<RectTransform>("RectTransform", ReadRect);
    RegisterWith<Canvas>("Canvas", ReadCanvas);
    RegisterWith<CanvasScaler>("CanvasScaler", ReadScaler);
    RegisterWith<CanvasGroup>("CanvasGroup", [](CanvasGroup& g, const json& f) {
        // The initial values here only give Read something to overwrite; they are not applied when
        // a key is absent.
        float alpha = 1;
        if (Read(f, "alpha", alpha)) g.SetAlpha(alpha);
        bool b = true;
        if (Read(f, "interactable", b)) g.SetInteractable(b);
        if (Read(f, "blocksRaycasts", b)) g.SetBlocksRaycasts(b);
    });
    RegisterWith<Image>("Image", ReadImageFields);
    RegisterWith<RawImage>("RawImage", [](RawImage& r, const json& f) { ReadGraphicFields(r, f); });
    RegisterWith<Text>("Text", ReadTextFields);
    RegisterWith<Button>("Button", [](Button& b, const json& f) { ReadSelectableFields(b, f); });
    RegisterWith<Slider>("Slider", ReadSliderFields);
    RegisterWith<InputField>("InputField", ReadInputFieldFields);
    RegisterWith<ContentSizeFitter>("ContentSizeFitter", ReadFitter);
    // These two take no fields, but they need an entry so that a template can add them. Keys given
    // for them are ignored without a warning.
    RegisterWith<RectMask2D>("RectMask2D", [](RectMask2D&, const json&) {});
    RegisterWith<EventTrigger>("EventTrigger", [](EventTrigger&, const json&) {});
}

}  // namespace engine
