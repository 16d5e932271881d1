#include "ui/ListCellTemplate.h"

#include "engine/assets/AssetLoader.h"
#include "engine/assets/Template.h"
#include "engine/log/Log.h"
#include "engine/ui/ListCell.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectTransform.h"

namespace dravo {

engine::GameObject* CellTemplates::Make(engine::RecyclingListView& list, const std::string& templateName) {
    if (engine::GameObject* obj = list.DequeueCell(templateName)) return obj;
    auto& source = m_Sources[templateName];
    if (!source) source = engine::AssetLoader::Instance().LoadSync<engine::Template>(templateName);
    if (!source) {
        // Said once: a list asks again on every move.
        if (m_Reported.insert(templateName).second) engine::Log::Error(templateName + "界面加载失败");
        return nullptr;
    }
    engine::GameObject* obj = source->Instantiate(&list.Content()->GetTransform());
    // Named as its template, so scripts and bug reports find cells by their kind.
    obj->SetName(templateName);
    engine::ListCell* cell = obj->GetComponent<engine::ListCell>();
    if (!cell) cell = obj->AddComponent<engine::ListCell>();
    cell->SetIdentifier(templateName);
    return obj;
}

}  // namespace dravo
