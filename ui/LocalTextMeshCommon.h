#pragma once
// The localised rich text: as LocalTextCommon, and each text it shows also takes the font of the
// player's language and sizes itself to fit, never above the template's font size.
#include "ui/LocalTextCommon.h"

namespace dravo {

struct FontAsset;

class LocalTextMeshCommon : public LocalTextCommon {
public:
    using LocalTextCommon::LocalTextCommon;

    // Takes the row m_LangId (showing waits for the language).
    void OnInit() override;
    void OnSetText(const std::string& text) override;

    void OnEnable() override;

    // The font name a text is given for a language's font (a face of a collection after "#").
    static std::string FontName(const FontAsset& font);
};

}  // namespace dravo
