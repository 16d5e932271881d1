/*
 * Shows the base's table row in a font chosen by language and at a best-fit size; taking the row
 * and showing it are separate steps here, so OnEnable runs both.
 */
#include "ui/LocalTextMeshCommon.h"

#include "data/LanguageMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/ui/Text.h"

namespace dravo {

std::string LocalTextMeshCommon::FontName(const FontAsset& font) {
    // Face 0 gives the bare file name; face 2 of "a.ttc" gives "a.ttc#2".
    return font.faceIndex == 0 ? font.file : font.file + "#" + std::to_string(font.faceIndex);
}

void LocalTextMeshCommon::OnInit() { m_Table = FindRow(m_LangId); }

void LocalTextMeshCommon::OnSetText(const std::string& text) {
    if (!m_Text) return;
    // Without a font for the language the text keeps the one it has.
    if (LanguageMgr* fonts = LanguageMgr::Instance())
        if (const FontAsset* font = fonts->OnGetFont(PlayerDataMgr::Instance()->Lang())) m_Text->SetFont(FontName(*font));
    m_Text->SetText(text);
    m_Text->SetBestFit(true);
    m_Text->SetBestFitMaxSize(m_FontSize);
}

void LocalTextMeshCommon::OnEnable() {
    Subscribe();
    OnInit();
    OnChangeLanguageNotify();
}

}  // namespace dravo
